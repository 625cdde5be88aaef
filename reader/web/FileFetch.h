#pragma once
// Fetching one file over HTTP into a folder: the reply goes into a temporary file beside
// the destination, which takes the destination's name only when the whole transfer ended
// with a success status; a failed, stopped or timed-out transfer leaves nothing behind.
// Each call has a reply of its own, so a fetch made while another waits cannot disturb it.

#include <QString>
#include <QUrl>

#include "platform/FolderItem.h"

class Pages;
class QNetworkAccessManager;

namespace web {

struct FetchResult {
  QString status;      // "OK", or what went wrong
  int httpStatus = 0;  // 0 when no reply came
  bool Ok() const { return status == QLatin1String("OK"); }
};

struct FetchLimits {
  int timeoutMs = 30000;                // no data for this long ends the transfer
  qint64 maxBytes = qint64(256) << 20;  // a larger reply is refused
};

// Fetches url into destPath, letting pending events run while it waits. A non-null stop
// is polled: when it turns true the transfer is abandoned ("Stopped").
FetchResult FetchFile(QNetworkAccessManager& manager, const QUrl& url, const QString& destPath,
                      const FetchLimits& limits = {}, const bool* stop = nullptr);

}  // namespace web

// Fetches location + fileName into the book folder under fileName (the target item takes
// no part in the transfer), when the temporary folder may be written. Sets WebFile and
// HTTPTransferStatus; a failed SWF fetch sets SWFNotFound; any other failure is shown as
// "Error during HTTP file transfer: …" unless report is false. fileName must be a bare
// name. Returns whether the file arrived; a non-null reported tells whether a failure was
// shown.
bool DownloadWebFile(Pages& pages, const QString& location, const QString& fileName,
                     const platform::FolderItem& target, bool report = true, bool* reported = nullptr);
