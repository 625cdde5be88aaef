/*
 * Gives the tracking features one shared network manager and two ways to use it: a fetch into a
 * file that hands back a result, and a form post whose reply nobody waits for.
 */
#include "tracking/ServiceRequest.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>


namespace tracking {

namespace {
bool isWeb(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
}  // namespace

QNetworkAccessManager& ServiceNetwork() {
  static QPointer<QNetworkAccessManager> m;
  // Owned by the application object; the QPointer notices its deletion, and a later call makes a
  // new one.
  if (!m) m = new QNetworkAccessManager(QCoreApplication::instance());
  return *m;
}

web::FetchResult FetchServiceFile(const QUrl& url, const QString& destPath, int timeoutMs, const bool* cancel,
                                  QObject* owner) {
  web::FetchLimits limits;
  limits.timeoutMs = timeoutMs;
  limits.deadlineMs = timeoutMs;
  limits.owner = owner;
  // 4 shifted by 20 bits is 4,194,304 bytes.
  limits.maxBytes = qint64(4) << 20;
  return web::FetchFile(ServiceNetwork(), url, destPath, limits, cancel);
}

void PostAndForget(const QUrl& url, const web::FormFields& fields, int timeoutMs) {
  if (!isWeb(url)) return;
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
  QNetworkReply* reply = ServiceNetwork().post(request, web::EncodeForm(fields));
  // The reply frees itself when finished, whether by success, error or time-out.
  QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

}  // namespace tracking
