#pragma once
// The tracking features' way to the network, on the web edition's HTTP helpers: one reply
// per request and a time-out on every wait, so that no request disturbs another's reply.

#include <QString>
#include <QUrl>

#include "web/FileFetch.h"

class QNetworkAccessManager;

namespace tracking {

// The network access the tracking features share (made on first use).
QNetworkAccessManager& ServiceNetwork();

// Fetches url into destPath (kept only when the whole file arrived).
web::FetchResult FetchServiceFile(const QUrl& url, const QString& destPath, int timeoutMs,
                                  const bool* cancel = nullptr, QObject* owner = nullptr);
// Starts a URL-encoded form post and returns at once; the reply is dropped. Only http and
// https addresses are sent to.
void PostAndForget(const QUrl& url, const web::FormFields& fields, int timeoutMs);

}  // namespace tracking
