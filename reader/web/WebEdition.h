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

  // The program's own web view window, showing page source with relative references
  // resolved against baseFolder. A stand-in until the window exists: it shows the person
  // which page would have opened and keeps what it was asked.
  struct MyHTMLRequest {
    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Top = 0;
    QString Title;
    QString source;
    platform::FolderItem baseFolder;
    QString pageName;
  };
  void ShowMyHTML(const MyHTMLRequest& request);
  MyHTMLRequest lastMyHTML;
  int myHTMLShown = 0;

 private:
  Pages& pages_;
};
