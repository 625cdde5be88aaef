#pragma once
// The reader window: its controls (made by the nine control groups), the running state
// of the book, and one component per subsystem whose methods act on the window.

#include <QMainWindow>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <memory>

#include "platform/FolderItem.h"
#include "window/PageAreaControls.h"
#include "window/ScratchTable.h"
#include "window/ToolbarControls.h"

class BookStartup;
class PageDisplay;
class HotspotLoader;
class LaunchOptions;
class TrackingStartup;
class MediaWindows;
class StudyAids;
class AuthoringMode;
class HotspotActions;
class InPageQuestions;
class InPageMedia;
class QuizLaunchers;
class TrackingSubmission;
class WebEdition;
class MenuHandlers;
class PagesComponents;

class Pages : public QMainWindow, public PageAreaControls, public ToolbarControls {
 public:
  explicit Pages(QWidget* parent = nullptr);
  ~Pages() override;

  // Construction: the design properties, then the nine control groups, in order.
  void Layout();
  void CreateControls();

  // Components (one per subsystem acting on the window).
  BookStartup& startup();
  PageDisplay& display();
  HotspotLoader& hotspots();
  LaunchOptions& launch();
  TrackingStartup& tracking();
  MediaWindows& media();
  StudyAids& study();
  AuthoringMode& authoring();
  HotspotActions& activation();
  InPageQuestions& questions();
  InPageMedia& inPageMedia();
  QuizLaunchers& quizzes();
  TrackingSubmission& submission();
  WebEdition& web();
  MenuHandlers& menus();
  PagesComponents& components() { return *components_; }

  // Window events.
  void Event_Open();
  void Event_Close();
  // Shown with a close request; false refuses to close.
  bool CancelClose();

  // The window's content area: window coordinates are measured from here.
  QWidget* content() const { return content_; }

  // ---- Running state of the book ----
  const int HideMP = -8000;
  int CurPage = 0;
  QString curPagename;
  platform::FolderItem LocalFile;
  int LeftOffset = 0;
  int TopOffset = 0;
  int PageOriginTop = 0;
  int OrgPageTop = 0;
  int PadPageWidth = 50;
  bool RunningIPSAnim = false;
  bool SliderControlFlag = false;
  // True while a change of the narration slider is the reader's seek.
  bool SliderControlFlag1 = false;
  bool BulkPages = false;
  bool SecuredBulkPages = false;
  platform::FolderItem BulkPageFile;
  bool BadPageFileFlag = false;
  bool BulkDAT = false;
  platform::FolderItem BulkDATFile;
  bool FirstPageLoaded = false;
  int MinPagesWidth = 0;
  QStringList StampArray;
  bool conf_VLR_AutoLoadIPV = false;
  bool conf_VLR_AutoLoadIPW = false;
  int FMPages = 0;
  int LastPage = 0;
  int LastContentPage = 0;
  int Chap1_Offset = 1;
  int DeductCoverFromLastPage = 0;
  int OrientationPageStart = 0;
  bool ShowTestButton = false;
  int txtAnswerCount = 19;
  bool InitialResizeDone = false;
  bool LoadComplete = false;
  bool QuickExitFlag = false;
  bool ShowingSendMessage = false;
  bool NotesOpen = false;
  bool PlaySoundOpen = false;
  QString HTTPTransferStatus;
  QString ServerResponse;
  QString WebFile;
  QString curHTMLCode;
  platform::FolderItem CurDownLoadFile;
  platform::FolderItem OldDownloadFile;
  bool StopWebDownload = false;
  bool SWFNotFound = false;
  int LastQCHeight = 0;
  QString CurStampFile;
  int CoverWidth = 0;
  int CoverHeight = 0;
  QString AmbrelSubmitFolder;
  QString AmbrelDataFolder;
  QPixmap picToView;

  // Page display and hotspots
  // Re-entry guards of page loading and the scroll handlers.
  bool LoadWaitFlag = false;
  bool VscrollManualFlag = false;
  bool ScrollingBusyFlag = false;
  // The available screen width the last screen check saw; 0 before the first.
  int LastScreenResHorizontal = 0;
  // Target of the automatic page advance, the page the go-back button returns to, a page
  // handed over by a caller that moved CurPage before a page-field jump, the bookmark.
  int AutoPage = 0;
  int JumpBackPage = 0;
  int OldPageNum = 0;
  int BookMarkPage = 0;
  // The instructor's syllabus link (Web Links menu item 1).
  QString Syllabus;
  // The book's own packed page file, to which zooming out returns.
  platform::FolderItem BookPageStore;

  // The shared scratch table and the title list.
  ScratchTable lbDat;
  ScratchTable lbTitles;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QWidget* content_ = nullptr;
  std::unique_ptr<PagesComponents> components_;
  bool closed_ = false;
};

// The one reader window (made on first use: construction runs Layout, CreateControls and
// the open event).
Pages& PagesWindow();
bool PagesWindowExists();
void ReleasePagesWindow();
