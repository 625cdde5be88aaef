#include "tracking/ServiceRequest.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include "platform/Wait.h"

namespace tracking {

namespace {
bool isWeb(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
}  // namespace

QNetworkAccessManager& ServiceNetwork() {
  static QPointer<QNetworkAccessManager> m;
  if (!m) m = new QNetworkAccessManager(QCoreApplication::instance());
  return *m;
}

web::TextReply PostServiceForm(const QUrl& url, const web::FormFields& fields, int timeoutMs, const bool* cancel,
                               QObject* owner) {
  web::FetchLimits limits;
  limits.timeoutMs = timeoutMs;
  limits.deadlineMs = timeoutMs;
  limits.maxBytes = qint64(4) << 20;
  limits.owner = owner;
  return web::PostForm(ServiceNetwork(), url, fields, limits, cancel);
}

web::TextReply PostMultipartForm(const QUrl& url, const web::FormFields& fields, int timeoutMs, const bool* cancel,
                                 QObject* owner) {
  web::TextReply out;
  if (!isWeb(url)) {
    out.result.outcome = web::Outcome::Invalid;
    out.result.status = QStringLiteral("Not a web address");
    return out;
  }
  if ((owner && platform::WaitsEnded(owner)) || (cancel && *cancel)) {
    out.result.outcome = owner && platform::WaitsEnded(owner) ? web::Outcome::OwnerGone : web::Outcome::Stopped;
    return out;
  }
  auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (const auto& [name, value] : fields) {
    QHttpPart part;
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("%22"));
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(quoted));
    part.setBody(value.toUtf8());
    multi->append(part);
  }
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs);
  QNetworkReply* reply = ServiceNetwork().post(request, multi);
  multi->setParent(reply);
  platform::Wait wait(owner);
  wait.SetDeadline(timeoutMs);
  wait.SetCancelFlag(cancel);
  QObject::connect(reply, &QNetworkReply::finished, wait.Context(), [&] { wait.Finish(); });
  const platform::WaitEnd end = reply->isFinished() ? platform::WaitEnd::Done : wait.Run();
  if (end != platform::WaitEnd::Done) {
    QObject::disconnect(reply, nullptr, wait.Context(), nullptr);
    reply->abort();
    out.result.outcome = end == platform::WaitEnd::TimedOut   ? web::Outcome::Timeout
                         : end == platform::WaitEnd::Cancelled ? web::Outcome::Stopped
                                                                : web::Outcome::OwnerGone;
  } else {
    out.result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = QString::fromUtf8(reply->readAll());
    out.replied = out.result.httpStatus != 0;
    if (reply->error() == QNetworkReply::OperationCanceledError)
      out.result.outcome = web::Outcome::Timeout;
    else if (out.result.httpStatus >= 200 && out.result.httpStatus < 300)
      out.result.outcome = web::Outcome::Ok;
    else if (out.replied)
      out.result.outcome = web::Outcome::HttpError;
    else {
      out.result.outcome = web::Outcome::SocketError;
      out.result.socketError = int(reply->error());
    }
  }
  out.result.status = web::StatusText(out.result);
  reply->deleteLater();
  return out;
}

web::FetchResult FetchServiceFile(const QUrl& url, const QString& destPath, int timeoutMs, const bool* cancel,
                                  QObject* owner) {
  web::FetchLimits limits;
  limits.timeoutMs = timeoutMs;
  limits.deadlineMs = timeoutMs;
  limits.owner = owner;
  limits.maxBytes = qint64(4) << 20;
  return web::FetchFile(ServiceNetwork(), url, destPath, limits, cancel);
}

void PostAndForget(const QUrl& url, const web::FormFields& fields, int timeoutMs) {
  if (!isWeb(url)) return;
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
  QNetworkReply* reply = ServiceNetwork().post(request, web::EncodeForm(fields));
  QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

}  // namespace tracking
