/*
 * Answers HTTP requests from the event loop of the thread it lives in. Each accepted connection
 * gets an empty buffer in pending_; onReadable gathers bytes there until a whole request is in,
 * records it, and then holds it, drops it, delays it or hands it to answer, which picks the reply
 * and closes the connection. The tables are looked up as a request is handled, so a test fills
 * them before its client asks. A connection carries one request: replies say Connection: close.
 */
#include "LoopbackServer.h"

#include <QDir>
#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// Bounds head and body together at 4 * 1024 * 1024 = 4194304 bytes; a request of exactly that size
// still passes, one byte more aborts the connection.
constexpr int kMaxRequestBytes = 4 * 1024 * 1024;
constexpr int kMaxConnections = 32;

QByteArray reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

}  // namespace

// Port 0 lets the system pick a free port, so test programs running at the same time do not
// collide. Port() and Url() mean something only after listen, and a failed listen shows only
// through IsListening().
LoopbackServer::LoopbackServer() {
  server_.setMaxPendingConnections(kMaxConnections);
  QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { onConnection(); });
  server_.listen(QHostAddress::LocalHost, 0);
}

LoopbackServer::~LoopbackServer() {
  server_.close();
  // keys() is a copy, which the loop needs: abort() makes a connected socket emit disconnected,
  // and that handler removes the socket from pending_.
  for (QTcpSocket* s : pending_.keys()) s->abort();
}

QString LoopbackServer::Url(const QString& path) const {
  // The path goes in last, so that an encoded blank such as %20 in it is not taken for a place
  // marker.
  return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path);
}

// Replaces an earlier reply for the same path. Requests are looked up by their decoded path
// without the query, so "/a b" is the key for a request of "/a%20b?x=1".
void LoopbackServer::Serve(const QString& path, const QByteArray& body, int status) {
  replies_.insert(path, Reply{status, body});
}

void LoopbackServer::ServeFolder(const QString& prefix, const QString& folder) {
  folderPrefix_ = prefix;
  folder_ = folder;
}

void LoopbackServer::onConnection() {
  // One newConnection signal may stand for several waiting sockets, hence the loop.
  while (QTcpSocket* s = server_.nextPendingConnection()) {
    if (pending_.size() >= kMaxConnections) {
      s->abort();
      s->deleteLater();
      continue;
    }
    s->setParent(this);
    // The entry has to exist before data is read, since onReadable ignores a socket that is not in
    // pending_.
    pending_.insert(s, QByteArray());
    QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadable(s); });
    QObject::connect(s, &QTcpSocket::disconnected, this, [this, s] {
      pending_.remove(s);
      // The signal comes from the socket itself, so it may be deleted only after the handler has
      // returned.
      s->deleteLater();
    });
  }
}

void LoopbackServer::onReadable(QTcpSocket* socket) {
  if (!pending_.contains(socket)) return;
  // A reference into the hash: abort() below removes the entry through the disconnected handler,
  // so the buffer must not be touched after it.
  QByteArray& buffer = pending_[socket];
  buffer += socket->readAll();
  if (buffer.size() > kMaxRequestBytes) {
    socket->abort();
    return;
  }
  const qsizetype end = buffer.indexOf("\r\n\r\n");
  // No blank line yet: the head is incomplete, and the next readyRead goes on from the same
  // buffer.
  if (end < 0) return;
  const QByteArray head = buffer.left(end);
  const QList<QByteArray> lines = head.split('\n');
  const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
  // Stays 0 without a Content-Length, so a plain GET is complete with its head.
  qsizetype length = 0;
  QByteArray contentType;
  for (const QByteArray& line : lines.mid(1)) {
    const qsizetype colon = line.indexOf(':');
    if (colon < 0) continue;
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "content-length") length = value.toLongLong();
    if (name == "content-type") contentType = value;
  }
  // A POST's body may still be on its way.
  if (buffer.size() < end + 4 + length) return;
  // The 4 skips the blank line's "\r\n\r\n". With end at 60 and a length of 5, the check above
  // waits for 69 bytes and the body is bytes 64 to 68.
  const QByteArray body = buffer.mid(end + 4, length);
  // Emptied once the body is copied, so that a further readyRead does not count the same request
  // again.
  buffer.clear();
  // Answered before the counters below, so a malformed request or another method appears in no
  // total.
  if (requestLine.size() < 2 || (requestLine[0] != "GET" && requestLine[0] != "POST")) {
    socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
    return;
  }
  const QString path = QUrl(QString::fromLatin1(requestLine[1])).path();
  ++total_;
  requests_[path] += 1;
  received_ << Request{requestLine[0], path, contentType, body, requestLine[1]};
  if (requestLine[0] == "POST") bodies_.insert(path, body);
  // Held and dropped requests have been recorded by now, so tests can still count them. A path
  // both held and dropped is held.
  if (hanging_.contains(path)) return;
  if (dropping_.contains(path)) {
    socket->abort();
    return;
  }
  if (delays_.contains(path)) {
    // The client may leave during the delay, and its socket is then deleted; the guarded pointer
    // turns null instead of dangling.
    QPointer<QTcpSocket> s(socket);
    QTimer::singleShot(delays_.value(path), this, [this, s, path] {
      if (s && s->state() == QAbstractSocket::ConnectedState) answer(s, path);
    });
    return;
  }
  answer(socket, path);
}

// What Python's http.server answers for a path under the folder: the listing of a
// folder (its page copied line for line), or the file's bytes.
LoopbackServer::Reply LoopbackServer::pythonFolderReply(const QString& path) const {
  const QString rest = QUrl::fromPercentEncoding(path.mid(folderPrefix_.size()).toUtf8());
  const QStringList segments = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (segments.contains(QStringLiteral("..")) || segments.contains(QStringLiteral(".")))
    return Reply{404, QByteArray("not found")};
  const QString local = QDir(folder_).filePath(rest);
  const QFileInfo info(local);
  if (info.isFile()) {
    QFile f(local);
    if (f.open(QIODevice::ReadOnly)) return Reply{200, f.readAll()};
  }
  // A folder is listed only under a path ending in "/" (or the bare prefix): "sub/" gives the
  // listing, "sub" gives 404.
  if (!info.isDir() || !(rest.isEmpty() || rest.endsWith(QLatin1Char('/')))) return Reply{404, QByteArray("not found")};
  const QByteArray title = "Directory listing for " + QUrl::fromPercentEncoding(path.toUtf8()).toUtf8();
  QByteArrayList lines{"<!DOCTYPE HTML>", "<html lang=\"en\">", "<head>", "<meta charset=\"utf-8\">",
                       "<title>" + title + "</title>\n</head>", "<body>\n<h1>" + title + "</h1>", "<hr>\n<ul>"};
  QStringList names = QDir(local).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
  for (const QString& name : names) {
    const QString shown = QFileInfo(QDir(local).filePath(name)).isDir() ? name + QLatin1Char('/') : name;
    // The slash is exempt from encoding, so a folder "my dir" links to "my%20dir/".
    lines << "<li><a href=\"" + QUrl::toPercentEncoding(shown, "/") + "\">" + shown.toUtf8() + "</a></li>";
  }
  lines << "</ul>\n<hr>\n</body>\n</html>\n";
  return Reply{200, lines.join('\n')};
}

LoopbackServer::Request LoopbackServer::Last(const QString& path) const {
  for (auto it = received_.crbegin(); it != received_.crend(); ++it)
    if (it->path == path) return *it;
  return {};
}

// The first match wins: a reply set with Serve, then a listing, then a file directly in the
// folder, else 404. OnRequest runs before the lookup, so it can still change what this very
// request gets.
void LoopbackServer::answer(QTcpSocket* socket, const QString& path) {
  if (OnRequest) OnRequest(path);
  Reply reply{404, QByteArray("not found")};
  if (replies_.contains(path)) {
    reply = replies_.value(path);
  } else if (pythonListing_ && !folder_.isEmpty() && path.startsWith(folderPrefix_)) {
    reply = pythonFolderReply(path);
  } else if (listFolder_ && !folder_.isEmpty() && path == folderPrefix_) {
    QByteArray page = "<html><body><a HREF=\"../\">Parent Directory</a>\n";
    for (const QString& name : QDir(folder_).entryList(QDir::Files, QDir::Name))
      page += "<a HREF=\"" + QUrl::toPercentEncoding(name) + "\">" + name.toUtf8() + "</a>\n";
    reply = Reply{200, page + "</body></html>"};
  } else if (!folder_.isEmpty() && path.startsWith(folderPrefix_)) {
    const QString name = path.mid(folderPrefix_.size());
    // Only names directly in the folder.
    if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String("..")) {
      QFile f(QDir(folder_).filePath(name));
      if (f.open(QIODevice::ReadOnly)) reply = Reply{200, f.readAll()};
    }
  }
  QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
  // Gives the full length even for a trickled body, so the client knows how much is still to come.
  head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
  if (trickles_.contains(path)) {
    const auto [bytes, ms] = trickles_.value(path);
    socket->write(head);
    auto* tick = new QTimer(socket);
    // Shared between the ticks as the running offset. A body of 10 bytes sent 4 at a time goes out
    // as 4, 4 and 2; the offset reaches 12, which ends the timer and the connection.
    auto sent = std::make_shared<qsizetype>(0);
    const QByteArray body = reply.body;
    QPointer<QTcpSocket> s(socket);
    QObject::connect(tick, &QTimer::timeout, socket, [s, tick, sent, body, bytes = bytes] {
      if (!s || s->state() != QAbstractSocket::ConnectedState) {
        tick->stop();
        return;
      }
      s->write(body.mid(*sent, bytes));
      *sent += bytes;
      if (*sent >= body.size()) {
        tick->stop();
        s->disconnectFromHost();
      }
    });
    tick->start(ms);
    return;
  }
  socket->write(head + reply.body);
  // Closes only after the written bytes have gone out, where abort() would discard them.
  socket->disconnectFromHost();
}
