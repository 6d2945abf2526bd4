#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QUrl>

namespace kelvane::test {

// A stand-in SMS gateway on 127.0.0.1: it records every request it receives
// whole and answers each with the next scripted reply (the last one repeats).
class GatewayServer : public QTcpServer {
    Q_OBJECT
  public:
    struct Reply {
        // Cut: announces the whole answer, sends half of it and closes.
        enum class Kind { Answer, Silent, Drop, Cut, Chunked };
        Kind kind = Kind::Answer;
        int status = 200;
        QByteArray body;
        QByteArray headers;  // extra header lines, each ending in "\r\n"
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray headers;
        QByteArray body;
    };

    GatewayServer();
    QUrl base() const;

    // An answer of the gateway's shape: one element per line.
    static Reply element(const QByteArray& name, const QByteArray& value);
    static Reply silent() { return {Reply::Kind::Silent, 0, {}, {}}; }
    static Reply drop() { return {Reply::Kind::Drop, 0, {}, {}}; }
    static Reply as(Reply::Kind kind, Reply reply) {
        reply.kind = kind;
        return reply;
    }

    QList<Reply> replies;
    QList<Request> received;

    // The form fields of a request body, in their order, still URL-encoded.
    static QList<QByteArray> fieldNames(const QByteArray& body);
    // The decoded value of one field.
    static QString field(const QByteArray& body, const QByteArray& name);

  private:
    void serve(QTcpSocket* socket);
};

}  // namespace kelvane::test
