#pragma once
// The reader's HTTP exchanges, one way for all of them: a file fetched into a folder, a
// page fetched as text, a form posted. Each call has a reply of its own and waits through
// platform::Wait (never a busy loop), with a time-out without data and a deadline for the
// whole transfer, so a request made while another waits cannot disturb it. A wait that
// belongs to a window (FetchLimits::owner) ends when that window closes: the request is
// aborted and the result says OwnerGone.
//
// A fetched file goes into a temporary file beside the destination, which takes the
// destination's name only when the whole transfer ended with a success status; a failed,
// stopped or timed-out transfer leaves nothing behind.

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

#include "platform/FolderItem.h"

class Pages;
class QNetworkAccessManager;
class QObject;

namespace web {

// Stopped: the stop (cancel) flag turned true. OwnerGone: the window the request belonged
// to closed. Timeout: no data for timeoutMs, or the whole transfer took longer than
// deadlineMs.
enum class Outcome { Ok, HttpError, SocketError, Timeout, Stopped, TooLarge, WriteFailed, Invalid, OwnerGone };

struct FetchResult {
  QString status;      // "OK", or what went wrong
  int httpStatus = 0;  // 0 when no reply came
  Outcome outcome = Outcome::Invalid;
  int socketError = 0;  // the network error code when outcome is SocketError
  bool Ok() const { return outcome == Outcome::Ok; }
  // Abandoned by a cancel or by its window's close, not failed.
  bool Abandoned() const { return outcome == Outcome::Stopped || outcome == Outcome::OwnerGone; }
};

struct FetchLimits {
  int timeoutMs = 30000;                // no data for this long ends the transfer
  int deadlineMs = 300000;              // the whole transfer ends by then (below 0: none)
  qint64 maxBytes = qint64(256) << 20;  // a larger reply is refused
  // The window whose wait this is: its close (platform::EndWaits) aborts the request.
  QObject* owner = nullptr;
  // Bytes received so far and the whole size (-1 while unknown), as data arrives.
  std::function<void(qint64 received, qint64 total)> onProgress;
};

// Fetches url into destPath, letting pending events run while it waits. A non-null stop
// is polled: when it turns true the transfer is abandoned (Outcome::Stopped).
FetchResult FetchFile(QNetworkAccessManager& manager, const QUrl& url, const QString& destPath,
                      const FetchLimits& limits = {}, const bool* stop = nullptr);

// A reply read as text: a page fetched or the answer to a form post.
struct TextReply {
  FetchResult result;  // Ok for a 2xx reply; HttpError when another status came with a body
  bool replied = false;  // a reply page arrived, whatever its status
  QString body;
};

using FormFields = QList<QPair<QString, QString>>;
// "key=value&…", every key and value percent-encoded (a "+" or "&" in a value arrives intact).
QByteArray EncodeForm(const FormFields& fields);

TextReply FetchText(QNetworkAccessManager& manager, const QUrl& url, const FetchLimits& limits = {},
                    const bool* stop = nullptr);
TextReply PostForm(QNetworkAccessManager& manager, const QUrl& url, const FormFields& fields,
                   const FetchLimits& limits = {}, const bool* stop = nullptr);

// The reader window's status words for a transfer: "OK", "404", "Path error" (403), the
// number of any other HTTP status, "Socket Error: " and the code, "Timeout"; empty for a
// stopped transfer.
QString StatusText(const FetchResult& r);

// An address formed from a location and a name joined as they are: only what is not
// legal in an address is encoded, so names that already hold "%XX" stay as written.
QUrl JoinedAddress(const QString& location, const QString& name);

// The address of path (folders and a name joined by "/") under location, when what a
// server reads from it is the same folders and name inside location: none of them "..",
// ".", empty, or holding an encoded "/". Nothing (with why) otherwise.
std::optional<QUrl> AddressInside(const QString& location, const QString& path, QString* why = nullptr);

}  // namespace web

// Fetches location + fileName into the book folder under fileName (the target item takes
// no part in the transfer), when the temporary folder may be written. Sets WebFile and
// HTTPTransferStatus; a failed SWF fetch sets SWFNotFound; any other failure is shown as
// "Error during HTTP file transfer: …" unless report is false. fileName is a bare name or
// a path below the book folder ("/" or "\" between folders, made as needed); it must stay
// inside the cache, and its address inside location. While the program starts, a file the
// bulk download gave up on is not fetched again, and any other fetch ends after
// WebEdition::StartupFetchMs. Returns whether the file arrived; a non-null reported tells
// whether a failure was shown.
bool DownloadWebFile(Pages& pages, const QString& location, const QString& fileName,
                     const platform::FolderItem& target, bool report = true, bool* reported = nullptr);
