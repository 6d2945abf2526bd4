/*
 * Builds the reminder-sending dialog: an account panel, a grid of recipients and a preview, and
 * hands the recipient lines and a gateway to a ReminderSending that does the sending. The window
 * then mirrors that object's signals into the grid and labels. Each signal carries a row number,
 * and the window uses it both as a grid row and as an index into sending_->lines(). The account is
 * read from the database at construction and pushed to sending_ through showAccount. The balance
 * is first asked when the window first shows, and done() stops the run and aborts the gateway's
 * requests before the dialog ends.
 */
#include "messaging/sms_send_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/message_templates.h"
#include "frame/prompt_service.h"
#include "frame/screen_fit.h"
#include "frame/settings.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "messaging/account_dialog.h"
#include "messaging/sms_account.h"

namespace kelvane {

namespace {

// Column indices of ListTarget, ColMobile to ColResult being 0 to 4, in the same order as the
// header texts given to readOnlyGrid below.
enum Column { ColMobile, ColName, ColDate, ColAmount, ColResult };

// Shared maker for the three account fields, so each gets its object name from the given text and
// the same namedEdit settings.
QLineEdit* accountField(QWidget* parent, const char* name) {
    return namedEdit(parent, QLatin1String(name), 0, true);
}

}  // namespace

// The account is read before sending_ exists, and only showAccount at the end of construction
// passes it on. ReminderSending gets a gateway at the address stored in Settings, plus the loaded
// template and the recipient lines, with this window as its Qt parent.
TfrmSMSSend::TfrmSMSSend(const QStringList& recipients, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmSMSSend"));
    setWindowTitle(QStringLiteral("催款短信群发"));
    applyProgramFont(this);
    account_ = readSmsAccount(DM().db());
    sending_ = new ReminderSending(new SmsGateway(QUrl(Settings::smsGatewayAddress())),
                                   loadSmsTemplate(), recipients, this);

    // Left: the account.
    auto* accountBox = new QGroupBox(QStringLiteral("帐户信息"), this);
    EditEntID = accountField(accountBox, "EditEntID");
    EditUsername = accountField(accountBox, "EditUsername");
    EdituserPass = accountField(accountBox, "EdituserPass");
    EdituserPass->setEchoMode(QLineEdit::Password);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("企业ID"), EditEntID);
    fields->addRow(QStringLiteral("用户名称"), EditUsername);
    fields->addRow(QStringLiteral("登陆密码"), EdituserPass);
    QPushButton* config =
        namedButton(accountBox, QStringLiteral("cmdConfig"), QStringLiteral("配置我的帐户信息"));
    lblBalance = namedLabel(accountBox, QStringLiteral("lblBalance"));
    QPushButton* refresh =
        namedButton(accountBox, QStringLiteral("cmdRefresh"), QStringLiteral("余额刷新"));
    lblPending = namedLabel(accountBox, QStringLiteral("lblPending"));
    auto* note =
        new QLabel(QStringLiteral("注意：短信按70个字1条计算费用，字母数字与汉字都算一个字"
                                  "，这里的内容自动替换生成，有可能部分信息超过70个字长度"),
                   accountBox);
    note->setWordWrap(true);
    auto* left = new QVBoxLayout(accountBox);
    left->addLayout(fields);
    left->addWidget(config);
    auto* balanceRow = new QHBoxLayout;
    balanceRow->addWidget(lblBalance, 1);
    balanceRow->addWidget(refresh);
    left->addLayout(balanceRow);
    left->addWidget(lblPending);
    left->addWidget(note);
    left->addStretch();
    // The account column stays at 260 pixels; extra width goes to targetBox, which is added with
    // stretch 1 below.
    accountBox->setFixedWidth(260);

    // Right: the recipients and the message.
    auto* targetBox = new QGroupBox(QStringLiteral("发送目标列举"), this);
    ListTarget = readOnlyGrid(
        targetBox, QStringLiteral("ListTarget"),
        {QStringLiteral("手机号码"), QStringLiteral("顾客名称"), QStringLiteral("约定日期"),
         QStringLiteral("应还金额"), QStringLiteral("发送结果")});
    ListTarget->horizontalHeader()->setStretchLastSection(true);
    // One grid row per line of sending_, in the same order, so grid row n and lines().at(n) start
    // out as the same recipient.
    for (const ReminderSending::Line& line : sending_->lines()) {
        const ReminderRecipient r = parseRecipientLine(line.text);
        const int row = ListTarget->rowCount();
        ListTarget->insertRow(row);
        // The result cell gets an empty item on purpose, because showLineResult writes into
        // item(row, ColResult) and needs it to exist.
        const QString cells[] = {r.mobile, r.name, r.dueDate, r.amount, QString()};
        for (int c = 0; c < 5; ++c)
            ListTarget->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    ListTarget->resizeColumnsToContents();
    EditContent = new QPlainTextEdit(targetBox);
    EditContent->setObjectName(QStringLiteral("EditContent"));
    lblLength = namedLabel(targetBox, QStringLiteral("lblLength"));
    auto* right = new QVBoxLayout(targetBox);
    // The grid takes three parts of the height and the preview one.
    right->addWidget(ListTarget, 3);
    right->addWidget(new QLabel(QStringLiteral("发送内容预览"), targetBox));
    right->addWidget(EditContent, 1);
    right->addWidget(lblLength);

    cmdSend = namedButton(this, QStringLiteral("cmdSend"), QStringLiteral("发送"));
    cmdStop = namedButton(this, QStringLiteral("cmdStop"), QStringLiteral("中断发送"));
    QPushButton* close = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("关闭窗口"));
    lblStatus = namedLabel(this, QStringLiteral("lblStatus"), QStringLiteral("就绪..."));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblStatus, 1);
    bottom->addWidget(cmdSend);
    bottom->addWidget(cmdStop);
    bottom->addWidget(close);

    auto* groups = new QHBoxLayout;
    groups->addWidget(accountBox);
    groups->addWidget(targetBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups, 1);
    layout->addLayout(bottom);

    connect(config, &QPushButton::clicked, this, &TfrmSMSSend::configureAccount);
    // The lambda leaves quiet at false, so a failed query from the button shows a message box
    // rather than only the status line.
    connect(refresh, &QPushButton::clicked, this, [this] { refreshBalance(); });
    connect(cmdSend, &QPushButton::clicked, this, &TfrmSMSSend::startSending);
    connect(cmdStop, &QPushButton::clicked, this, &TfrmSMSSend::stopSending);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(ListTarget, &QTableWidget::itemSelectionChanged, this, &TfrmSMSSend::preview);
    connect(EditContent, &QPlainTextEdit::textChanged, this,
            [this] { lblLength->setText(messageLengthLine(EditContent->toPlainText())); });

    // selectRow fires itemSelectionChanged only when the selection actually changes, so preview()
    // is also called directly. This covers a row that was already selected.
    connect(sending_, &ReminderSending::sending, this, [this](int row) {
        ListTarget->selectRow(row);
        preview();
        lblStatus->setText(QStringLiteral("正在发送：") + ListTarget->item(row, ColName)->text());
    });
    // Removing an accepted row moves every later row up by one, and the pending count is the
    // grid's row count.
    connect(sending_, &ReminderSending::accepted, this, [this](int row) {
        ListTarget->removeRow(row);
        showPendingCount();
    });
    // Failed lines stay listed, and their rows are marked by showLineResult.
    connect(sending_, &ReminderSending::failed, this, &TfrmSMSSend::showLineResult);
    connect(sending_, &ReminderSending::status, lblStatus, &QLabel::setText);
    // Also ends a run stopped by stopSending once the last answer arrives.
    connect(sending_, &ReminderSending::finished, this, [this] { setRunning(false); });

    // Until the first balance query answers, the balance shows 0, and setRunning(false) leaves
    // only Send enabled.
    showAccount();
    showPendingCount();
    lblBalance->setText(QStringLiteral("您的帐户余额：0条"));
    lblLength->setText(messageLengthLine(QString()));
    setRunning(false);
    resize(900, 560);
    keepWithinScreen(this);
}

TfrmSMSSend::~TfrmSMSSend() = default;

// Nothing in this file reads these fields back: account_ changes only through configureAccount,
// and each change is given to sending_ here.
void TfrmSMSSend::showAccount() {
    EditEntID->setText(account_.entId);
    EditUsername->setText(account_.userName);
    EdituserPass->setText(account_.password);
    sending_->setAccount(account_);
}

void TfrmSMSSend::showPendingCount() {
    // For example, 12 lines with 3 accepted leaves 9 rows, so this shows 9.
    lblPending->setText(QStringLiteral("当前待发送：%1条").arg(ListTarget->rowCount()));
}

// The text goes into both the cell and its tooltip, so a long result stays readable when the
// column cuts it. The whole row is painted red.
void TfrmSMSSend::showLineResult(int row) {
    const ReminderSending::Line& line = sending_->lines().at(row);
    QTableWidgetItem* item = ListTarget->item(row, ColResult);
    item->setText(line.result);
    item->setToolTip(line.result);
    for (int c = 0; c < ListTarget->columnCount(); ++c)
        ListTarget->item(row, c)->setForeground(Qt::red);
}

// Exactly one of Send and Stop is enabled at any time.
void TfrmSMSSend::setRunning(bool running) {
    cmdSend->setEnabled(!running);
    cmdStop->setEnabled(running);
}

void TfrmSMSSend::preview() {
    // With no rows left, the last preview text stays as it was.
    if (ListTarget->rowCount() == 0)
        return;
    // currentRow() is -1 when nothing is selected, which falls back to row 0.
    const int row = ListTarget->currentRow() < 0 ? 0 : ListTarget->currentRow();
    EditContent->setPlainText(
        reminderText(sending_->messageTemplate(), sending_->lines().at(row).text));
}

void TfrmSMSSend::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // shown_ turns true on the first show, so only that show fills the preview and asks the
    // balance. quiet is true so a failure at opening goes to the status line.
    if (std::exchange(shown_, true))
        return;
    preview();
    refreshBalance(true);
}

void TfrmSMSSend::startSending() {
    // Answering no to the first question starts nothing.
    if (!prompts().question(this, QStringLiteral("你确认开始短信发送吗？"),
                            PromptService::Icon::Warning))
        return;
    bool includeUnknown = false;
    // The second question is asked only when some lines have an unknown outcome; its answer
    // becomes includeUnknown for start.
    if (const int unknown = sending_->unknownCount(); unknown > 0)
        includeUnknown =
            prompts().question(this,
                               QStringLiteral("有%1位顾客的短信发送结果不明，可能已经收到短信。\r"
                                              "是否也向他们重新发送？")
                                   .arg(unknown),
                               PromptService::Icon::Warning);
    setRunning(true);
    sending_->start(includeUnknown);
}

// After stop, a message already under way can still answer, so the status depends on isSending.
// The finished signal later runs setRunning(false) again.
void TfrmSMSSend::stopSending() {
    sending_->stop();
    setRunning(false);
    lblStatus->setText(sending_->isSending() ? QStringLiteral("已中断，正在等待最后一条的结果...")
                                             : QStringLiteral("已中断发送"));
}

// A cancelled dialog changes nothing.
void TfrmSMSSend::configureAccount() {
    const auto choice = EditSmsAccount(this, account_, Settings::smsGatewayAddress());
    if (!choice)
        return;
    // account_ and the fields take the new account before storing it, so the window uses it even
    // if storing fails.
    account_ = choice->account;
    showAccount();
    // Because of the short-circuit, a failed account write leaves the gateway address in Settings
    // unchanged. On any failure the base is not reset and no balance is asked.
    if (!writeSmsAccount(DM().db(), account_) ||
        !Settings::setSmsGatewayAddress(choice->gatewayAddress)) {
        prompts().message(this, QStringLiteral("存储数据发生错误！"), PromptService::Icon::Error);
        return;
    }
    // The base is read back from Settings, so the gateway uses the address that was actually
    // stored.
    sending_->gateway()->setBase(QUrl(Settings::smsGatewayAddress()));
    refreshBalance();
}

void TfrmSMSSend::refreshBalance(bool quiet) {
    // With any account field empty, no query goes out and nothing is shown.
    if (!account_.isComplete())
        return;
    // The callback captures this; done() aborts the gateway's requests, which per SmsGateway then
    // do not report.
    sending_->gateway()->queryBalance(account_, [this, quiet](const GatewayAnswer& answer) {
        if (answer.answered()) {
            lblBalance->setText(QStringLiteral("您的帐户余额：%1条").arg(answer.value.trimmed()));
            return;
        }
        const QString text = QStringLiteral("余额查询失败：") + answer.error;
        if (quiet)
            lblStatus->setText(text);
        else
            prompts().message(this, text, PromptService::Icon::Error);
    });
}

void TfrmSMSSend::done(int result) {
    // A message under way is dropped with the window: its line's outcome is unknown
    // (not accepted), and the list it belonged to goes with the window.
    sending_->stop();
    // stop comes first so ReminderSending starts no further message before abort drops the
    // requests under way, balance queries included.
    sending_->gateway()->abort();
    QDialog::done(result);
}

void OpenSMSSend(QWidget* parent, const QStringList& recipients) {
    // The dialog lives on the stack and is destroyed when the modal exec() returns.
    TfrmSMSSend window(recipients, parent);
    window.exec();
}

}  // namespace kelvane
