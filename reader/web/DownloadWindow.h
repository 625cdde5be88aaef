#pragma once
// The download window of a web-served book ("HTTP Download"): reads the listing page of
// the book's web location, fetches the files of the kinds asked for one after another
// into the content folder (and the files of its sub-folders, to MaxFolderDepth, into
// same-named sub-folders),
// and shows the file in hand, the whole list, the file count and the bytes. Cancel (or
// closing the window) ends the pass; the files that arrived stay usable.

#include <QStringList>
#include <QVector>
#include <QWidget>

#include "platform/FolderItem.h"

class Pages;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class HTTPSocket;

class DownloadWindow : public QWidget {
 public:
  explicit DownloadWindow(Pages& pages);
  ~DownloadWindow() override;

  void Layout();
  void CreateControls();

  // Controls.
  HTTPSocket* HTTPSocket1 = nullptr;  // the listing
  HTTPSocket* HTTPSocket2 = nullptr;  // the files
  QLineEdit* AddressField = nullptr;
  QLabel* StaticText2 = nullptr;
  QLineEdit* TypesField = nullptr;
  QLabel* StaticText3 = nullptr;
  QProgressBar* IndividualBar = nullptr;
  QProgressBar* TotalBar = nullptr;
  QLabel* stProgress = nullptr;
  QPushButton* pbCancel = nullptr;

  // Properties.
  QStringList DownloadAddressList;
  QVector<int> DownloadAddressFolderList;
  QStringList DownloadFolderList;
  QStringList FilterTypes;
  bool IsDownloading = false;
  int RunNumber = 0;
  QString WorkingAddressList;

  // How long a listing or a file may go without data, and how long one may take in all.
  static int TransferTimeoutMs;
  static int FileDeadlineMs;
  // A listing larger than this is damaged; folders deeper below the content folder than
  // this are not followed (each counts as a failed file).
  static qint64 ListingMaxBytes;
  static constexpr int MaxFolderDepth = 8;

  // Fills the fields and reads the listing; the downloads follow on the event loop.
  void Event_Open();
  void ParseANDDownload(const QString& page);
  // Reads one listing page. Failed counts a failed file; a listing over ListingMaxBytes is
  // also told once and not read again in this pass. Gone: the window closed meanwhile.
  enum class ListingRead { Read, Failed, Gone };
  ListingRead ReadListing(const QString& address, QString* page);
  // One download step: the next file of the list, or the end of the pass.
  void StartDownloads();
  // Ends the pass: what arrived stays, the rest is left for later.
  void Cancel();

  // The pass has ended; the window is on its way out.
  bool Ended() const { return ended_; }
  int filesDone() const { return done_; }
  qint64 bytesDone() const { return bytes_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void endPass();
  void showProgress(qint64 fileBytes);
  Pages& pages_;
  bool stop_ = false;
  bool ended_ = false;
  int done_ = 0;
  qint64 bytes_ = 0;
};
