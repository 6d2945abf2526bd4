#include "messaging/sms_gateway.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace kelvane {

namespace {

using Field = std::pair<const char*, QString>;

QByteArray formBody(std::initializer_list<Field> fields) {
    QByteArray body;
    for (const Field& f : fields) {
        if (!body.isEmpty())
            body += '&';
        body += f.first;
        body += '=';
        body += QUrl::toPercentEncoding(f.second);
    }
    return body;
}

bool neverReachedGateway(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::NetworkSessionFailedError:
            return true;
        default:
            return false;
    }
}

// The page below the base address, which may itself sit in a folder.
QUrl gatewayAddress(QUrl base) {
    if (!base.path().endsWith(u'/'))
        base.setPath(base.path() + u'/');
    return base.resolved(QUrl(QStringLiteral("sms.aspx")));
}

}  // namespace

QByteArray balanceForm(const SmsAccount& account) {
    return formBody({{"action", QStringLiteral("overage")},
                     {"userid", account.entId},
                     {"account", account.userName},
                     {"password", account.password}});
}

QByteArray sendForm(const SmsAccount& account, const QString& mobile, const QString& text) {
    return formBody({{"action", QStringLiteral("send")},
                     {"userid", account.entId},
                     {"account", account.userName},
                     {"password", account.password},
                     {"mobile", mobile},
                     {"content", text},
                     {"countnumber", QStringLiteral("1")},
                     {"mobilenumber", QStringLiteral("1")},
                     {"telephonenumber", QStringLiteral("0")}});
}

QString gatewayElement(const QStringList& upperCaseLines, const QString& name) {
    const QString tag = u'<' + name + u'>';
    for (const QString& raw : upperCaseLines) {
        const QString line = raw.trimmed();
        if (!line.startsWith(tag))
            continue;
        const qsizetype end = line.indexOf(u'<', tag.size());
        return line.mid(tag.size(), end < 0 ? -1 : end - tag.size());
    }
    return QStringLiteral(" ");
}

bool messageAccepted(const GatewayAnswer& answer) {
    return answer.answered() && answer.value == QLatin1String("1");
}

SmsGateway::SmsGateway(const QUrl& base, int timeoutMs, QObject* parent)
    : QObject(parent),
      address_(gatewayAddress(base)),
      timeoutMs_(timeoutMs),
      network_(new QNetworkAccessManager(this)) {
    // The manager's own cookie jar keeps the gateway's session cookies between requests.
}

SmsGateway::~SmsGateway() {
    abort();
}

void SmsGateway::queryBalance(const SmsAccount& account, Done done) {
    post(balanceForm(account), QStringLiteral("SENDTOTAL"), std::move(done));
}

void SmsGateway::sendMessage(const SmsAccount& account, const QString& mobile, const QString& text,
                             Done done) {
    post(sendForm(account, mobile, text), QStringLiteral("SUCCESSCOUNTS"), std::move(done));
}

void SmsGateway::abort() {
    if (QNetworkReply* reply = reply_.data()) {
        reply_.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void SmsGateway::post(const QByteArray& form, const QString& element, Done done) {
    abort();
    QNetworkRequest request(address_);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = network_->post(request, form);
    reply_ = reply;

    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    auto timedOut = std::make_shared<bool>(false);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(timeoutMs_);

    connect(reply, &QNetworkReply::finished, this, [this, reply, element, timedOut, done] {
        reply_.clear();
        reply->deleteLater();
        GatewayAnswer answer;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int code = status.isValid() ? status.toInt() : 0;
        if (*timedOut) {
            answer.outcome = GatewayAnswer::Outcome::Unknown;
            answer.error = QStringLiteral("短信网关在%1秒内没有答复").arg(timeoutMs_ / 1000.0);
        } else if (reply->error() == QNetworkReply::NoError && code >= 200 && code < 300) {
            const QString text = QString::fromUtf8(reply->readAll()).toUpper();
            answer.outcome = GatewayAnswer::Outcome::Answered;
            answer.value = gatewayElement(
                text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))), element);
        } else if (code != 0 && (code < 200 || code >= 300)) {
            answer.outcome = GatewayAnswer::Outcome::HttpError;
            answer.error = QStringLiteral("短信网关答复了错误（HTTP %1）").arg(code);
        } else {
            answer.outcome = neverReachedGateway(reply->error()) ? GatewayAnswer::Outcome::NotSent
                                                                 : GatewayAnswer::Outcome::Unknown;
            answer.error = QStringLiteral("无法连接短信网关：") + reply->errorString();
        }
        done(answer);
    });
}

}  // namespace kelvane
