// The reminder text, the account dialog and the sending window against a
// stand-in gateway on loopback.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/message_templates.h"
#include "gateway_server.h"
#include "messaging/account_dialog.h"
#include "messaging/sms_account.h"
#include "messaging/sms_send_window.h"
#include "parties/modal_driver.h"
#include "test_support.h"

using namespace kelvane;
using test::child;
using test::GatewayServer;

namespace {

// Builds one recipient line as tab-separated fields: mobile, name, a fixed agreed date and a fixed
// amount. The tests show the mobile in column 0 of the sending list and the name, date and amount
// filling the three placeholders in that order.
QString line(const char* mobile, const char* name) {
    return QString::fromLatin1(mobile) + u'\t' + QString::fromUtf8(name) +
           QStringLiteral("\t2024年01月05日\t1200.00元");
}

// A program folder with an account, a template and the gateway on loopback.
class SendingWindow : public ::testing::Test {
  protected:
    // Members are built in declaration order before this body runs, so home already provides DM()
    // and server already has its loopback address. The environment variable points sending at that
    // server, and the account (E1, user, password pw) and template are stored before any window
    // reads them.
    SendingWindow() {
        qputenv("KELVANE_SMS_GATEWAY", server.base().toString().toUtf8());
        EXPECT_TRUE(writeSmsAccount(
            DM().db(), {QStringLiteral("E1"), QStringLiteral("催收"), QStringLiteral("pw")}));
        EXPECT_TRUE(
            saveSmsTemplate(QStringLiteral("尊敬的[顾客名称]，您[约定日期]应还[还贷金额]")));
    }
    // Clearing the variable keeps the gateway address from reaching tests outside this fixture.
    ~SendingWindow() override { qunsetenv("KELVANE_SMS_GATEWAY"); }

    QString status(TfrmSMSSend& w) { return child<QLabel>(&w, "lblStatus")->text(); }
    QTableWidget* list(TfrmSMSSend& w) { return child<QTableWidget>(&w, "ListTarget"); }
    // Keeps the mobile of each request whose action is "send", in arrival order, and skips balance
    // queries. A send the server dropped or never answered still counts, because the request
    // itself arrived.
    QStringList mobilesSent() const {
        QStringList m;
        for (const auto& r : server.received)
            if (GatewayServer::field(r.body, "action") == QLatin1String("send"))
                m << GatewayServer::field(r.body, "mobile");
        return m;
    }
    // The spy is attached before the click, so a finished emitted after pressing cmdSend is not
    // missed. Waits up to 15 seconds and returns false on timeout, which is why callers wrap it in
    // ASSERT_TRUE.
    static bool runToEnd(TfrmSMSSend& w) {
        QSignalSpy done(w.sending(), &ReminderSending::finished);
        child<QPushButton>(&w, "cmdSend")->click();
        return done.wait(15000);
    }

    // home supplies the program folder behind DM() and the scripted prompt answers and message log
    // that the tests read through home.prompts().
    test::TempHome home;
    GatewayServer server;
};

}  // namespace

// Case 2 shows that only the first occurrence of a placeholder is filled. The amount gains the
// "累计" prefix: 1200.00元 becomes 累计1200.00元. Text without placeholders, and empty text, come back
// unchanged.
TEST(ReminderText, FillsEachPlaceholderOnceAndCountsBilledMessages) {
    const QString recipient = line("13800138000", "张三");
    struct Case {
        const char* templ;
        const char* expected;
    };
    const Case cases[] = {
        {"尊敬的[顾客名称]，您[约定日期]应还[还贷金额]",
         "尊敬的张三，您2024年01月05日应还累计1200.00元"},
        {"[顾客名称]和[顾客名称]", "张三和[顾客名称]"},
        {"没有占位符", "没有占位符"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reminderText(QString::fromUtf8(c.templ), recipient),
                  QString::fromUtf8(c.expected))
            << c.templ;

    struct Length {
        QString text;
        int billed;
    };
    // Length counts characters, not bytes, so ASCII and CJK weigh the same: 70 characters bill as
    // 1 message, 71 as 2 and 140 as 2, as rounding n/70 up would give. An empty text bills as 0.
    const Length lengths[] = {{QString(), 0},
                              {QString(70, u'字'), 1},
                              {QString(69, u'a') + u'1', 1},
                              {QString(71, u'字'), 2},
                              {QString(140, u'x'), 2}};
    for (const Length& l : lengths)
        EXPECT_EQ(billedMessageCount(l.text), l.billed) << l.text.size();
    EXPECT_EQ(messageLengthLine(QString(71, u'字')), "信息长度 71字 按2条短信计费(70字计一条)");
}

TEST(AccountDialog, ChecksEachValueInTurnAndReturnsTheEditedOnes) {
    test::TempHome home;
    // The dialog starts from an empty account, so the first save finds all three values missing.
    TfrmUserCfg dialog({}, QStringLiteral("https://gw.example.cn"));
    struct Step {
        const char* edit;
        const char* value;
        const char* message;
    };
    const Step steps[] = {
        {"EditEntID", "E9", "请输入企业ID！"},
        {"EditUserName", "王五", "请输用户名！"},
        {"EditPassworrd", "123456", "请输入登陆密码！"},
    };
    // Clearing the log before each save leaves only that save's output. A single expected message
    // shows that checking stops at the first empty field, in the order entId, user name, password.
    // The dialog stays Rejected until all three are filled.
    for (const Step& s : steps) {
        home.prompts().clear();
        dialog.save();
        EXPECT_EQ(home.prompts().messages(), QStringList{QString::fromUtf8(s.message)});
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        child<QLineEdit>(&dialog, s.edit)->setText(QString::fromUtf8(s.value));
    }
    EXPECT_EQ(child<QLineEdit>(&dialog, "EditPassworrd")->echoMode(), QLineEdit::Password);

    // These are a wrong scheme, no scheme, and a scheme with no host. All three account values are
    // already filled by now, so the one prompt expected each time can only concern the address.
    for (const char* bad : {"ftp://gw.example.cn", "gw.example.cn", "http://"}) {
        child<QLineEdit>(&dialog, "EditGateway")->setText(QString::fromLatin1(bad));
        home.prompts().clear();
        dialog.save();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << bad;
        EXPECT_EQ(home.prompts().messages().size(), 1) << bad;
    }
    // An http address with a host and port is accepted. account() then returns the edited values
    // and gatewayAddress() returns the typed address.
    child<QLineEdit>(&dialog, "EditGateway")->setText(QStringLiteral("http://192.168.1.9:8080"));
    dialog.save();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.account().entId, "E9");
    EXPECT_EQ(dialog.account().userName, "王五");
    EXPECT_EQ(dialog.account().password, "123456");
    EXPECT_EQ(dialog.gatewayAddress(), "http://192.168.1.9:8080");
}

TEST_F(SendingWindow, AFailureDoesNotStopTheOthersAndASecondRunSendsOnlyToTheFailed) {
    // Replies follow the requests in arrival order. First comes the balance query (40), then four
    // sends: accepted, refused with -4, connection dropped, accepted. The remaining reply serves
    // the second run.
    server.replies = {GatewayServer::element("sendtotal", "40"),
                      GatewayServer::element("successcounts", "1"),
                      GatewayServer::element("successcounts", "-4"),
                      GatewayServer::drop(),
                      GatewayServer::element("successcounts", "1"),
                      GatewayServer::element("successcounts", "1")};
    const QStringList lines = {line("13800000001", "甲"), line("13800000002", "乙"),
                               line("13800000003", "丙"), line("13800000004", "丁")};
    TfrmSMSSend w(lines);
    w.show();
    // QTRY_COMPARE polls because the balance answer arrives from the server only after show().
    QTRY_COMPARE(child<QLabel>(&w, "lblBalance")->text(), QStringLiteral("您的帐户余额：40条"));
    EXPECT_EQ(child<QLabel>(&w, "lblPending")->text(), "当前待发送：4条");
    EXPECT_EQ(child<QLineEdit>(&w, "EdituserPass")->text(), "pw");
    EXPECT_EQ(child<QPlainTextEdit>(&w, "EditContent")->toPlainText(),
              "尊敬的甲，您2024年01月05日应还累计1200.00元");

    // Typed changes to the preview never reach a recipient.
    child<QPlainTextEdit>(&w, "EditContent")->setPlainText(QStringLiteral("改过的内容"));
    home.prompts().answerQuestion(true);
    ASSERT_TRUE(runToEnd(w));
    EXPECT_EQ(mobilesSent(),
              QStringList({"13800000001", "13800000002", "13800000003", "13800000004"}));
    // received[0] is the balance query, so received[1] is the first send. It carries the template
    // filled for 甲, not the edited preview.
    EXPECT_EQ(GatewayServer::field(server.received[1].body, "content"),
              "尊敬的甲，您2024年01月05日应还累计1200.00元");
    EXPECT_EQ(GatewayServer::field(server.received[2].body, "password"), "pw");

    // Left: the refused and the unanswered one, each with its result.
    ASSERT_EQ(list(w)->rowCount(), 2);
    EXPECT_EQ(list(w)->item(0, 0)->text(), "13800000002");
    EXPECT_EQ(list(w)->item(0, 4)->text(), "网关拒绝：-4");
    EXPECT_EQ(list(w)->item(1, 0)->text(), "13800000003");
    EXPECT_TRUE(list(w)->item(1, 4)->text().startsWith("结果不明，可能已发送"))
        << list(w)->item(1, 4)->text().toStdString();
    EXPECT_EQ(child<QLabel>(&w, "lblPending")->text(), "当前待发送：2条");
    EXPECT_EQ(status(w), "发送完毕，2条没有发送成功，见列表");
    EXPECT_EQ(w.sending()->acceptedCount(), 2);

    // Again, without the one that may have gone out: only the refused one is sent.
    home.prompts().answerQuestion(true);
    home.prompts().answerQuestion(false);
    ASSERT_TRUE(runToEnd(w));
    EXPECT_EQ(mobilesSent().mid(4), QStringList{"13800000002"});
    ASSERT_EQ(list(w)->rowCount(), 1);
    EXPECT_EQ(list(w)->item(0, 0)->text(), "13800000003");
    EXPECT_EQ(status(w), "发送完毕，1条没有发送成功，见列表");
}

// With an empty account and an empty list, the run ends with the plain status and no request
// reaches the server, not even a balance query.
TEST_F(SendingWindow, AnEmptyListEndsAtOnceAndMissingAccountValuesAreShown) {
    ASSERT_TRUE(writeSmsAccount(DM().db(), {}));
    TfrmSMSSend w({});
    w.show();
    EXPECT_EQ(child<QLabel>(&w, "lblPending")->text(), "当前待发送：0条");
    EXPECT_EQ(child<QPlainTextEdit>(&w, "EditContent")->toPlainText(), "");
    home.prompts().answerQuestion(true);
    ASSERT_TRUE(runToEnd(w));
    EXPECT_EQ(status(w), "发送完毕");
    EXPECT_TRUE(server.received.isEmpty()) << "no balance query without an account";

    // Without an account the message is still tried; the gateway's refusal tells.
    server.replies = {GatewayServer::element("successcounts", "-1")};
    TfrmSMSSend one({line("13800000009", "戊")});
    // The spy collects every status line emitted by the sending. The missing enterprise ID and
    // password show up as status lines, yet the send is still attempted and the -1 refusal lands
    // in column 4.
    QSignalSpy shown(one.sending(), &ReminderSending::status);
    home.prompts().answerQuestion(true);
    ASSERT_TRUE(runToEnd(one));
    QStringList texts;
    for (const auto& s : shown)
        texts << s.at(0).toString();
    EXPECT_TRUE(texts.contains("企业ID没有配置！"));
    EXPECT_TRUE(texts.contains("短信帐户登陆密码没有配置！"));
    EXPECT_EQ(list(one)->item(0, 4)->text(), "网关拒绝：-1");
}

TEST_F(SendingWindow, ClosingMidRunSendsNothingMore) {
    // silent() never answers, so the run stays on the first send until the window is closed.
    server.replies = {GatewayServer::element("sendtotal", "9"), GatewayServer::silent()};
    {
        TfrmSMSSend w({line("13800000001", "甲"), line("13800000002", "乙")});
        w.show();
        home.prompts().answerQuestion(true);
        child<QPushButton>(&w, "cmdSend")->click();
        QTRY_COMPARE(mobilesSent().size(), 1);
        child<QPushButton>(&w, "cmdClose")->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.sending()->isRunning());
    }
    // Waiting three ticks after the window is destroyed gives any still-scheduled send time to
    // arrive. Only the first mobile may appear.
    QTest::qWait(3 * ReminderSending::kTickMs);
    EXPECT_EQ(mobilesSent(), QStringList{"13800000001"});
}

TEST_F(SendingWindow, TheAccountDialogStoresTheAccountAndAsksTheBalance) {
    server.replies = {GatewayServer::element("sendtotal", "7")};
    TfrmSMSSend w({});
    // The handler runs when TfrmUserCfg opens modally, so it must be registered before
    // configureAccount(). It changes only entId and password, and the stored user name stays 催收.
    // The window shows the new entId and asks the balance again with userid E2.
    test::onModal(QStringLiteral("TfrmUserCfg"), [](QDialog* d) {
        child<QLineEdit>(d, "EditEntID")->setText(QStringLiteral("E2"));
        child<QLineEdit>(d, "EditPassworrd")->setText(QStringLiteral("new-pw"));
        child<QPushButton>(d, "cmdEnsure")->click();
    });
    w.configureAccount();
    EXPECT_EQ(child<QLineEdit>(&w, "EditEntID")->text(), "E2");
    const SmsAccount stored = readSmsAccount(DM().db());
    EXPECT_EQ(stored.entId, "E2");
    EXPECT_EQ(stored.userName, "催收");
    EXPECT_EQ(stored.password, "new-pw");
    QTRY_COMPARE(child<QLabel>(&w, "lblBalance")->text(), QStringLiteral("您的帐户余额：7条"));
    EXPECT_EQ(GatewayServer::field(server.received.last().body, "userid"), "E2");
}
