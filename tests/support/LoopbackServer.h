#pragma once
// A small HTTP server for tests, on 127.0.0.1 only: it answers GET and POST requests from
// a table of paths (or a folder), counts and records what it was asked (POST bodies
// included), and can hold a reply back to let a client time out, answer late, or drop
// the connection without a reply. Requests are bounded in size and number; it runs on the event loop of
// the test, which the client under test lets run while it waits.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

class LoopbackServer : public QObject {
 public:
  LoopbackServer();
  ~LoopbackServer() override;

  bool IsListening() const { return server_.isListening(); }
  quint16 Port() const { return server_.serverPort(); }
  // "http://127.0.0.1:<port>" followed by path (which should start with "/").
  QString Url(const QString& path = QStringLiteral("/")) const;

  // What a path answers: status and body. Paths not listed (and not in the folder) get 404.
  void Serve(const QString& path, const QByteArray& body, int status = 200);
  // Files of a folder, under a path prefix ("/book/" serves <folder>/x for "/book/x").
  void ServeFolder(const QString& prefix, const QString& folder);
  // The path is accepted but never answered, so the client's time-out ends the wait.
  void Hang(const QString& path) { hanging_.insert(path); }
  // The path's reply comes only after ms milliseconds.
  void Delay(const QString& path, int ms) { delays_.insert(path, ms); }
  // The connection is closed without any reply.
  void Drop(const QString& path) { dropping_.insert(path); }
  // The reply's head goes at once, its body bytes at a time every ms milliseconds: a
  // server that trickles (never silent for long, yet slow to end).
  void Trickle(const QString& path, int bytes, int ms) { trickles_.insert(path, qMakePair(bytes, ms)); }

  struct Request {
    QByteArray method;
    QString path;
    QByteArray contentType;
    QByteArray body;
    QByteArray target;  // the request's path as it came on the wire, still encoded
  };
  // Every request received, in order.
  const QList<Request>& Received() const { return received_; }
  // The last request to path ({} when none came).
  Request Last(const QString& path) const;
  // A GET of the folder's own prefix answers a listing page of its files, the first link
  // leading to the folder above, as web servers write them.
  void ListFolder(bool list = true) { listFolder_ = list; }
  // Listings as Python's http.server writes them instead: no link to the folder above,
  // sub-folders listed with a trailing "/", and their own listings and files served too.
  void ListFolderAsPythonServer() {
    listFolder_ = true;
    pythonListing_ = true;
  }

  // The body of the last POST to a path (form posts are answered like GETs).
  QByteArray LastBody(const QString& path) const { return bodies_.value(path); }

  // How many requests each path received.
  int Requests(const QString& path) const { return requests_.value(path); }
  int TotalRequests() const { return total_; }
  // Runs as each request is answered, in the test's own thread: what the program is in the
  // middle of doing while it waits for a file.
  std::function<void(const QString& path)> OnRequest;

 private:
  struct Reply {
    int status = 200;
    QByteArray body;
  };
  void onConnection();
  void onReadable(QTcpSocket* socket);
  void answer(QTcpSocket* socket, const QString& path);
  Reply pythonFolderReply(const QString& path) const;

  QTcpServer server_;
  QHash<QString, Reply> replies_;
  QString folderPrefix_;
  QString folder_;
  QSet<QString> hanging_;
  QSet<QString> dropping_;
  QHash<QString, int> delays_;
  QHash<QString, QPair<int, int>> trickles_;
  QList<Request> received_;
  QHash<QString, int> requests_;
  QHash<QTcpSocket*, QByteArray> pending_;
  QHash<QString, QByteArray> bodies_;
  bool listFolder_ = false;
  bool pythonListing_ = false;
  int total_ = 0;
};
