/*
 * Talks to the SMS gateway for balance queries and message sending, using HTTP/1.1 requests
 * written by hand on a QSslSocket. SmsGateway::post builds the request from the form body and any
 * stored cookies, then hands it to a GatewayExchange. The exchange owns one connection, parses the
 * answer and reports once through its Finish callback. That callback stores the answer's cookies
 * in the gateway's jar, drops the exchange from exchanges_ and schedules its deletion before
 * passing the GatewayAnswer on. Answer bodies are uppercased and searched line by line for one
 * element, SENDTOTAL or SUCCESSCOUNTS.
 */
#include "messaging/sms_gateway.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTimer>

namespace kelvane {

namespace {

using Field = std::pair<const char*, QString>;

// Names are written as given and values are percent-encoded: {"mobile","138"},{"content","a b"}
// gives "mobile=138&content=a%20b".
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

// Finds the first line whose trimmed text starts with "<NAME>" and returns what follows, up to the
// next "<" or the line's end. "<SUCCESSCOUNTS>1</SUCCESSCOUNTS>" gives "1". Both the lines and the
// name must already be uppercase, as the callers arrange.
QString gatewayElement(const QStringList& upperCaseLines, const QString& name) {
    const QString tag = u'<' + name + u'>';
    for (const QString& raw : upperCaseLines) {
        const QString line = raw.trimmed();
        if (!line.startsWith(tag))
            continue;
        const qsizetype end = line.indexOf(u'<', tag.size());
        return line.mid(tag.size(), end < 0 ? -1 : end - tag.size());
    }
    // A missing element yields a single space, not an empty text.
    return QStringLiteral(" ");
}

bool messageAccepted(const GatewayAnswer& answer) {
    // Only an answered request whose element is exactly "1" counts as accepted; "0", any other
    // value and every error outcome do not.
    return answer.answered() && answer.value == QLatin1String("1");
}

// One request on a connection of its own: connect, write the request once, read
// the whole answer (by its length, chunk by chunk, or until the gateway closes).
class GatewayExchange : public QObject {
  public:
    using Finish = std::function<void(GatewayExchange*, const GatewayAnswer&)>;

    GatewayExchange(const QUrl& address, const QByteArray& request, const QString& element,
                    int timeoutMs, Finish finish, QObject* parent)
        : QObject(parent),
          element_(element),
          request_(request),
          timeoutMs_(timeoutMs),
          finish_(std::move(finish)),
          socket_(new QSslSocket(this)) {
        connect(socket_, &QSslSocket::readyRead, this, &GatewayExchange::read);
        connect(socket_, &QSslSocket::disconnected, this, &GatewayExchange::closed);
        connect(socket_, &QSslSocket::errorOccurred, this, &GatewayExchange::failed);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            // Once the request has been written the message may already have gone out, so a
            // timeout then is Unknown; before that it is NotSent.
            end(written_ ? GatewayAnswer::Outcome::Unknown : GatewayAnswer::Outcome::NotSent,
                QStringLiteral("短信网关在%1秒内没有答复").arg(timeoutMs_ / 1000.0));
        });
        // The timer covers the whole exchange, from connecting to the last byte of the answer.
        timer_.start(timeoutMs_);
        const bool secure = address.scheme() == QLatin1String("https");
        const quint16 port = quint16(address.port(secure ? 443 : 80));
        if (secure) {
            if (!QSslSocket::supportsSsl()) {
                // The failure is deferred through the event loop, so it is reported after the
                // constructor returns and post() has stored the exchange.
                QTimer::singleShot(0, this, [this] {
                    end(GatewayAnswer::Outcome::NotSent,
                        QStringLiteral("无法连接短信网关：本机不支持HTTPS"));
                });
                return;
            }
            // For HTTPS the request waits for the handshake to finish, so it is never written
            // unencrypted.
            connect(socket_, &QSslSocket::encrypted, this, &GatewayExchange::write);
            socket_->connectToHostEncrypted(address.host(), port);
        } else {
            connect(socket_, &QSslSocket::connected, this, &GatewayExchange::write);
            socket_->connectToHost(address.host(), port);
        }
    }

  private:
    void write() {
        written_ = true;
        socket_->write(request_);
    }

    // Parses what has come so far; true once the answer is whole.
    bool parse(bool atEnd) {
        // Nothing is decided until the blank line ending the headers has arrived.
        const qsizetype headEnd = buffer_.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        const QList<QByteArray> head = buffer_.left(headEnd).split('\n');
        const QList<QByteArray> statusLine = head.value(0).trimmed().split(' ');
        // A first line that is not an HTTP status line leaves the answer incomplete. It then ends
        // through the timeout or the closed connection.
        if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/"))
            return false;
        status_ = statusLine[1].toInt();
        qsizetype length = -1;
        bool chunked = false;
        // The headers are parsed again on every read, so cookies are cleared first to avoid
        // collecting them twice.
        cookies_.clear();
        for (qsizetype i = 1; i < head.size(); ++i) {
            const QByteArray line = head[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length")
                length = value.toLongLong();
            else if (name == "transfer-encoding")
                chunked = value.toLower().contains("chunked");
            else if (name == "set-cookie")
                cookies_ << QNetworkCookie::parseCookies(value);
        }
        const QByteArray rest = buffer_.mid(headEnd + 4);
        if (chunked)
            return unchunk(rest);
        if (length >= 0) {
            body_ = rest.left(length);
            // With a Content-Length, the body is whole once that many bytes follow the headers;
            // any extra bytes are ignored.
            return rest.size() >= length;
        }
        body_ = rest;
        // Without a length or chunking the body runs until the connection closes, so it is whole
        // only when atEnd.
        return atEnd;
    }

    bool unchunk(const QByteArray& data) {
        QByteArray body;
        qsizetype at = 0;
        while (true) {
            const qsizetype lineEnd = data.indexOf("\r\n", at);
            if (lineEnd < 0)
                return false;
            bool ok = false;
            // The chunk size is hexadecimal, with any ";" extension dropped: "1a;x=y" means 26
            // bytes.
            const qsizetype size =
                data.mid(at, lineEnd - at).split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok)
                return false;
            // The zero-size chunk ends the body; any trailer lines after it are not read.
            if (size == 0) {
                body_ = body;
                return true;
            }
            // A chunk is taken only once its data and the CRLF after it have arrived; until then
            // the answer is incomplete.
            if (data.size() < lineEnd + 2 + size + 2)
                return false;
            body += data.mid(lineEnd + 2, size);
            at = lineEnd + 2 + size + 2;
        }
    }

    void read() {
        buffer_ += socket_->readAll();
        if (parse(false))
            answered();
    }

    void closed() {
        // Bytes that arrived with the close are read first, so an answer that ends with the
        // connection can still be complete.
        buffer_ += socket_->readAll();
        if (parse(true))
            answered();
        else
            end(written_ ? GatewayAnswer::Outcome::Unknown : GatewayAnswer::Outcome::NotSent,
                QStringLiteral("无法连接短信网关：连接在答复完成前断开"));
    }

    void failed(QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;  // told by closed(), which still reads an answer that came whole
        end(written_ ? GatewayAnswer::Outcome::Unknown : GatewayAnswer::Outcome::NotSent,
            QStringLiteral("无法连接短信网关：") + socket_->errorString());
    }

    void answered() {
        GatewayAnswer answer;
        // Any 2xx status makes an answer whose body is searched; other statuses become HttpError,
        // with the code in the message.
        if (status_ >= 200 && status_ < 300) {
            const QString text = QString::fromUtf8(body_).toUpper();
            answer.outcome = GatewayAnswer::Outcome::Answered;
            answer.value = gatewayElement(
                text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))), element_);
        } else {
            answer.outcome = GatewayAnswer::Outcome::HttpError;
            answer.error = QStringLiteral("短信网关答复了错误（HTTP %1）").arg(status_);
        }
        report(answer);
    }

    void end(GatewayAnswer::Outcome outcome, const QString& error) {
        report({outcome, QString(), error});
    }

    void report(const GatewayAnswer& answer) {
        // The timeout, the socket's signals and a complete answer can each lead here; only the
        // first report counts.
        if (done_)
            return;
        done_ = true;
        timer_.stop();
        // Signals are disconnected before abort(), so aborting does not call back into closed() or
        // failed().
        socket_->disconnect(this);
        socket_->abort();
        // The callback schedules this object's deletion, so nothing here touches members after it.
        finish_(this, answer);
    }

  public:
    const QList<QNetworkCookie>& cookies() const { return cookies_; }

  private:
    QString element_;
    QByteArray request_;
    int timeoutMs_;
    Finish finish_;
    QSslSocket* socket_;
    QTimer timer_;
    QByteArray buffer_;
    QByteArray body_;
    QList<QNetworkCookie> cookies_;
    int status_ = 0;
    bool written_ = false;
    bool done_ = false;
};

// The page address is worked out once from the base; setBase works it out again.
SmsGateway::SmsGateway(const QUrl& base, int timeoutMs, QObject* parent)
    : QObject(parent),
      address_(gatewayAddress(base)),
      timeoutMs_(timeoutMs),
      cookies_(new QNetworkCookieJar(this)) {}

SmsGateway::~SmsGateway() {
    // Deleting the gateway drops pending exchanges without calling their done callbacks.
    abort();
}

void SmsGateway::queryBalance(const SmsAccount& account, Done done) {
    post(balanceForm(account), QStringLiteral("SENDTOTAL"), std::move(done));
}

void SmsGateway::sendMessage(const SmsAccount& account, const QString& mobile, const QString& text,
                             Done done) {
    post(sendForm(account, mobile, text), QStringLiteral("SUCCESSCOUNTS"), std::move(done));
}

void SmsGateway::setBase(const QUrl& base) {
    address_ = gatewayAddress(base);
}

bool SmsGateway::isBusy() const {
    // A QPointer turns null once its exchange is deleted, so only exchanges still alive count as
    // busy.
    return std::any_of(exchanges_.cbegin(), exchanges_.cend(),
                       [](const QPointer<GatewayExchange>& e) { return !e.isNull(); });
}

void SmsGateway::abort() {
    // The list is emptied before the deletions are made.
    const auto exchanges = std::exchange(exchanges_, {});
    for (const QPointer<GatewayExchange>& e : exchanges)
        delete e.data();
}

void SmsGateway::post(const QByteArray& form, const QString& element, Done done) {
    const bool secure = address_.scheme() == QLatin1String("https");
    const int port = address_.port();
    QByteArray host = address_.host(QUrl::FullyEncoded).toLatin1();
    if (port >= 0 && port != (secure ? 443 : 80))
        host += ':' + QByteArray::number(port);
    QByteArray request = "POST " + address_.path(QUrl::FullyEncoded).toLatin1() +
                         " HTTP/1.1\r\nHost: " + host +
                         "\r\nContent-Type: application/x-www-form-urlencoded; charset=UTF-8"
                         "\r\nContent-Length: " +
                         QByteArray::number(form.size()) + "\r\nConnection: close\r\n";
    QByteArray cookieLine;
    // Cookies set by earlier answers are sent back, so a gateway session carries over between
    // requests.
    for (const QNetworkCookie& c : cookies_->cookiesForUrl(address_))
        cookieLine +=
            (cookieLine.isEmpty() ? "" : "; ") + c.toRawForm(QNetworkCookie::NameAndValueOnly);
    if (!cookieLine.isEmpty())
        request += "Cookie: " + cookieLine + "\r\n";
    request += "\r\n" + form;

    // Entries for exchanges already deleted are pruned before the new one is added.
    exchanges_.removeIf([](const QPointer<GatewayExchange>& e) { return e.isNull(); });
    auto* exchange = new GatewayExchange(
        address_, request, element, timeoutMs_,
        [this, done](GatewayExchange* e, const GatewayAnswer& answer) {
            // Cookies are stored even when the exchange failed; such an exchange holds none, or
            // only those parsed so far.
            cookies_->setCookiesFromUrl(e->cookies(), address_);
            exchanges_.removeIf([e](const QPointer<GatewayExchange>& p) { return p == e; });
            e->deleteLater();
            // done is called last, after the exchange has left the list, so isBusy() already
            // counts this request as finished and done may start a new one.
            done(answer);
        },
        this);
    exchanges_.append(exchange);
}

}  // namespace kelvane
