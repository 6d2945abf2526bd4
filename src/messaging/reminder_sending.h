#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "messaging/sms_gateway.h"

namespace kelvane {

// A recipient line as the collection schedule gathers it: mobile number, name,
// agreed date and amount owed, separated by tabs.
struct ReminderRecipient {
    QString mobile;
    QString name;
    QString dueDate;
    QString amount;
};
ReminderRecipient parseRecipientLine(const QString& line);

// The reminder template filled for one recipient line: "[顾客名称]", "[约定日期]"
// and "[还贷金额]" (as "累计" + amount), each at its first occurrence only.
QString reminderText(const QString& messageTemplate, const QString& line);

// The gateway bills per 70 characters, a Chinese character, a letter and a
// digit counting one each; the message itself is never split.
int billedMessageCount(const QString& text);
QString messageLengthLine(const QString& text);

// The sending of the reminders of one window: one message per tick of 500 ms,
// never two under way at once. A line the gateway accepts leaves the list; a
// line that fails stays with its result, and the run goes on with the next one.
// A run tries each line once, so a new run after failures sends only to the
// lines still in the list and never to one already accepted.
class ReminderSending : public QObject {
    Q_OBJECT
  public:
    enum class LineState {
        Waiting,  // not tried yet
        Refused,  // the gateway answered and did not accept it
        NotSent,  // the gateway could not be reached
        Unknown   // sent, but no answer came: it may have gone out
    };
    struct Line {
        QString text;
        LineState state = LineState::Waiting;
        QString result;  // for the operator, empty while waiting
    };

    static constexpr int kTickMs = 500;

    // Takes ownership of the gateway.
    ReminderSending(SmsGateway* gateway, const QString& messageTemplate, const QStringList& lines,
                    QObject* parent = nullptr);

    SmsGateway* gateway() const { return gateway_; }
    const QString& messageTemplate() const { return template_; }
    const QList<Line>& lines() const { return lines_; }
    int acceptedCount() const { return accepted_; }
    int unknownCount() const;
    bool isRunning() const { return timer_.isActive(); }
    bool isSending() const { return inProgress_; }

    void setAccount(const SmsAccount& account) { account_ = account; }
    // Starts a run over the lines in the list; lines whose outcome is unknown
    // only when includeUnknown.
    void start(bool includeUnknown);
    // No further message goes out; one under way still reports its outcome.
    void stop();

  Q_SIGNALS:
    void sending(int index);
    void accepted(int index);  // the line has left the list
    void failed(int index);
    void status(const QString& text);
    void finished();

  private:
    void tick();
    void record(const GatewayAnswer& answer);

    SmsGateway* gateway_;
    QString template_;
    QList<Line> lines_;
    QList<bool> tried_;  // per line, within the current run
    SmsAccount account_;
    QTimer timer_;
    bool inProgress_ = false;
    int current_ = -1;
    int accepted_ = 0;
};

}  // namespace kelvane
