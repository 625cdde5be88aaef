#include "FileFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

#include "app/App.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "window/Pages.h"

namespace web {

FetchResult FetchFile(QNetworkAccessManager& manager, const QUrl& url, const QString& destPath,
                      const FetchLimits& limits, const bool* stop) {
  FetchResult result;
  if (!url.isValid() || url.isEmpty()) {
    result.status = QStringLiteral("Invalid address");
    return result;
  }
  // The destination keeps its old content (or stays absent) until the reply is complete.
  QSaveFile out(destPath);
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly)) {
    result.status = QStringLiteral("Cannot write ") + destPath;
    return result;
  }

  QNetworkRequest request(url);
  request.setTransferTimeout(limits.timeoutMs);
  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  bool tooLarge = false;
  bool writeFailed = false;
  bool stopped = false;
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    const QByteArray chunk = reply->readAll();
    if (out.pos() + chunk.size() > limits.maxBytes) {
      tooLarge = true;
      reply->abort();
      return;
    }
    if (out.write(chunk) != chunk.size()) {
      writeFailed = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer poll;
  if (stop) {
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (*stop && !reply->isFinished()) {
        stopped = true;
        reply->abort();
      }
    });
    poll.start(50);
  }
  if (!reply->isFinished()) loop.exec();
  poll.stop();

  if (!tooLarge && !writeFailed && !stopped && reply->error() == QNetworkReply::NoError) {
    const QByteArray rest = reply->readAll();
    if (out.pos() + rest.size() > limits.maxBytes)
      tooLarge = true;
    else if (out.write(rest) != rest.size())
      writeFailed = true;
  }
  result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool success = result.httpStatus >= 200 && result.httpStatus < 300;
  if (stopped)
    result.status = QStringLiteral("Stopped");
  else if (tooLarge)
    result.status = QStringLiteral("The file is too large");
  else if (writeFailed)
    result.status = QStringLiteral("Cannot write ") + destPath;
  else if (reply->error() == QNetworkReply::OperationCanceledError)
    result.status = QStringLiteral("Timed out");
  else if (reply->error() != QNetworkReply::NoError && result.httpStatus == 0)
    result.status = reply->errorString();
  else if (!success)
    result.status = QStringLiteral("HTTP status ") + QString::number(result.httpStatus);
  else
    result.status = QStringLiteral("OK");
  reply->deleteLater();

  if (result.Ok()) {
    if (!out.commit()) result.status = QStringLiteral("Cannot write ") + destPath;
  } else {
    out.cancelWriting();
  }
  return result;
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
  QString why;
  const std::optional<platform::FolderItem> dest = platform::SafeChild(bookFolder, fileName, &why);
  web::FetchResult r;
  if (!dest) {
    r.status = QStringLiteral("Refused file name: ") + why;
  } else {
    // A stop asked for before this transfer began (every hotspot click asks for one) is
    // not meant for it.
    pages.StopWebDownload = false;
    r = web::FetchFile(pages.HTTPSocket1->manager(), QUrl(pages.WebFile), dest->Path(), web::FetchLimits{},
                       &pages.StopWebDownload);
  }
  pages.HTTPTransferStatus = r.status;
  if (r.Ok()) return true;
  if (r.status == QLatin1String("Stopped")) return false;
  if (pages.WebFile.right(3).toUpper() == QLatin1String("SWF")) {
    pages.SWFNotFound = true;
  } else if (report) {
    if (reported) *reported = true;
    platform::host().MsgBox(QStringLiteral("Error during HTTP file transfer: ") + r.status + QLatin1Char('\n') +
                            QStringLiteral("File: ") + pages.WebFile);
  }
  return false;
}
