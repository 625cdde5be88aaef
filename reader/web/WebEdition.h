#pragma once
// The web edition: the reader window's HTTP exchanges (file fetches, the service query)
// and the status words its socket events leave, the web view window, the instructor
// message window and the bulk download of a web-served book.

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

#include "web/FileFetch.h"
#include "web/HTTPSocket.h"

class Pages;
class MyHTML;
class SendMessage;
class DownloadWindow;

class WebEdition {
 public:
  explicit WebEdition(Pages& pages);
  ~WebEdition();

  // Socket and timer events of the reader window: each stores what the HTTP status
  // convention gives ("OK", "404", "Path error", "Socket Error: n"; the page's text;
  // "No reply").
  void HTTPSocket1_Error(int code);
  void HTTPSocket1_DownloadComplete(const QString& url, int httpStatus, const HTTPSocket::Headers& headers,
                                    const platform::FolderItem& file);
  void HTTPSocket1_PageReceived(const QString& url, int httpStatus, const HTTPSocket::Headers& headers,
                                const QString& content);
  void QueryTimer_Action();

  // Posts the one-field probe form to address and waits at most QueryTimer's period for
  // the whole reply (a deadline, not a time without data); leaves "OK" or "Error" in
  // ServerResponse. The wait belongs to owner (the window that asked; its close ends the
  // wait and aborts the request) and ends as well when *cancel turns true. Returns how the
  // exchange ended (OwnerGone or Stopped for a close or a cancel).
  web::Outcome QueryASPScript(const QString& address, QObject* owner = nullptr, const bool* cancel = nullptr);

  // The instructor message window: the toolbar button opens and closes it.
  bool btnPipit_MouseDown(int x, int y);
  SendMessage& SendMessageWindow();
  bool SendMessageWindowExists() const;
  // Closes the message window when it is open.
  void CloseSendMessageWindow();
  // The instructor text of the message window when it last closed.
  QString LastMessageInstructor;

  // The web view window: the open one, or a new one whose open event has run.
  MyHTML& MyHTMLWindow();
  bool MyHTMLWindowExists() const;

  // Shows page source in the web view window at the given place, with relative references
  // resolved against baseFolder.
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
  // What the last ShowMyHTML was asked, and how often it was asked.
  MyHTMLRequest lastMyHTML;
  int myHTMLShown = 0;

  // The bulk download of a web-served book into its content folder (returns when every
  // kind has been processed, the person cancelled, or the program is to quit), and the
  // removal of empty files from that folder.
  void CheckWebFiles();
  void DeleteZeroByteFiles();
  DownloadWindow& DownloadWindowWindow();
  bool DownloadWindowExists() const;
  // The settings the bulk download shares with its window.
  platform::FolderItem DownloadTargetFolder;
  QString DownloadBaseAddress;
  QString DownloadFileKind;
  bool DownloadInProgress = false;
  // Files that failed or were refused in the current bulk download, and whether the
  // person cancelled it.
  int DownloadFailures = 0;
  bool DownloadCancelled = false;
  // Book files the bulk download gave up on in this pass (their path below the content
  // folder, with the status of the failure): not fetched again while the program starts.
  QHash<QString, QString> GivenUp;
  // Listing addresses found damaged in this pass: each is read once and told once.
  QSet<QString> DamagedListings;
  // True while the reader window's open event runs; every fetch of a book file then ends
  // after StartupFetchMs.
  bool StartingUp = false;
  static int StartupFetchMs;

 private:
  Pages& pages_;
  QPointer<MyHTML> myHTML_;
  QPointer<SendMessage> sendMessage_;
  QPointer<DownloadWindow> download_;
};
