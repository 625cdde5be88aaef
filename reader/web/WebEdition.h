#pragma once
// The web edition: downloads and queries over HTTPSocket1, and the instructor messages.

#include <QString>

#include "web/HTTPSocket.h"

class Pages;

class WebEdition {
 public:
  explicit WebEdition(Pages& pages) : pages_(pages) {}

  void HTTPSocket1_Error(int code);
  void HTTPSocket1_DownloadComplete(const QString& url, int httpStatus, const HTTPSocket::Headers& headers,
                                    const platform::FolderItem& file);
  void HTTPSocket1_PageReceived(const QString& url, int httpStatus, const HTTPSocket::Headers& headers,
                                const QString& content);
  void QueryTimer_Action();
  bool btnPipit_MouseDown(int x, int y);

  void CloseSendMessageWindow();

 private:
  Pages& pages_;
};
