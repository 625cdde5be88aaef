#include "WebEdition.h"

#include <QDir>

#include "app/App.h"
#include "media/MediaWindows.h"
#include "platform/FolderRights.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/Wait.h"
#include "web/DownloadWindow.h"
#include "web/FileFetch.h"
#include "web/MyHTML.h"
#include "web/SendMessage.h"
#include "window/Pages.h"
#include "window/Timer.h"

int WebEdition::StartupFetchMs = 10000;

WebEdition::WebEdition(Pages& pages) : pages_(pages) {}

WebEdition::~WebEdition() {
  // The windows belong to this reader window; none outlives it.
  for (QWidget* w : {static_cast<QWidget*>(myHTML_.data()), static_cast<QWidget*>(sendMessage_.data()),
                     static_cast<QWidget*>(download_.data())})
    delete w;
}

// A closed window may wait a moment for its deletion: it counts as gone.
bool WebEdition::SendMessageWindowExists() const { return sendMessage_ && !sendMessage_->Closed(); }
bool WebEdition::MyHTMLWindowExists() const { return myHTML_ && !myHTML_->Closed(); }
bool WebEdition::DownloadWindowExists() const { return download_ && !download_->Ended(); }

// ---- The HTTP status convention ----

void WebEdition::HTTPSocket1_Error(int code) {
  pages_.HTTPTransferStatus = QStringLiteral("Socket Error: ") + QString::number(code);
}

void WebEdition::HTTPSocket1_DownloadComplete(const QString&, int httpStatus, const HTTPSocket::Headers&,
                                              const platform::FolderItem&) {
  if (httpStatus == 200)
    pages_.HTTPTransferStatus = QStringLiteral("OK");
  else if (httpStatus == 404)
    pages_.HTTPTransferStatus = QStringLiteral("404");
  else if (httpStatus == 403)
    pages_.HTTPTransferStatus = QStringLiteral("Path error");
}

void WebEdition::HTTPSocket1_PageReceived(const QString&, int, const HTTPSocket::Headers&, const QString& content) {
  pages_.ServerResponse = content;
}

void WebEdition::QueryTimer_Action() {
  pages_.ServerResponse = QStringLiteral("No reply");
  pages_.QueryTimer->SetMode(0);
}

web::Outcome WebEdition::QueryASPScript(const QString& address, QObject* owner, const bool* cancel) {
  pages_.ServerResponse.clear();
  web::FetchLimits limits;
  // The query timer's period is the time-out: a deadline for the whole reply, so that a
  // service that trickles its answer gets "Error" on time too.
  limits.timeoutMs = pages_.QueryTimer->Period();
  limits.deadlineMs = pages_.QueryTimer->Period();
  limits.maxBytes = qint64(1) << 20;
  limits.owner = owner;
  pages_.QueryTimer->SetMode(0);
  const web::TextReply reply =
      web::PostForm(pages_.HTTPSocket1->manager(), QUrl(address),
                    {{QStringLiteral("Instructor_EMail"), QStringLiteral("pnnkgxu")}}, limits, cancel);
  if (reply.replied)
    HTTPSocket1_PageReceived(address, reply.result.httpStatus, {}, reply.body);
  else if (reply.result.outcome == web::Outcome::Timeout)
    QueryTimer_Action();
  else if (reply.result.outcome == web::Outcome::SocketError)
    HTTPSocket1_Error(reply.result.socketError);
  pages_.ServerResponse = pages_.ServerResponse.contains(QLatin1String("Ambrel Server Response: OK"), Qt::CaseInsensitive)
                              ? QStringLiteral("OK")
                              : QStringLiteral("Error");
  return reply.result.outcome;
}

// ---- The message window ----

SendMessage& WebEdition::SendMessageWindow() {
  if (!SendMessageWindowExists()) {
    sendMessage_ = new SendMessage(pages_);
    sendMessage_->Event_Open();
    sendMessage_->show();
  }
  return *sendMessage_;
}

bool WebEdition::btnPipit_MouseDown(int, int) {
  pages_.media().StopSoundVideo();
  if (!settings().AllowStudentMessages) return false;
  if (!pages_.ShowingSendMessage) {
    pages_.ShowingSendMessage = true;
    SendMessage& w = SendMessageWindow();
    w.show();
    w.raise();
    w.activateWindow();
  } else {
    pages_.ShowingSendMessage = false;
    CloseSendMessageWindow();
  }
  return false;
}

void WebEdition::CloseSendMessageWindow() {
  if (SendMessageWindowExists()) {
    sendMessage_->close();
  }
  pages_.ShowingSendMessage = false;
}

// ---- The web view window ----

MyHTML& WebEdition::MyHTMLWindow() {
  if (!MyHTMLWindowExists()) {
    myHTML_ = new MyHTML(pages_);
    myHTML_->Event_Open();
  }
  return *myHTML_;
}

void WebEdition::ShowMyHTML(const MyHTMLRequest& request) {
  lastMyHTML = request;
  ++myHTMLShown;
  MyHTML& w = MyHTMLWindow();
  // Closed while its open event waited for a handed-over page: nothing more is shown.
  if (w.Closed()) return;
  w.setGeometry(request.Left, request.Top, request.Width, request.Height);
  w.myHTMLView->widget()->setGeometry(0, 0, request.Width, request.Height);
  if (!request.Title.isEmpty()) w.setWindowTitle(request.Title);
  // Book pages may carry script of their own.
  w.LoadPage(request.source, request.baseFolder, true);
  w.show();
  w.raise();
}

// ---- The bulk download ----

DownloadWindow& WebEdition::DownloadWindowWindow() {
  if (!DownloadWindowExists()) {
    download_ = new DownloadWindow(pages_);
    download_->Event_Open();
  }
  return *download_;
}

void WebEdition::CheckWebFiles() {
  Settings& s = settings();
  const std::optional<platform::FolderItem> named = platform::SafeChild(s.ProgramFolder, s.BookFileName);
  const platform::FolderItem content = named ? *named : s.ProgramFolder.Child(s.BookFileName);
  const QString native = QDir::toNativeSeparators(content.AbsolutePath());
  auto quit = [&](const QString& caption, const QString& text) {
    pages_.hide();
    platform::host().MsgBox(text + QLatin1Char('\n') + QStringLiteral("Cannot continue."), platform::Icon::Stop,
                            platform::Buttons::Ok, caption);
    pages_.QuickExitFlag = true;
    platform::host().Quit();
  };
  if (s.PageLoc.isEmpty() || s.PageLoc.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0) {
    if (content.Exists()) return;
    quit(QStringLiteral("Missing folder"), QStringLiteral("Could not find folder ") + native);
    return;
  }
  // A folder that does not exist yet is asked through the folder it will go in.
  if (!named || !platform::folderRights().CanWrite(content)) {
    quit(QStringLiteral("Insufficient Write rights"), QStringLiteral("Do not have Write rights to folder ") + native);
    return;
  }
  if (!content.Exists() && !content.CreateAsFolder()) {
    quit(QStringLiteral("Insufficient Write rights"), QStringLiteral("Do not have Write rights to folder ") + native);
    return;
  }
  const platform::FolderItem done = content.Child(QStringLiteral("done.dat"));
  if (done.Exists()) return;

  DownloadTargetFolder = content;
  DownloadBaseAddress = s.PageLoc;
  DownloadFailures = 0;
  DownloadCancelled = false;
  GivenUp.clear();
  DamagedListings.clear();
  for (const char* kind : {"png", "dat", "qiz", "qz2", "ipv", "ips", "jpg", "htm"}) {
    DownloadFileKind = QString::fromLatin1(kind);
    DownloadInProgress = true;
    DownloadWindow& w = DownloadWindowWindow();
    w.show();
    // The window's own waits (listing, files) run inside this one; its last step or its
    // close clears DownloadInProgress. Every file has a deadline, so this wait ends.
    platform::Wait wait(&pages_);
    wait.SetCondition([this] { return !DownloadInProgress || settings().ShuttingDown; });
    if (wait.Run() == platform::WaitEnd::OwnerGone || settings().ShuttingDown) return;
    if (DownloadCancelled) return;
  }
  // Only a pass in which every file arrived marks the cache complete; otherwise the next
  // start fetches what is missing.
  if (DownloadFailures == 0) done.WriteAllAtomic(QByteArrayLiteral("download complete\n"));
}

void WebEdition::DeleteZeroByteFiles() {
  const Settings& s = settings();
  const std::optional<platform::FolderItem> content = platform::SafeChild(s.ProgramFolder, s.BookFileName);
  if (!content) return;
  QList<platform::FolderItem> empty;
  for (const platform::FolderItem& item : content->Items())
    if (!item.IsFolder() && item.Length() < 1 && platform::folderRights().CanWrite(item)) empty << item;
  for (const platform::FolderItem& item : empty) item.Delete();
}
