/*
 * Lends its callers one shared network manager.
 */
#include "HTTPSocket.h"

#include <QNetworkAccessManager>

HTTPSocket::HTTPSocket(QObject* parent) : QObject(parent) {}

// The socket, as parent, deletes the manager; callers must not.
QNetworkAccessManager& HTTPSocket::manager() {
  if (!manager_) manager_ = new QNetworkAccessManager(this);
  return *manager_;
}
