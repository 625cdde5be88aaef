#pragma once
// The reader's HTTP connection. Each request names its full address; the events report
// completed downloads, received pages and errors on the event loop. The network access
// is made on first use, so that a window that sends nothing opens no network.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

#include "platform/FolderItem.h"

class QNetworkAccessManager;

class HTTPSocket : public QObject {
 public:
  using Headers = QList<QPair<QByteArray, QByteArray>>;

  explicit HTTPSocket(QObject* parent = nullptr);

  // Design properties: no server, port or proxy of its own.
  QString Address;
  int Port = 0;
  QString ProxyAddress;
  int ProxyPort = 0;
  bool Yield = false;

  // Events: an error code; a download written into a file; a page received as text.
  std::function<void(int code)> Error;
  std::function<void(const QString& url, int httpStatus, const Headers& headers, const platform::FolderItem& file)>
      DownloadComplete;
  std::function<void(const QString& url, int httpStatus, const Headers& headers, const QString& content)>
      PageReceived;

  QNetworkAccessManager& manager();
  bool HasManager() const { return manager_ != nullptr; }

 private:
  QNetworkAccessManager* manager_ = nullptr;
};
