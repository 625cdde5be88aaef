#include "tracking/ServiceRequest.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace tracking {

namespace {

constexpr qint64 kMaxReplyBytes = qint64(8) << 20;

QNetworkAccessManager& manager() {
  static QPointer<QNetworkAccessManager> m;
  if (!m) m = new QNetworkAccessManager(QCoreApplication::instance());
  return *m;
}

QNetworkReply* start(const ServiceRequest& r) {
  QNetworkRequest req(r.url);
  req.setTransferTimeout(r.timeoutMs);
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  if (!r.contentType.isEmpty()) req.setHeader(QNetworkRequest::ContentTypeHeader, r.contentType);
  return r.post ? manager().post(req, r.body) : manager().get(req);
}

}  // namespace

ServiceReply Send(const ServiceRequest& request, const bool* cancel) {
  ServiceReply out;
  const QString scheme = request.url.scheme().toLower();
  if (!request.url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    out.error = QStringLiteral("Not a web address");
    return out;
  }
  QNetworkReply* reply = start(request);
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QTimer poll;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
    out.timedOut = true;
    loop.quit();
  });
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (cancel && *cancel) {
      out.cancelled = true;
      loop.quit();
    }
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
    if (received > kMaxReplyBytes) reply->abort();
  });
  deadline.start(request.timeoutMs);
  poll.start(50);
  if (!reply->isFinished()) loop.exec();
  if (out.timedOut || out.cancelled) {
    reply->abort();
    out.error = out.timedOut ? QStringLiteral("No reply") : QStringLiteral("Cancelled");
  } else {
    out.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError && out.httpStatus == 0) {
      out.error = QStringLiteral("Socket Error: ") + QString::number(int(reply->error()));
      if (reply->error() == QNetworkReply::OperationCanceledError) out.timedOut = true;
    }
  }
  reply->deleteLater();
  return out;
}

void SendAndForget(const ServiceRequest& request) {
  const QString scheme = request.url.scheme().toLower();
  if (!request.url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return;
  QNetworkReply* reply = start(request);
  QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

}  // namespace tracking
