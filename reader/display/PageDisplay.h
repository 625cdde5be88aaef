#pragma once
// Page display and navigation: loading, drawing, zooming and turning pages, fitting the
// window to the screen, the navigation toolbar, and the reader window's own events.

#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

#include "display/PageCache.h"
#include "platform/FolderItem.h"

class Pages;
class QPainter;
class QObject;

class PageDisplay {
 public:
  explicit PageDisplay(Pages& pages);
  ~PageDisplay();
  PageDisplay(const PageDisplay&) = delete;
  PageDisplay& operator=(const PageDisplay&) = delete;

  // Start-up: the title list, the interface pictures, fitting the display.
  void LoadTitles();
  void LoadGraphics();
  void LoadProcessButton();
  void ResizeDisplayToFit();
  void ShowScrollBars();
  void PositionNavToolBar();
  void ShowNav(bool show);
  void SetButtonFontSize();
  void EnableNav(bool enabled);
  // Checks the available screen width; false once the program must end (the message has
  // been shown and the quit asked for).
  bool CheckScreenRes();

  // Showing and turning pages.
  void LoadPage();
  void GoToPage();
  void GoToNextPage();
  void GoToPrevPage();
  void GoOpenToPage();
  void ZoomPage();
  // Draws the page's stamp pictures onto the page canvas.
  void ShowStamps(QPainter& g);

  // The reader window's events. The close request's true refuses the close.
  bool Event_CancelClose();
  void Event_Activate() {}
  void Event_Minimize();
  void Event_Maximize();
  void Event_Restore();
  void Event_Moved();
  void Event_Resizing();
  void Event_Resized();
  bool Event_MouseDown(int x, int y);
  void Event_MouseUp(int, int) {}
  bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
  void Event_Paint() {}
  bool Event_KeyDown(const QString&) { return true; }

  // Handlers of the page panel, the page canvas, the navigation controls, the scroll bars
  // and the page timers. A MouseDown that returns true claims the press (the release then
  // reaches MouseUp); a wheel handler that returns false leaves the wheel to the window.
  bool ppMenu_MouseWheel(int x, int y, int deltaX, int deltaY);
  void Page_Paint(QPainter& g);
  bool Page_MouseWheel(int x, int y, int deltaX, int deltaY);
  void Menu_Action();
  void OpenButton_Action();
  bool btnGoToPageText_MouseDown(int x, int y);
  void btnGoToPageText_MouseUp(int x, int y);
  bool efPage_MouseDown(int x, int y);
  bool efPage_KeyDown(const QString& key);
  bool efPage_MouseWheel(int x, int y, int deltaX, int deltaY);
  bool btnGoToPage_MouseDown(int x, int y);
  bool btnPrev_MouseDown(int x, int y);
  bool btnNext_MouseDown(int x, int y);
  bool btnGoBack_MouseDown(int x, int y);
  bool btnZoom_MouseDown(int x, int y);
  void btnZoom_MouseUp(int x, int y);
  void hScroll_ValueChanged();
  void vScroll_ValueChanged();
  void tmrAutoAdvance_Action();
  void tmrMacRefresh_Action();
  void tmrRefreshPages_Action();

  // The book folder, and whether the book is read from it (rather than served from the web).
  platform::FolderItem BookFolder() const;
  bool IsLocalBook() const;
  // The page picture's file name: "page" + number + "." + extension ("pag" by default).
  QString PageFileName(int page) const;
  // The double-size store the zoom opens, and whether the zoom can be used at all.
  platform::FolderItem ZoomStoreFile() const;
  bool ZoomAvailable() const;

  // The reader window's content size (the window without its menu bar).
  int WindowWidth() const;
  int WindowHeight() const;
  void SetWindowSize(int width, int height);
  // Whether the page frame lies around the page canvas, and putting it there.
  bool PageFramed() const;
  void FrameThePage();
  // Cuts the window's height to the available screen and moves it inside, where the
  // fitting has left it taller than the screen.
  void KeepWindowOnScreen();
  // The same across: a window wider than the available screen is cut to it (the page's
  // scroll bars show the rest), and one that reaches past a side is moved inside.
  void KeepWindowWithinScreenWidth();

  // The cover picture drawn behind every control of the window, decoded when it is first
  // asked for (the first paint of the window).
  const QPixmap& WindowBackdrop() const;
  // How many page pictures a turn had to decode (the bench and tests watch it).
  int DecodeCount() const { return cache_.DecodeCount(); }
  // The decoded pages, and whether the pages beside the one shown are read ahead.
  display::PageCache& Cache() { return cache_; }
  void SetReadAhead(bool on);
  // Where a page's picture comes from, as the book keeps its pages now.
  display::PageSource SourceOfPage(int page) const;

 private:
  class WindowEvents;
  friend class WindowEvents;

  // The page picture of CurPage from wherever the book keeps it; null when there is none.
  QPixmap ObtainPagePicture();
  QPixmap PictureOf(const platform::FolderItem& file);
  // Decodes the next and the previous page on the worker, once the page shown has painted.
  void ReadAheadAroundPage();
  // A stamp picture, decoded once while its file is unchanged.
  QImage StampPicture(const QString& path, bool png);
  // One interface picture: read from the book folder, fetched first for a web-served book
  // when it must always be read. Null when nothing was read.
  QPixmap ReadInterfacePicture(const QString& name, bool always);
  // The same picture's file as it was read, undecoded; none when it was not read.
  std::optional<QByteArray> ReadInterfacePictureFile(const QString& name, bool always);
  // Ends the program after a failed screen check.
  void ScreenCheckFails(const QString& text, const QString& caption);
  void Maximize();
  void StopOrHideInPageMedia();
  void RefreshOutlinesInAuthoring();
  void SaveHotListInAuthoring();

  Pages& pages_;
  std::unique_ptr<WindowEvents> events_;
  bool pageFetchReported_ = false;  // the page's download failed and said so
  // The cover: its file until the first paint decodes it into the backdrop.
  mutable QByteArray backdropFile_;
  mutable QPixmap backdrop_;
  // The decoded page pictures within a byte budget, and the worker that reads ahead.
  display::PageCache cache_;
  bool readAhead_ = true;
  QTimer readAheadSoon_;
  struct Stamp {
    display::FileState state;
    QImage picture;
  };
  QHash<QString, Stamp> stamps_;
  // Bank fetches that failed in this session are not tried again.
  QSet<QString> failedFetches_;
  // The window's width before the zoom widened it, given back when zooming out.
  int widthBeforeZoom_ = 0;
  // The search field's design width, which the toolbar layout starts from each time.
  int searchWidth_ = 0;
  bool inResized_ = false;
  // A window manager answers the completed resize's own size change later; that answer
  // is not a new resize to complete.
  QDeadlineTimer ownResize_;
  QTimer resizeDone_;
};
