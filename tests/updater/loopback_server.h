#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QTcpServer>
#include <QUrl>

namespace kelvane::test {

// A small HTTP server on 127.0.0.1 for the updater's downloads: GET of a known
// path answers its bytes, anything else 404. A path marked cut announces its
// whole length but sends only half and closes, as a dropped connection does.
class LoopbackServer : public QTcpServer {
    Q_OBJECT
  public:
    LoopbackServer();
    QUrl base() const;

    QHash<QString, QByteArray> files;
    QSet<QString> cut;
    QStringList requested;

  private:
    void answer(QTcpSocket* socket);
};

}  // namespace kelvane::test
