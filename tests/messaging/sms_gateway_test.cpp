// The gateway client against a stand-in gateway on loopback, and where the
// account is kept.
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include "frame/data_module.h"
#include "gateway_server.h"
#include "messaging/sms_account.h"
#include "messaging/sms_gateway.h"
#include "test_support.h"

using namespace kelvane;
using test::GatewayServer;

namespace {

// The password holds '&' and '=', which must be percent-encoded so they do not split the form; the
// bodies below expect a%26b%3Dc.
const SmsAccount kAccount{QStringLiteral("E1"), QStringLiteral("张三"), QStringLiteral("a&b=c")};

// Waits for one request of the client to report.
GatewayAnswer await(const std::function<void(SmsGateway::Done)>& request) {
    // Stays empty if the ten-second guard ends the loop first, which fails the expectation below.
    std::optional<GatewayAnswer> answer;
    QEventLoop loop;
    request([&](const GatewayAnswer& a) {
        answer = a;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(answer.has_value()) << "the request never reported";
    // A default answer on time-out lets the test go on and report its other failures.
    return answer.value_or(GatewayAnswer{});
}

// Sends the text to one fixed number with kAccount and waits for the report.
GatewayAnswer send(SmsGateway& gateway, const QString& text = QStringLiteral("你好")) {
    return await([&](SmsGateway::Done done) {
        gateway.sendMessage(kAccount, QStringLiteral("13800138000"), text, std::move(done));
    });
}

}  // namespace

TEST(SmsGateway, PostsBothFormsInTheGatewaysOrderAsUtf8) {
    GatewayServer server;
    // The first reply answers the balance query, the second answers the send.
    server.replies = {GatewayServer::element("sendtotal", "25"),
                      GatewayServer::element("successcounts", "1")};
    SmsGateway gateway(server.base());

    const GatewayAnswer balance =
        await([&](SmsGateway::Done done) { gateway.queryBalance(kAccount, std::move(done)); });
    ASSERT_TRUE(balance.answered()) << balance.error.toStdString();
    EXPECT_EQ(balance.value, "25");

    // A space and a plus in the text: the body must carry %20 and %2B, so a '+' is never read as a
    // space.
    const GatewayAnswer sent = send(gateway, QStringLiteral("你好 A+1"));
    EXPECT_TRUE(messageAccepted(sent));

    ASSERT_EQ(server.received.size(), 2);
    for (const auto& r : server.received) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/sms.aspx");
        EXPECT_TRUE(r.headers.contains("application/x-www-form-urlencoded")) << r.headers.data();
    }
    // The fields come in a fixed order, and the Chinese name is sent as percent-encoded UTF-8
    // bytes.
    EXPECT_EQ(server.received[0].body,
              "action=overage&userid=E1&account=%E5%BC%A0%E4%B8%89&password=a%26b%3Dc");
    EXPECT_EQ(server.received[1].body,
              "action=send&userid=E1&account=%E5%BC%A0%E4%B8%89&password=a%26b%3Dc"
              "&mobile=13800138000&content=%E4%BD%A0%E5%A5%BD%20A%2B1"
              "&countnumber=1&mobilenumber=1&telephonenumber=0");
}

TEST(SmsGateway, ElementLookup) {
    struct Case {
        const char* what;
        QStringList lines;
        const char* name;
        const char* expected;
    };
    // A missing element yields a single space, not an empty string, so "<A></A>" and an absent
    // element can be told apart; the tag must open the line after any spaces and match the name
    // exactly.
    const Case cases[] = {
        {"value up to the closing tag", {"<SENDTOTAL>25</SENDTOTAL>"}, "SENDTOTAL", "25"},
        {"first matching line wins", {"<A>1</A>", "<A>2</A>"}, "A", "1"},
        {"no closing tag: to the line's end", {"<A>7"}, "A", "7"},
        {"empty value", {"<A></A>"}, "A", ""},
        {"indented line", {"  <A>3</A>"}, "A", "3"},
        {"missing element", {"<B>1</B>"}, "A", " "},
        {"tag not at the line's start", {"<X><A>1</A></X>"}, "A", " "},
        {"longer name is another element", {"<AB>1</AB>"}, "A", " "},
        {"no lines", {}, "A", " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gatewayElement(c.lines, QString::fromLatin1(c.name)), QLatin1String(c.expected))
            << c.what;
}

TEST(SmsGateway, EveryWayARequestCanEndIsTold) {
    using Outcome = GatewayAnswer::Outcome;
    // A 302 with a Location header; the client must report it rather than follow it to a second
    // request.
    GatewayServer::Reply redirect;
    redirect.status = 302;
    redirect.headers = "Location: /elsewhere\r\n";
    GatewayServer::Reply serverError;
    serverError.status = 500;
    struct Case {
        const char* what;
        GatewayServer::Reply reply;
        Outcome outcome;
        const char* value;
    };
    // Answered means a body was read, whatever its value; HttpError means a status other than 200;
    // Unknown means the request left but no whole answer came back, so the message may or may not
    // have gone out.
    const Case cases[] = {
        {"accepted, lower-case tags", GatewayServer::element("successcounts", "1"),
         Outcome::Answered, "1"},
        {"refused with a code", GatewayServer::element("successcounts", "-4"), Outcome::Answered,
         "-4"},
        {"value is upper-cased", GatewayServer::element("successcounts", "err"), Outcome::Answered,
         "ERR"},
        {"element missing", GatewayServer::element("message", "1"), Outcome::Answered, " "},
        {"HTTP error", serverError, Outcome::HttpError, ""},
        {"redirect not followed", redirect, Outcome::HttpError, ""},
        {"answer in chunks",
         GatewayServer::as(GatewayServer::Reply::Kind::Chunked,
                           GatewayServer::element("successcounts", "1")),
         Outcome::Answered, "1"},
        {"slow answer", GatewayServer::silent(), Outcome::Unknown, ""},
        {"dropped connection", GatewayServer::drop(), Outcome::Unknown, ""},
        {"answer cut short",
         GatewayServer::as(GatewayServer::Reply::Kind::Cut,
                           GatewayServer::element("successcounts", "1")),
         Outcome::Unknown, ""},
    };
    for (const Case& c : cases) {
        GatewayServer server;
        server.replies = {c.reply};
        // A new server and client for each case, so each case counts its own requests from zero.
        SmsGateway gateway(server.base(), 400);
        const GatewayAnswer a = send(gateway);
        EXPECT_EQ(a.outcome, c.outcome) << c.what << ": " << a.error.toStdString();
        EXPECT_EQ(a.value, QLatin1String(c.value)) << c.what;
        // Accepted only when the answer is "1"; "-4" is answered but refused.
        EXPECT_EQ(messageAccepted(a), c.outcome == Outcome::Answered && a.value == "1") << c.what;
        // An error text is set exactly when the outcome is not Answered.
        EXPECT_EQ(a.error.isEmpty(), c.outcome == Outcome::Answered) << c.what;
        // Sent once: neither a redirect nor a dropped connection sends it again.
        QTest::qWait(50);
        ASSERT_EQ(server.received.size(), 1) << c.what;
        EXPECT_EQ(server.received[0].path, "/sms.aspx") << c.what;
    }

    // Nobody listening: the message never left.
    QUrl closed;
    {
        // Destroyed at the end of the block, so its port is known but no longer listening.
        GatewayServer gone;
        closed = gone.base();
    }
    SmsGateway gateway(closed, 400);
    const GatewayAnswer a = send(gateway);
    // NotSent: the connection never opened, so the message certainly did not leave.
    EXPECT_EQ(a.outcome, Outcome::NotSent) << a.error.toStdString();
    EXPECT_TRUE(a.error.startsWith("无法连接短信网关")) << a.error.toStdString();

    // HTTPS to a server that speaks no TLS: the form never leaves in clear.
    GatewayServer plain;
    // The same plain server addressed over https: the TLS handshake fails, and the server must
    // record no request at all.
    QUrl secure = plain.base();
    secure.setScheme(QStringLiteral("https"));
    SmsGateway tls(secure, 400);
    EXPECT_EQ(send(tls).outcome, Outcome::NotSent);
    EXPECT_TRUE(plain.received.isEmpty());
}

// The cookie set in the first answer must go back with the second request, and the base path /gw
// must stay in front of sms.aspx.
TEST(SmsGateway, KeepsTheGatewaysCookiesAndItsFolder) {
    GatewayServer server;
    GatewayServer::Reply withCookie = GatewayServer::element("sendtotal", "3");
    withCookie.headers = "Set-Cookie: session=abc123; Path=/\r\n";
    server.replies = {withCookie, GatewayServer::element("successcounts", "1")};
    QUrl base = server.base();
    base.setPath(QStringLiteral("/gw"));
    SmsGateway gateway(base);
    await([&](SmsGateway::Done done) { gateway.queryBalance(kAccount, std::move(done)); });
    send(gateway);
    ASSERT_EQ(server.received.size(), 2);
    EXPECT_EQ(server.received[0].path, "/gw/sms.aspx");
    EXPECT_FALSE(server.received[0].headers.contains("Cookie:"));
    EXPECT_TRUE(server.received[1].headers.contains("Cookie: session=abc123"))
        << server.received[1].headers.data();
}

TEST(SmsAccountStore, ReadsBackWhatWasSavedAndThePasswordIsNowhereInTheFolder) {
    test::TempHome home;
    // An empty entId shows that a fresh folder yields no account.
    EXPECT_EQ(readSmsAccount(DM().db()).entId, "") << "no SMS.ini yet";

    // An old file still holding a scrambled password line loses it.
    {
        // Inside a block, so QSettings writes the old key to the file when it is destroyed, before
        // the store reads the file.
        QSettings old(smsSettingsPath(), QSettings::IniFormat);
        old.setValue("comm/userPass", "3A2B");
    }
    // Mixes ASCII and Chinese characters, so the UTF-8, UTF-16 and hex forms searched for below
    // differ from one another.
    const QString password = QStringLiteral("Secr3t-口令-Zq9");
    const SmsAccount saved{QStringLiteral("企业88"), QStringLiteral("催收员"), password};
    ASSERT_TRUE(writeSmsAccount(DM().db(), saved));
    const SmsAccount read = readSmsAccount(DM().db());
    EXPECT_EQ(read.entId, saved.entId);
    EXPECT_EQ(read.userName, saved.userName);
    EXPECT_EQ(read.password, password);

    // The id and name are kept in SMS.ini as plain text; the old password key must be gone, not
    // merely left unread.
    QSettings ini(smsSettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("comm/EntID").toString(), saved.entId);
    EXPECT_EQ(ini.value("comm/Username").toString(), saved.userName);
    EXPECT_FALSE(ini.contains("comm/userPass"));

    // Saving an empty password clears it.
    ASSERT_TRUE(writeSmsAccount(DM().db(), {saved.entId, saved.userName, QString()}));
    EXPECT_EQ(readSmsAccount(DM().db()).password, "");
    ASSERT_TRUE(writeSmsAccount(DM().db(), saved));

    // Forms searched for in every file: UTF-8, its ASCII prefix, UTF-16 as held in memory, and hex
    // in both letter cases.
    const QByteArray forms[] = {
        password.toUtf8(), QByteArray("Secr3t"),
        QByteArray::fromRawData(reinterpret_cast<const char*>(password.utf16()),
                                password.size() * 2),
        password.toUtf8().toHex(), password.toUtf8().toHex().toUpper()};
    int files = 0;
    // Hidden files are included, so no dot file below home is skipped.
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        ++files;
        for (const QByteArray& form : forms)
            EXPECT_FALSE(bytes.contains(form))
                << path.toStdString() << " holds " << form.toHex().data();
    }
    // At least two files must have been searched, so a search that found nothing to read cannot
    // pass.
    EXPECT_GT(files, 1) << "the folder holds the database and SMS.ini at least";
}
