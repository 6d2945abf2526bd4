/*
 * A one-shot HTTP server for tests. Each connection's read is answered once it holds the end of
 * the headers: the path is taken from the request line, recorded in requested, and answered with
 * 404 or with the bytes from files, halved for paths in cut. The connection is then closed, and
 * each socket deletes itself once it disconnects.
 */
#include "loopback_server.h"

#include <QTcpSocket>

namespace kelvane::test {

LoopbackServer::LoopbackServer() {
    // Listening on port 0 lets the system choose a free port; base reads that port back.
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl LoopbackServer::base() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort()));
}

void LoopbackServer::answer(QTcpSocket* socket) {
    const QByteArray request = socket->readAll();
    // Only a read that contains the blank line ending the headers is answered.
    if (!request.contains("\r\n\r\n"))
        return;
    // For "GET /a%20b HTTP/1.1", the second space-separated field "/a%20b" becomes "/a b". A query
    // string stays part of the path.
    const QString path = QUrl::fromPercentEncoding(request.split(' ').value(1));
    requested << path;
    const auto it = files.constFind(path);
    if (it == files.constEnd()) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const QByteArray& body = it.value();
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
    // A cut path still announces the full Content-Length, for example 16 bytes, but sends 8, so
    // the client sees a short body.
    socket->write(cut.contains(path) ? body.left(body.size() / 2) : body);
    socket->disconnectFromHost();
}

}  // namespace kelvane::test
