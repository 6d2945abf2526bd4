/*
 * A scripted HTTP server for the SMS gateway tests, listening on a free loopback port. Each
 * connection's bytes are gathered in a socket property until a whole request is there, meaning the
 * headers plus a Content-Length body. The request is then recorded in received and answered with
 * the reply from replies at the position given by the number of requests so far; the last reply
 * repeats. The reply kinds let a test produce normal answers, silence, dropped or cut connections,
 * and chunked bodies.
 */
#include "gateway_server.h"

#include <QTcpSocket>

namespace kelvane::test {

GatewayServer::GatewayServer() {
    // Without a port argument the system picks a free one; base() reads it back.
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // Takes every pending connection; the handlers have the socket as context, so they go away
        // with the socket once it is deleted after disconnecting.
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl GatewayServer::base() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort()));
}

GatewayServer::Reply GatewayServer::element(const QByteArray& name, const QByteArray& value) {
    Reply r;
    // Example: element("sendtotal", "25") gives a <returnsms> document with a line
    // <sendtotal>25</sendtotal> followed by a line <message>ok</message>.
    r.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<returnsms>\r\n<" + name + ">" + value +
             "</" + name + ">\r\n<message>ok</message>\r\n</returnsms>\r\n";
    return r;
}

QList<QByteArray> GatewayServer::fieldNames(const QByteArray& body) {
    QList<QByteArray> names;
    // A pair with no '=' gives its whole text, since indexOf returns -1 and left(-1) keeps
    // everything.
    for (const QByteArray& pair : body.split('&'))
        names << pair.left(pair.indexOf('='));
    return names;
}

QString GatewayServer::field(const QByteArray& body, const QByteArray& name) {
    // The first match wins, and the '=' in the test keeps a longer name from matching a shorter
    // one; '+' is left as it is, because only %XX sequences are decoded.
    for (const QByteArray& pair : body.split('&'))
        if (pair.startsWith(QByteArray(name + "=")))
            return QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(name.size() + 1)));
    return QString();
}

void GatewayServer::serve(QTcpSocket* socket) {
    // A request can arrive over several readyRead signals, so the bytes received so far are kept
    // on the socket itself.
    QByteArray data = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", data);
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = data.left(headEnd);
    qsizetype length = 0;
    // Header names match in any case; the value starts after the 15 characters of
    // "content-length:". Without the header the body is taken as empty.
    for (const QByteArray& line : head.split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    // Example: headers ending at offset 100 with Content-Length 20 need at least 124 bytes before
    // the request counts.
    if (data.size() < headEnd + 4 + length)
        return;
    // Emptied before answering, so a following request on the same connection starts from a fresh
    // buffer.
    socket->setProperty("buffer", QByteArray());
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    received.append(
        {requestLine.value(0), requestLine.value(1), head, data.mid(headEnd + 4, length)});

    // Example: with two replies, the first request gets replies[0], and the second and every later
    // one get replies[1]; with none scripted, each request gets an answer of one accepted message.
    const Reply reply = replies.isEmpty() ? element("successcounts", "1")
                                          : replies.at(qMin(received.size(), replies.size()) - 1);
    switch (reply.kind) {
        // Nothing is written and the connection stays open, so the client can only give up
        // waiting.
        case Reply::Kind::Silent:
            return;
        case Reply::Kind::Drop:
            socket->disconnectFromHost();
            return;
        // The body goes out in two chunks, each preceded by its size in hex, followed by the
        // zero-size chunk that ends the body.
        case Reply::Kind::Chunked: {
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
            const qsizetype half = reply.body.size() / 2;
            for (const QByteArray& part : {reply.body.left(half), reply.body.mid(half)})
                socket->write(QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n");
            socket->write("0\r\n\r\n");
            return;
        }
        case Reply::Kind::Answer:
        case Reply::Kind::Cut:
            break;
    }
    // Content-Length always gives the whole body, also for Cut, so a cut reply is short of what it
    // announced; the extra header lines come before the blank line.
    socket->write("HTTP/1.1 " + QByteArray::number(reply.status) +
                  " X\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                  QByteArray::number(reply.body.size()) + "\r\n" + reply.headers + "\r\n");
    if (reply.kind == Reply::Kind::Cut) {
        socket->write(reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    socket->write(reply.body);
}

}  // namespace kelvane::test
