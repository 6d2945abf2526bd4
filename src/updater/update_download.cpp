/*
 * Downloads one URL into a byte array synchronously, running a local event loop until the reply
 * has finished.
 */
#include "updater/update_download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace kelvane {

namespace {

// A server that stops sending for this long has failed the download.
constexpr int kTransferTimeoutMs = 30000;

}  // namespace

bool downloadToMemory(const QUrl& url, QByteArray* body,
                      const std::function<void(qint64, qint64)>& progress) {
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = network.get(request);
    if (progress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, progress);
    // The caller is blocked while events, repaints and progress callbacks still run. finished also
    // arrives after an error or a transfer timeout, so the loop always ends.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const bool ok = reply->error() == QNetworkReply::NoError;
    // On failure body is left untouched.
    if (ok)
        *body = reply->readAll();
    reply->deleteLater();
    return ok;
}

}  // namespace kelvane
