/*
 * Edits the SMS gateway account and the gateway's base address in a modal dialog, checking each
 * field on save before closing as accepted. EditSmsAccount builds the dialog from the current
 * values. Only when it was accepted does it read the trimmed values back through account() and
 * gatewayAddress(). Storing them is left to the caller.
 */
#include "messaging/account_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "frame/prompt_service.h"
#include "frame/screen_fit.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

bool isGatewayAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return url.isValid() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty();
}

TfrmUserCfg::TfrmUserCfg(const SmsAccount& account, const QString& gatewayAddress, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmUserCfg"));
    setWindowTitle(QStringLiteral("配置我的短信帐户信息"));
    applyProgramFont(this);
    EditEntID = namedEdit(this, QStringLiteral("EditEntID"), 50);
    EditUserName = namedEdit(this, QStringLiteral("EditUserName"), 50);
    EditPassworrd = namedEdit(this, QStringLiteral("EditPassworrd"), 50);
    EditPassworrd->setEchoMode(QLineEdit::Password);
    EditGateway = namedEdit(this, QStringLiteral("EditGateway"), 200);
    EditEntID->setText(account.entId);
    EditUserName->setText(account.userName);
    EditPassworrd->setText(account.password);
    EditGateway->setText(gatewayAddress);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("企业ID"), EditEntID);
    form->addRow(QStringLiteral("用户名称"), EditUserName);
    form->addRow(QStringLiteral("登陆密码"), EditPassworrd);
    form->addRow(QStringLiteral("网关地址"), EditGateway);
    auto* note = new QLabel(QStringLiteral("注：短信服务商开通的测试帐户，初始登陆密码为六位数字"
                                           "（见开通通知），请登陆后及时修改。\n"
                                           "网关地址一般以 https:// 开头；同一局域网内的网关"
                                           "也可用 http://。"),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);

    const ConfirmButtons buttons =
        confirmButtons(this, QStringLiteral("保存(&S)"), QStringLiteral("取消(&X)"));
    // Only the save button is wired here; closing as accepted happens in save() once every check
    // passes.
    connect(buttons.ok, &QPushButton::clicked, this, &TfrmUserCfg::save);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(buttons.row);
    // The width is fixed at 440; the height comes from the layout's own hint.
    resize(440, sizeHint().height());
    keepWithinScreen(this);
}

SmsAccount TfrmUserCfg::account() const {
    // The password is taken as typed, untrimmed, while the ID and user name are trimmed, matching
    // the checks in save().
    return {EditEntID->text().trimmed(), EditUserName->text().trimmed(), EditPassworrd->text()};
}

QString TfrmUserCfg::gatewayAddress() const {
    return EditGateway->text().trimmed();
}

void TfrmUserCfg::save() {
    struct Check {
        QLineEdit* edit;
        bool ok;
        const char* message;
    };
    // All four checks are evaluated up front and then reported in form order. Only the first
    // failing one is shown, and its field gets the focus, so the operator fixes one value at a
    // time.
    const Check checks[] = {
        {EditEntID, !EditEntID->text().trimmed().isEmpty(), "请输入企业ID！"},
        {EditUserName, !EditUserName->text().trimmed().isEmpty(), "请输用户名！"},
        {EditPassworrd, !EditPassworrd->text().isEmpty(), "请输入登陆密码！"},
        {EditGateway, isGatewayAddress(EditGateway->text()),
         "请输入以 https:// 或 http:// 开头的短信网关地址！"},
    };
    for (const Check& c : checks) {
        if (!c.ok) {
            // The message is the UTF-8 text of a string literal, hence fromUtf8.
            prompts().message(this, QString::fromUtf8(c.message), PromptService::Icon::Warning);
            c.edit->setFocus();
            return;
        }
    }
    accept();
}

std::optional<AccountChoice> EditSmsAccount(QWidget* parent, const SmsAccount& account,
                                            const QString& gatewayAddress) {
    TfrmUserCfg dialog(account, gatewayAddress, parent);
    // Cancelling or closing the window returns nullopt, so the caller keeps its old values.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return AccountChoice{dialog.account(), dialog.gatewayAddress()};
}

}  // namespace kelvane
