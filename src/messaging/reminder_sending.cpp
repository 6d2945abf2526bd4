/*
 * Builds reminder texts from tab-separated recipient lines and sends them through an SmsGateway,
 * one message at a time on a timer. Each tick picks the first line not yet tried in the run and
 * sends it, and record() files the gateway's answer. Accepted lines leave lines_ and tried_
 * together, so the two lists stay index-aligned. start() decides which lines a run covers; stop()
 * only halts the timer, and inProgress_ keeps a new message from going out before the previous
 * answer arrives.
 */
#include "messaging/reminder_sending.h"

#include "frame/text_utils.h"

namespace kelvane {

namespace {

constexpr int kBilledLength = 70;

}  // namespace

ReminderRecipient parseRecipientLine(const QString& line) {
    const QStringList f = line.split(u'\t');
    // Missing trailing fields read as empty, so a line holding only a mobile number and a name
    // gives an empty date and amount.
    auto field = [&f](int i) { return i < f.size() ? f.at(i) : QString(); };
    return {field(0), field(1), field(2), field(3)};
}

QString reminderText(const QString& messageTemplate, const QString& line) {
    const ReminderRecipient r = parseRecipientLine(line);
    QString text = ReplaceFirst(messageTemplate, QStringLiteral("[顾客名称]"), r.name);
    text = ReplaceFirst(text, QStringLiteral("[约定日期]"), r.dueDate);
    // For example, an amount field "1200" appears in the text as "累计1200".
    return ReplaceFirst(text, QStringLiteral("[还贷金额]"), QStringLiteral("累计") + r.amount);
}

int billedMessageCount(const QString& text) {
    // Characters as the reader sees them: a character outside the basic plane
    // is one, not the two halves it is stored as.
    const int n = int(text.toUcs4().size());
    // Ceiling division: 70 characters bill as 1 message, 71 as 2, 140 as 2, and an empty text as
    // 0.
    return (n + kBilledLength - 1) / kBilledLength;
}

QString messageLengthLine(const QString& text) {
    return QStringLiteral("信息长度 %1字 按%2条短信计费(70字计一条)")
        .arg(text.toUcs4().size())
        .arg(billedMessageCount(text));
}

ReminderSending::ReminderSending(SmsGateway* gateway, const QString& messageTemplate,
                                 const QStringList& lines, QObject* parent)
    : QObject(parent), gateway_(gateway), template_(messageTemplate) {
    // The gateway is reparented so it is deleted with this object.
    gateway_->setParent(this);
    for (const QString& l : lines)
        lines_.append({l, LineState::Waiting, QString()});
    tried_.fill(false, lines_.size());
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &ReminderSending::tick);
}

int ReminderSending::unknownCount() const {
    return int(std::count_if(lines_.cbegin(), lines_.cend(),
                             [](const Line& l) { return l.state == LineState::Unknown; }));
}

void ReminderSending::start(bool includeUnknown) {
    tried_.fill(false, lines_.size());
    for (qsizetype i = 0; i < lines_.size(); ++i)
        tried_[i] = lines_.at(i).state == LineState::Unknown && !includeUnknown;
    // A message still under way belongs to this run: its outcome is not tried again.
    if (inProgress_)
        tried_[current_] = true;
    timer_.start();
}

void ReminderSending::stop() {
    timer_.stop();
}

void ReminderSending::tick() {
    // Keeps at most one message under way; ticks simply pass until record() clears the flag.
    if (inProgress_)
        return;
    const qsizetype next = tried_.indexOf(false);
    if (next < 0) {
        stop();
        // Every line still in the list failed or was skipped in this run, since accepted lines
        // have been removed.
        const qsizetype failures = lines_.size();
        Q_EMIT status(failures == 0
                          ? QStringLiteral("发送完毕")
                          : QStringLiteral("发送完毕，%1条没有发送成功，见列表").arg(failures));
        Q_EMIT finished();
        return;
    }
    // Missing account values are pointed out; the gateway's refusal tells the rest.
    if (account_.entId.isEmpty())
        Q_EMIT status(QStringLiteral("企业ID没有配置！"));
    if (account_.userName.isEmpty())
        Q_EMIT status(QStringLiteral("用户名称没有配置！"));
    if (account_.password.isEmpty())
        Q_EMIT status(QStringLiteral("短信帐户登陆密码没有配置！"));

    inProgress_ = true;
    current_ = int(next);
    // The line is marked before sending, so a later tick never picks it again in this run.
    tried_[next] = true;
    Q_EMIT sending(current_);
    const QString line = lines_.at(next).text;
    // The mobile number is the first tab field; the whole line fills the template.
    const QString mobile = line.section(u'\t', 0, 0);
    gateway_->sendMessage(account_, mobile, reminderText(template_, line),
                          [this](const GatewayAnswer& answer) { record(answer); });
}

void ReminderSending::record(const GatewayAnswer& answer) {
    const int index = current_;
    current_ = -1;
    inProgress_ = false;
    if (messageAccepted(answer)) {
        // index is the line's position before removal, and later lines move down by one, so
        // listeners must drop that row to stay aligned.
        lines_.removeAt(index);
        tried_.removeAt(index);
        ++accepted_;
        Q_EMIT accepted(index);
        return;
    }
    Line& line = lines_[index];
    switch (answer.outcome) {
        case GatewayAnswer::Outcome::Answered:
            line.state = LineState::Refused;
            // gatewayElement gives a single space when the element is missing; that trims to empty
            // and reads as no result.
            line.result = answer.value.trimmed().isEmpty()
                              ? QStringLiteral("网关没有给出结果")
                              : QStringLiteral("网关拒绝：") + answer.value.trimmed();
            break;
        case GatewayAnswer::Outcome::HttpError:
            line.state = LineState::Refused;
            line.result = answer.error;
            break;
        case GatewayAnswer::Outcome::NotSent:
            line.state = LineState::NotSent;
            line.result = answer.error;
            break;
        case GatewayAnswer::Outcome::Unknown:
            line.state = LineState::Unknown;
            line.result = QStringLiteral("结果不明，可能已发送：") + answer.error;
            break;
    }
    Q_EMIT status(line.result);
    Q_EMIT failed(index);
}

}  // namespace kelvane
