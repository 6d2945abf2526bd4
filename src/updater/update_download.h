#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>

namespace kelvane {

// Fetches one URL into memory, following redirects that stay as safe (no HTTPS
// to HTTP). False on any failure: no connection, an HTTP error status, a
// transfer cut short. progress gets (received, expected) as the bytes arrive.
bool downloadToMemory(const QUrl& url, QByteArray* body,
                      const std::function<void(qint64, qint64)>& progress = {});

}  // namespace kelvane
