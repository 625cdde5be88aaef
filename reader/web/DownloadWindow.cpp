#include "DownloadWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/Wait.h"
#include "web/FileFetch.h"
#include "web/HTTPSocket.h"
#include "web/Listing.h"
#include "web/WebEdition.h"
#include "window/ControlDesign.h"
#include "window/Pages.h"

int DownloadWindow::TransferTimeoutMs = 30000;
int DownloadWindow::FileDeadlineMs = 300000;
qint64 DownloadWindow::ListingMaxBytes = qint64(8) << 20;

DownloadWindow::DownloadWindow(Pages& pages) : QWidget(nullptr, Qt::Window), pages_(pages) {
  // No WA_DeleteOnClose: a close during a transfer ends its wait, and the window is
  // deleted once the wait has returned (closeEvent).
  // Closing this window never ends the program, even before the reader window shows.
  setAttribute(Qt::WA_QuitOnClose, false);
  Layout();
  CreateControls();
}

DownloadWindow::~DownloadWindow() { stop_ = true; }

void DownloadWindow::Layout() {
  setWindowTitle(QStringLiteral("HTTP Download"));
  setFixedSize(488, 131 + 30);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
}

void DownloadWindow::CreateControls() {
  QFont font(QStringLiteral("Arial"));
  design::SetDesignFontSize(font, 10);
  HTTPSocket2 = new HTTPSocket(this);
  AddressField = new QLineEdit(this);
  AddressField->setGeometry(81, 14, 398, 21);
  AddressField->setFont(font);
  StaticText2 = new QLabel(QStringLiteral("Address:"), this);
  StaticText2->setGeometry(15, 16, 54, 20);
  StaticText2->setFont(font);
  TypesField = new QLineEdit(QStringLiteral("png"), this);
  TypesField->setGeometry(153, 46, 150, 19);
  TypesField->setFont(font);
  StaticText3 = new QLabel(QStringLiteral("File Types to Download:"), this);
  StaticText3->setGeometry(15, 47, 131, 18);
  StaticText3->setFont(font);
  HTTPSocket1 = new HTTPSocket(this);
  IndividualBar = new QProgressBar(this);
  IndividualBar->setGeometry(154, 80, 147, 12);
  IndividualBar->setTextVisible(false);
  IndividualBar->setVisible(false);
  TotalBar = new QProgressBar(this);
  TotalBar->setGeometry(155, 99, 147, 12);
  TotalBar->setTextVisible(false);
  TotalBar->setVisible(false);
  stProgress = new QLabel(this);
  stProgress->setGeometry(15, 120, 360, 20);
  stProgress->setFont(font);
  pbCancel = new QPushButton(QStringLiteral("Cancel"), this);
  pbCancel->setGeometry(398, 126, 80, 24);
  QObject::connect(pbCancel, &QPushButton::clicked, this, [this] { Cancel(); });
}

void DownloadWindow::Event_Open() {
  WebEdition& web = pages_.web();
  AddressField->setText(web.DownloadBaseAddress);
  TypesField->setText(web.DownloadFileKind);
  RunNumber = 0;
  DownloadAddressList.clear();
  DownloadFolderList.clear();
  DownloadAddressFolderList.clear();
  if (!AddressField->text().endsWith(QLatin1Char('/'))) AddressField->setText(AddressField->text() + QLatin1Char('/'));
  WorkingAddressList = AddressField->text();
  IndividualBar->setRange(0, 0);
  TotalBar->setRange(0, 0);
  IndividualBar->setVisible(true);
  TotalBar->setVisible(true);
  stProgress->setText(QStringLiteral("Reading the list of files..."));
  // The listing is read once the window shows.
  QTimer::singleShot(0, this, [this] {
    QString page;
    const ListingRead read = ReadListing(WorkingAddressList, &page);
    if (read == ListingRead::Gone) return;
    // No listing: nothing of this kind arrives, and the pass is not complete.
    if (read == ListingRead::Failed) {
      endPass();
      return;
    }
    ParseANDDownload(page);
  });
}

DownloadWindow::ListingRead DownloadWindow::ReadListing(const QString& address, QString* page) {
  WebEdition& web = pages_.web();
  // A listing found damaged earlier in this pass is not read again; it stays a failure.
  if (web.DamagedListings.contains(address)) {
    ++web.DownloadFailures;
    return ListingRead::Failed;
  }
  web::FetchLimits limits;
  limits.timeoutMs = TransferTimeoutMs;
  limits.deadlineMs = FileDeadlineMs;
  limits.maxBytes = ListingMaxBytes;
  limits.owner = this;
  QPointer<DownloadWindow> self(this);
  const web::TextReply reply = web::FetchText(HTTPSocket1->manager(), QUrl(address), limits, &stop_);
  if (!self || ended_) return ListingRead::Gone;
  if (reply.result.Ok()) {
    *page = reply.body;
    return ListingRead::Read;
  }
  if (stop_) return ListingRead::Failed;
  ++web.DownloadFailures;
  if (reply.result.outcome == web::Outcome::TooLarge) {
    web.DamagedListings.insert(address);
    platform::host().MsgBox(QStringLiteral("The file ") + address +
                            QStringLiteral(" is damaged or could not be read, so it was not used."));
    if (!self || ended_) return ListingRead::Gone;
  }
  return ListingRead::Failed;
}

void DownloadWindow::ParseANDDownload(const QString& page) {
  WebEdition& web = pages_.web();
  FilterTypes.clear();
  if (!TypesField->text().isEmpty()) FilterTypes = TypesField->text().split(QLatin1Char(';'));
  const web::Listing top = web::ParseListing(page, AddressField->text(), FilterTypes);
  for (const QString& a : top.files) {
    DownloadAddressList << a;
    DownloadAddressFolderList << 0;
  }
  // The sub-folders' listings, folders inside them too, down to MaxFolderDepth: the files
  // of each go into the same-named folder of the content folder.
  struct Folder {
    QString path;     // below the content folder, "/" between names
    QString address;  // its listing
    int depth;
  };
  auto listingOf = [](const QString& parent, const QString& name) {
    return parent + QString::fromUtf8(QUrl::toPercentEncoding(name)) + QLatin1Char('/');
  };
  QList<Folder> pending;
  for (const QString& folder : top.folders) pending << Folder{folder, listingOf(AddressField->text(), folder), 1};
  while (!pending.isEmpty() && !stop_) {
    const Folder folder = pending.takeFirst();
    // Too deep, or a name the content folder refuses: its files never come.
    if (folder.depth > MaxFolderDepth || !platform::SafeSubPath(web.DownloadTargetFolder, folder.path)) {
      ++web.DownloadFailures;
      continue;
    }
    QString text;
    const ListingRead read = ReadListing(folder.address, &text);
    if (read == ListingRead::Gone) return;
    if (read == ListingRead::Failed) continue;
    DownloadFolderList << folder.path;
    const int number = int(DownloadFolderList.size());
    const web::Listing listing = web::ParseListing(text, folder.address, FilterTypes);
    for (const QString& a : listing.files) {
      DownloadAddressList << a;
      DownloadAddressFolderList << number;
    }
    for (const QString& sub : listing.folders)
      pending << Folder{folder.path + QLatin1Char('/') + sub, listingOf(folder.address, sub), folder.depth + 1};
  }
  TotalBar->setRange(0, int(DownloadAddressList.size()));
  TotalBar->setValue(0);
  RunNumber = 0;
  StartDownloads();
}

void DownloadWindow::showProgress(qint64 fileBytes) {
  stProgress->setText(QStringLiteral("File %1 of %2, %3 bytes")
                          .arg(RunNumber)
                          .arg(TotalBar->maximum())
                          .arg(bytes_ + fileBytes));
}

void DownloadWindow::StartDownloads() {
  WebEdition& web = pages_.web();
  while (!ended_) {
    if (stop_ || DownloadAddressList.isEmpty()) {
      endPass();
      return;
    }
    IsDownloading = true;
    const QString address = DownloadAddressList.takeFirst();
    const int folderNumber = DownloadAddressFolderList.takeFirst();
    ++RunNumber;
    IndividualBar->setRange(0, 0);
    TotalBar->setValue(RunNumber - 1);
    showProgress(0);

    // Names from the server never lead outside the content folder.
    platform::FolderItem folder = web.DownloadTargetFolder;
    const QString folderPath = folderNumber > 0 ? DownloadFolderList.value(folderNumber - 1) : QString();
    bool usable = true;
    if (folderNumber > 0) {
      const auto sub = platform::SafeSubPath(folder, folderPath);
      usable = sub.has_value();
      if (sub) {
        folder = *sub;
        if (!folder.Exists()) usable = QDir().mkpath(folder.Path());
      }
    }
    const QString name = web::CacheName(address);
    const auto target = usable ? platform::SafeChild(folder, name) : std::nullopt;
    if (!target) {
      ++web.DownloadFailures;
      IsDownloading = false;
      continue;
    }
    // Files already in the cache are not fetched again.
    if (target->Exists()) {
      IsDownloading = false;
      continue;
    }
    web::FetchLimits limits;
    limits.timeoutMs = TransferTimeoutMs;
    // A file that trickles longer than this is a failed file.
    limits.deadlineMs = FileDeadlineMs;
    limits.owner = this;
    limits.onProgress = [this](qint64 got, qint64 total) {
      if (total > 0) {
        IndividualBar->setRange(0, 1000);
        IndividualBar->setValue(int(got * 1000 / total));
      }
      showProgress(got);
    };
    QPointer<DownloadWindow> self(this);
    const web::FetchResult r =
        web::FetchFile(HTTPSocket2->manager(), QUrl(address), target->Path(), limits, &stop_);
    if (!self || ended_) return;
    IsDownloading = false;
    if (r.Ok()) {
      ++done_;
      bytes_ += target->Length();
    } else if (!r.Abandoned()) {
      ++web.DownloadFailures;
      // Given up for this start: start-up does not wait for it again.
      web.GivenUp.insert(folderPath.isEmpty() ? name : folderPath + QLatin1Char('/') + name, web::StatusText(r));
    }
    TotalBar->setValue(RunNumber);
    showProgress(0);
    // Let the window draw and answer Cancel before the next file.
    QTimer::singleShot(0, this, [this] { StartDownloads(); });
    return;
  }
}

void DownloadWindow::Cancel() {
  // The same end as the window's close: the pass ends at once, what arrived stays.
  close();
}

void DownloadWindow::endPass() {
  if (ended_) return;
  ended_ = true;
  IndividualBar->setVisible(false);
  TotalBar->setVisible(false);
  pages_.web().DownloadInProgress = false;
  close();
}

void DownloadWindow::closeEvent(QCloseEvent* e) {
  // Closing the window before its last step cancels the pass.
  if (!ended_) {
    stop_ = true;
    pages_.web().DownloadCancelled = true;
    ended_ = true;
    pages_.web().DownloadInProgress = false;
  }
  e->accept();
  QWidget::closeEvent(e);
  // A transfer waiting now ends (its request is aborted, its partial file dropped); the
  // window goes once that wait has returned.
  platform::DeleteAfterWaits(this);
}
