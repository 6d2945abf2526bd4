#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QNetworkCookieJar;

namespace kelvane {

// The business's account at the SMS gateway.
struct SmsAccount {
    QString entId;     // 企业ID
    QString userName;  // 用户名称
    QString password;  // 登陆密码, plain in memory and on the wire only
    bool isComplete() const {
        return !entId.isEmpty() && !userName.isEmpty() && !password.isEmpty();
    }
};

// The form bodies of the two requests: name=value pairs in the gateway's order,
// values as UTF-8, URL-encoded.
QByteArray balanceForm(const SmsAccount& account);
QByteArray sendForm(const SmsAccount& account, const QString& mobile, const QString& text);

// The value of the first line that begins with "<" + name + ">": the text after
// the tag up to the next "<" (to the line's end when none). " " when no line
// begins with the tag.
QString gatewayElement(const QStringList& upperCaseLines, const QString& name);

// How a request ended.
struct GatewayAnswer {
    enum class Outcome {
        Answered,  // the gateway answered; value holds the element read
        NotSent,   // the request never reached the gateway (no connection)
        Unknown,   // sent, but no whole answer came back (timeout, dropped)
        HttpError  // the gateway answered with an HTTP error or a redirect
    };
    Outcome outcome = Outcome::NotSent;
    QString value;  // the element's value when answered
    QString error;  // for the operator when not answered
    bool answered() const { return outcome == Outcome::Answered; }
};

class GatewayExchange;

// The gateway of the account: POSTs its forms to base + "/sms.aspx", follows no
// redirect, keeps the cookies it is given for the life of the client, and gives
// up on a request that has not finished within the timeout. Each request goes
// out exactly once on a connection of its own: a connection that drops is never
// silently retried, since a message that got through would go out twice.
// Requests run while the caller's event loop runs, several at once if need be;
// each reports once, unless the client is destroyed or aborted first.
class SmsGateway : public QObject {
    Q_OBJECT
  public:
    using Done = std::function<void(const GatewayAnswer&)>;

    explicit SmsGateway(const QUrl& base, int timeoutMs = kDefaultTimeoutMs,
                        QObject* parent = nullptr);
    ~SmsGateway() override;

    static constexpr int kDefaultTimeoutMs = 20000;

    // SENDTOTAL of the answer: the remaining message count.
    void queryBalance(const SmsAccount& account, Done done);
    // SUCCESSCOUNTS of the answer: "1" when the message was accepted.
    void sendMessage(const SmsAccount& account, const QString& mobile, const QString& text,
                     Done done);

    // A new address takes effect from the next request.
    void setBase(const QUrl& base);
    bool isBusy() const;
    // Drops the requests under way without reporting them.
    void abort();

  private:
    void post(const QByteArray& form, const QString& element, Done done);

    QUrl address_;
    int timeoutMs_;
    QNetworkCookieJar* cookies_;
    QList<QPointer<GatewayExchange>> exchanges_;
};

// The "1" of an accepted message.
bool messageAccepted(const GatewayAnswer& answer);

}  // namespace kelvane
