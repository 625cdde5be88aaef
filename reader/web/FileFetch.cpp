#include "FileFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include "app/App.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/Wait.h"
#include "web/WebEdition.h"
#include "window/Pages.h"

namespace web {

namespace {

// Runs one request to its end. Every chunk goes to sink; a false answer aborts the
// transfer (sink full or broken). The wait ends on the reply's end, a stop request, the
// owner's close, the time-out without data or the deadline, whichever comes first.
FetchResult exchange(QNetworkAccessManager& manager, const QUrl& url, const QByteArray* postBody,
                     const FetchLimits& limits, const bool* stop,
                     const std::function<bool(const QByteArray&, bool* tooLarge)>& sink) {
  FetchResult result;
  if (!url.isValid() || url.isEmpty() || url.isRelative()) {
    result.status = QStringLiteral("Invalid address");
    result.outcome = Outcome::Invalid;
    return result;
  }
  // Nothing is sent for a window that has closed, or after a cancel.
  if (limits.owner && platform::WaitsEnded(limits.owner)) {
    result.status = QStringLiteral("Closed");
    result.outcome = Outcome::OwnerGone;
    return result;
  }
  if (stop && *stop) {
    result.status = QStringLiteral("Stopped");
    result.outcome = Outcome::Stopped;
    return result;
  }
  QNetworkRequest request(url);
  request.setTransferTimeout(limits.timeoutMs);
  QNetworkReply* reply = nullptr;
  if (postBody) {
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    reply = manager.post(request, *postBody);
  } else {
    reply = manager.get(request);
  }
  platform::Wait wait(limits.owner);
  wait.SetDeadline(limits.deadlineMs);
  wait.SetCancelFlag(stop);
  bool tooLarge = false;
  bool writeFailed = false;
  qint64 received = 0;
  auto take = [&](const QByteArray& chunk) {
    if (chunk.isEmpty() || tooLarge || writeFailed) return;
    received += chunk.size();
    if (received > limits.maxBytes) {
      tooLarge = true;
    } else if (!sink(chunk, &tooLarge)) {
      if (!tooLarge) writeFailed = true;
    }
    if (tooLarge || writeFailed) reply->abort();
  };
  QObject::connect(reply, &QNetworkReply::readyRead, wait.Context(), [&] { take(reply->readAll()); });
  if (limits.onProgress)
    QObject::connect(reply, &QNetworkReply::downloadProgress, wait.Context(),
                     [&](qint64 got, qint64 total) { limits.onProgress(got, total); });
  QObject::connect(reply, &QNetworkReply::finished, wait.Context(), [&] { wait.Finish(); });
  const platform::WaitEnd end = reply->isFinished() ? platform::WaitEnd::Done : wait.Run();
  const bool stopped = end == platform::WaitEnd::Cancelled;
  const bool ownerGone = end == platform::WaitEnd::OwnerGone;
  const bool overDeadline = end == platform::WaitEnd::TimedOut;
  // A wait that did not end with the reply leaves the request to be abandoned here, while
  // the manager (often the owner's child) still exists.
  if (end != platform::WaitEnd::Done) {
    QObject::disconnect(reply, nullptr, wait.Context(), nullptr);
    reply->abort();
  }

  if (end == platform::WaitEnd::Done && reply->error() == QNetworkReply::NoError) take(reply->readAll());
  result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool success = result.httpStatus >= 200 && result.httpStatus < 300;
  const QNetworkReply::NetworkError error = reply->error();
  if (ownerGone) {
    result.outcome = Outcome::OwnerGone;
    result.status = QStringLiteral("Closed");
  } else if (stopped) {
    result.outcome = Outcome::Stopped;
    result.status = QStringLiteral("Stopped");
  } else if (overDeadline) {
    result.outcome = Outcome::Timeout;
    result.status = QStringLiteral("Timed out");
  } else if (tooLarge) {
    result.outcome = Outcome::TooLarge;
    result.status = QStringLiteral("The file is too large");
  } else if (writeFailed) {
    result.outcome = Outcome::WriteFailed;
    result.status = QStringLiteral("Cannot write the file");
  } else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
    // The transfer time-out aborts the reply.
    result.outcome = Outcome::Timeout;
    result.status = QStringLiteral("Timed out");
  } else if (result.httpStatus == 0) {
    result.outcome = Outcome::SocketError;
    result.socketError = int(error);
    result.status = reply->errorString();
  } else if (!success) {
    result.outcome = Outcome::HttpError;
    result.status = QStringLiteral("HTTP status ") + QString::number(result.httpStatus);
  } else {
    result.outcome = Outcome::Ok;
    result.status = QStringLiteral("OK");
  }
  reply->deleteLater();
  return result;
}

}  // namespace

FetchResult FetchFile(QNetworkAccessManager& manager, const QUrl& url, const QString& destPath,
                      const FetchLimits& limits, const bool* stop) {
  // The destination keeps its old content (or stays absent) until the reply is complete.
  QSaveFile out(destPath);
  out.setDirectWriteFallback(false);
  if (!url.isValid() || url.isEmpty()) {
    FetchResult r;
    r.status = QStringLiteral("Invalid address");
    return r;
  }
  if (!out.open(QIODevice::WriteOnly)) {
    FetchResult r;
    r.outcome = Outcome::WriteFailed;
    r.status = QStringLiteral("Cannot write ") + destPath;
    return r;
  }
  FetchResult result = exchange(manager, url, nullptr, limits, stop, [&](const QByteArray& chunk, bool*) {
    return out.write(chunk) == chunk.size();
  });
  if (result.outcome == Outcome::WriteFailed) result.status = QStringLiteral("Cannot write ") + destPath;
  if (result.Ok()) {
    if (!out.commit()) {
      result.outcome = Outcome::WriteFailed;
      result.status = QStringLiteral("Cannot write ") + destPath;
    }
  } else {
    out.cancelWriting();
  }
  return result;
}

QByteArray EncodeForm(const FormFields& fields) {
  QByteArray out;
  for (const auto& [key, value] : fields) {
    if (!out.isEmpty()) out += '&';
    out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
  }
  return out;
}

namespace {
TextReply textExchange(QNetworkAccessManager& manager, const QUrl& url, const QByteArray* postBody,
                       const FetchLimits& limits, const bool* stop) {
  TextReply reply;
  QByteArray body;
  reply.result = exchange(manager, url, postBody, limits, stop, [&](const QByteArray& chunk, bool*) {
    body += chunk;
    return true;
  });
  reply.replied = reply.result.outcome == Outcome::Ok || reply.result.outcome == Outcome::HttpError;
  if (reply.replied) reply.body = QString::fromUtf8(body);
  return reply;
}
}  // namespace

TextReply FetchText(QNetworkAccessManager& manager, const QUrl& url, const FetchLimits& limits, const bool* stop) {
  return textExchange(manager, url, nullptr, limits, stop);
}

TextReply PostForm(QNetworkAccessManager& manager, const QUrl& url, const FormFields& fields,
                   const FetchLimits& limits, const bool* stop) {
  const QByteArray body = EncodeForm(fields);
  return textExchange(manager, url, &body, limits, stop);
}

QString StatusText(const FetchResult& r) {
  switch (r.outcome) {
    case Outcome::Ok: return QStringLiteral("OK");
    case Outcome::HttpError:
      if (r.httpStatus == 404) return QStringLiteral("404");
      if (r.httpStatus == 403) return QStringLiteral("Path error");
      return QString::number(r.httpStatus);
    case Outcome::SocketError: return QStringLiteral("Socket Error: ") + QString::number(r.socketError);
    case Outcome::Timeout: return QStringLiteral("Timeout");
    case Outcome::Stopped:
    case Outcome::OwnerGone: return QString();
    case Outcome::TooLarge:
    case Outcome::WriteFailed:
    case Outcome::Invalid: break;
  }
  return r.status;
}

QUrl JoinedAddress(const QString& location, const QString& name) {
  return QUrl(location + name, QUrl::TolerantMode);
}

std::optional<QUrl> AddressInside(const QString& location, const QString& path, QString* why) {
  auto refuse = [why](const QString& reason) -> std::optional<QUrl> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const QUrl base(location, QUrl::TolerantMode);
  const QUrl url = JoinedAddress(location, path);
  if (!base.isValid() || base.isRelative() || !url.isValid() || url.scheme() != base.scheme() ||
      url.authority() != base.authority())
    return refuse(QStringLiteral("it does not form an address under ") + location);
  // The server decodes the address: what it reads must be the same folders and name, none
  // of them leading up or naming a folder of its own.
  const QString basePath = base.path(QUrl::FullyDecoded);
  const QString full = url.path(QUrl::FullyDecoded);
  if (!full.startsWith(basePath)) return refuse(QStringLiteral("it leads outside ") + location);
  const QStringList served = full.mid(basePath.size()).split(QLatin1Char('/'));
  const QStringList asked = path.split(QLatin1Char('/'));
  if (served.size() != asked.size()) return refuse(QStringLiteral("its address names other folders"));
  for (const QString& segment : served)
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
      return refuse(QStringLiteral("it leads outside ") + location);
  return url;
}

}  // namespace web

bool DownloadWebFile(Pages& pages, const QString& location, const QString& fileName,
                     const platform::FolderItem& /*target*/, bool report, bool* reported) {
  Settings& s = settings();
  if (reported) *reported = false;
  pages.SWFNotFound = false;
  if (!s.TempFolderWritable) return false;
  pages.WebFile = location + fileName;
  pages.HTTPTransferStatus.clear();

  const platform::FolderItem bookFolder = s.ProgramFolder.Child(s.BookFileName);
  QString path = fileName;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // The name must stay inside the cache and its address inside the book's location.
  QString why;
  const std::optional<platform::FolderItem> dest = platform::SafeSubPath(bookFolder, path, &why);
  const std::optional<QUrl> address = dest ? web::AddressInside(location, path, &why) : std::nullopt;
  WebEdition& webEdition = pages.web();
  web::FetchResult r;
  if (!dest || !address) {
    r.status = QStringLiteral("Refused file name: ") + why;
  } else if (webEdition.StartingUp && webEdition.GivenUp.contains(path)) {
    // The bulk download of this start gave this file up already: the start does not wait
    // for it a second time.
    r.status = webEdition.GivenUp.value(path);
  } else {
    // A stop asked for before this transfer began (every hotspot click asks for one) is
    // not meant for it.
    pages.StopWebDownload = false;
    pages.CurDownLoadFile = *dest;
    if (path.contains(QLatin1Char('/'))) QDir().mkpath(QFileInfo(dest->Path()).absolutePath());
    // The reader window's wait (that window is never deleted while the program runs);
    // StopWebDownload is its stop, its close ends the wait too.
    web::FetchLimits limits;
    limits.owner = &pages;
    if (webEdition.StartingUp) {
      limits.deadlineMs = WebEdition::StartupFetchMs;
      limits.timeoutMs = std::min(limits.timeoutMs, WebEdition::StartupFetchMs);
    }
    r = web::FetchFile(pages.HTTPSocket1->manager(), *address, dest->Path(), limits, &pages.StopWebDownload);
    pages.CurDownLoadFile = platform::FolderItem();
  }
  // Each fetch leaves its own outcome, read by its caller right after the call.
  pages.HTTPTransferStatus = web::StatusText(r);
  if (r.Ok()) return true;
  if (r.Abandoned()) return false;
  if (pages.WebFile.right(3).toUpper() == QLatin1String("SWF")) {
    pages.SWFNotFound = true;
  } else if (report) {
    if (reported) *reported = true;
    platform::host().MsgBox(QStringLiteral("Error during HTTP file transfer: ") + pages.HTTPTransferStatus +
                            QLatin1Char('\n') + QStringLiteral("File: ") + pages.WebFile);
  }
  return false;
}
