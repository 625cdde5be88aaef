/*
 * Runs the reader window: it lays out the controls, shows the current page and answers navigation,
 * scrolling, zooming and window events. To go to a page, a handler sets CurPage and calls
 * LoadPage, which gets the picture from a packed store, a page file or a download, puts it on the
 * page canvas, loads the hot spots and then has the neighbouring pages read ahead. Geometry and
 * status live in the shared Pages and Settings objects, so the order of calls matters:
 * LoadGraphics records the cover size that page loading relies on, and the layout routines reuse
 * offsets left by earlier ones. Flags such as LoadWaitFlag, ScrollingBusyFlag, VscrollManualFlag
 * and inResized_ stop handlers from reacting to changes the code makes itself.
 */
#include "PageDisplay.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "app/App.h"
#include "app/KeyFilters.h"
#include "authoring/AuthoringMode.h"
#include "authoring/HotList.h"
#include "hotspots/HotSpotRecord.h"
#include "hotspots/HotspotLoader.h"
#include "media/MediaWindows.h"
#include "menus/MyMenuBar.h"
#include "platform/DamagedFiles.h"
#include "platform/FileCeilings.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/TextEncodings.h"
#include "web/FileFetch.h"
#include "display/NavToolbarLayout.h"
#include "display/PackedPageStore.h"
#include "display/PageLabels.h"
#include "media/InPageMedia.h"
#include "study/StudyAids.h"
#include "window/ControlDesign.h"
#include "window/Pages.h"
#include "menus/KeyboardPolling.h"
#include "tracking/ActivityStatements.h"

namespace {

// A control's own Visible flag, whatever its window shows.
bool Vis(const QWidget* w) { return w && !w->isHidden(); }

// Both setters raise a negative size to 0, because callers pass differences: a 15-pixel picture
// with crops of 10 and 10 would ask for -5.
void SetWidth(QWidget* w, int width) { w->resize(std::max(0, width), w->height()); }
void SetHeight(QWidget* w, int height) { w->resize(w->width(), std::max(0, height)); }

// The widest the reader window may become, and scroll-bar units per wheel step.
constexpr int kMaxWindowWidth = 4800;
constexpr int kWheelStep = 100;

}  // namespace

// The reader window's own events, taken from Qt's: state changes for minimise, maximise
// and restore, a resize that has settled for the completed resize, what reaches the window
// unclaimed (presses, wheel, keys), and the cover picture painted behind the controls.
class PageDisplay::WindowEvents : public QObject {
 public:
  explicit WindowEvents(PageDisplay& d) : d_(d) {}

  // Returning true ends an event's delivery. That happens for wheel events and for keys that
  // Event_KeyDown claims; everything else is observed here and passed on to Qt's normal handling.
  bool eventFilter(QObject* watched, QEvent* e) override {
    Pages& p = d_.pages_;
    if (watched == p.content()) {
      // The filter runs before the content widget's own painting, and returning false lets that go
      // on, so the picture ends up underneath. Calling WindowBackdrop in the test also decodes a
      // pending cover, which is why backdrop_ can be drawn directly afterwards.
      if (e->type() == QEvent::Paint && !d_.WindowBackdrop().isNull()) {
        QPainter g(p.content());
        g.drawPixmap(0, 0, d_.backdrop_);
      }
      return false;
    }
    if (watched != &p) return false;
    // Until the open event has laid the window out, its events are the layout's own.
    if (!p.InitialResizeDone) return false;
    switch (e->type()) {
      case QEvent::WindowStateChange: {
        // Old and new states are compared so that a handler runs on the transition only. Minimised
        // to normal runs Event_Restore; minimised-and-maximised back to maximised matches none of
        // the three branches, since the maximised bit was set all along.
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(e)->oldState();
        const Qt::WindowStates now = p.windowState();
        if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
          d_.Event_Minimize();
        else if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized))
          d_.Event_Maximize();
        else if ((before & (Qt::WindowMinimized | Qt::WindowMaximized)) &&
                 !(now & (Qt::WindowMinimized | Qt::WindowMaximized)))
          d_.Event_Restore();
        return false;
      }
      case QEvent::Resize:
        // The completed resize changes the window itself; those changes are its own.
        if (d_.inResized_ || !d_.ownResize_.hasExpired()) return false;
        // Spontaneous events come from the window system, for example from dragging the frame;
        // sizes set by the program do not hide the scroll bars.
        if (e->spontaneous()) d_.Event_Resizing();
        // Starting a running timer restarts it, so a long drag gives one Event_Resized, 150 ms
        // after the last size change.
        d_.resizeDone_.start();
        return false;
      case QEvent::Move:
        d_.Event_Moved();
        return false;
      case QEvent::WindowActivate:
        d_.Event_Activate();
        return false;
      case QEvent::MouseButtonPress: {
        // The handler is given content coordinates, which differ from the window's own by the
        // height of the menu bar; going through the global position does the conversion.
        const QPoint at = p.content()->mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        d_.Event_MouseDown(at.x(), at.y());
        return false;
      }
      case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(e);
        const QPoint at = w->position().toPoint();
        const QPoint steps = wheel_.Take(w);
        d_.Event_MouseWheel(at.x(), at.y(), steps.x(), steps.y());
        return true;
      }
      // The handler's answer decides whether Qt still delivers the key: true means it has been
      // used.
      case QEvent::KeyPress:
        return d_.Event_KeyDown(KeyText(static_cast<QKeyEvent*>(e)));
      default:
        return false;
    }
  }

 private:
  PageDisplay& d_;
  WheelSteps wheel_;
};

// Installs the filter on the window and, if it already exists, on the content widget. A content
// widget set later would not be watched, and the cover would not be painted behind the controls.
PageDisplay::PageDisplay(Pages& pages) : pages_(pages), events_(std::make_unique<WindowEvents>(*this)) {
  pages_.installEventFilter(events_.get());
  if (pages_.content()) pages_.content()->installEventFilter(events_.get());
  // A resize counts as completed once the window has kept its size this long.
  resizeDone_.setSingleShot(true);
  resizeDone_.setInterval(150);
  // The lambdas hold this without a context object. That works because the timers are members and
  // end together with the object they call.
  QObject::connect(&resizeDone_, &QTimer::timeout, [this] { Event_Resized(); });
  // Read-ahead starts when the event loop has shown the page just loaded.
  readAheadSoon_.setSingleShot(true);
  readAheadSoon_.setInterval(0);
  QObject::connect(&readAheadSoon_, &QTimer::timeout, [this] { ReadAheadAroundPage(); });
}

// The filters are removed through pages_, so the Pages object has to outlive this one. The timers
// are stopped first so that no late timeout starts a page load during teardown.
PageDisplay::~PageDisplay() {
  resizeDone_.stop();
  readAheadSoon_.stop();
  pages_.removeEventFilter(events_.get());
  if (pages_.content()) pages_.content()->removeEventFilter(events_.get());
}

// ---- Shared helpers ----

platform::FolderItem PageDisplay::BookFolder() const {
  return settings().ProgramFolder.Child(settings().BookFileName);
}

// Any PageLoc other than "Local", in whatever case, makes the book web-served; PageLoc is then the
// location handed to DownloadWebFile.
bool PageDisplay::IsLocalBook() const {
  return settings().PageLoc.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0;
}

QString PageDisplay::PageFileName(int page) const {
  const QString ext = settings().PageFileExtension.isEmpty() ? QStringLiteral("pag") : settings().PageFileExtension;
  return QStringLiteral("page") + QString::number(page) + QLatin1Char('.') + ext;
}

platform::FolderItem PageDisplay::ZoomStoreFile() const {
  return BookFolder().Child(settings().BookFileName + QStringLiteral("@2.zrs"));
}

// Only a local book with a packed store has a double-size copy to switch to.
bool PageDisplay::ZoomAvailable() const {
  return pages_.BulkPages && IsLocalBook() && ZoomStoreFile().Exists();
}

int PageDisplay::WindowWidth() const { return pages_.width(); }

// Height here means the area below the menu bar. It is worked out from the bar's size hint, and
// SetWindowSize adds the same hint back, so the two agree: a 700-pixel window with a 22-pixel bar
// reports 678.
int PageDisplay::WindowHeight() const {
  const QWidget* bar = pages_.menuWidget();
  return pages_.height() - (bar ? bar->sizeHint().height() : 0);
}

// Takes the size of the content area, not of the whole window. Values below 1 become 1, and an
// unchanged size returns early so that no needless resize is made.
void PageDisplay::SetWindowSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == WindowWidth() && height == WindowHeight()) return;
  const QWidget* bar = pages_.menuWidget();
  pages_.resize(width, height + (bar ? bar->sizeHint().height() : 0));
  // The content area follows at once, so that window coordinates hold before a layout pass.
  pages_.content()->resize(width, height);
}

void PageDisplay::KeepWindowOnScreen() {
  if (pages_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QRect avail = platform::host().AvailableGeometry();
  if (avail.isEmpty()) return;
  // The frame (title bar, borders) and the menu bar count against the screen too.
  const int outside = pages_.frameGeometry().height() - WindowHeight();
  // With 1040 rows available, a frame of 800 and a content height of 740, the frame and bar take
  // 60, which leaves at most 980 for the content.
  const int most = avail.height() - outside;
  if (most > 0 && WindowHeight() > most) SetWindowSize(WindowWidth(), most);
  // The frame is read again because the resize above may have changed it. Its new top puts the
  // foot on the last available row, but never above the first: QRect's bottom is top + height - 1,
  // hence the + 1, so a range of 0 to 1039 and a frame of 800 give 1039 + 1 - 800 = 240.
  const QRect frame = pages_.frameGeometry();
  if (frame.bottom() > avail.bottom() || frame.top() < avail.top())
    pages_.move(pages_.x(), std::max(avail.top(), avail.bottom() + 1 - frame.height()));
}

// The counterpart for the width. The window is shifted by the difference between the wanted and
// the present left edge of its frame: with columns 0 to 1919 and a 1700-wide frame at 400, the
// edge goes to 220, so the window moves 180 to the left.
void PageDisplay::KeepWindowWithinScreenWidth() {
  if (pages_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QRect avail = platform::host().AvailableGeometry();
  if (avail.isEmpty()) return;
  const int most = avail.width() - (pages_.frameGeometry().width() - WindowWidth());
  if (most > 0 && WindowWidth() > most) SetWindowSize(most, WindowHeight());
  const QRect frame = pages_.frameGeometry();
  if (frame.right() > avail.right() || frame.left() < avail.left())
    pages_.move(pages_.x() + std::max(avail.left(), avail.right() + 1 - frame.width()) - frame.left(), pages_.y());
}

// Adds the maximised bit and keeps the other state bits. Once the window has had its first layout,
// the state change comes back through the event filter and runs Event_Maximize.
void PageDisplay::Maximize() { pages_.setWindowState(pages_.windowState() | Qt::WindowMaximized); }

// A shown media player takes precedence: it is stopped and a running animation is left alone.
// Otherwise both viewers are hidden and the flag is cleared, so a second call does nothing.
void PageDisplay::StopOrHideInPageMedia() {
  Pages& p = pages_;
  if (Vis(p.mp)) {
    p.media().StopSoundVideo();
  } else if (p.RunningIPSAnim) {
    p.inPageMedia().HideHTMLViewer();
    p.inPageMedia().HideIPFlashViewer();
    p.RunningIPSAnim = false;
  }
}

// LoadPage clears the hot spots, so the navigation handlers call this before they change CurPage;
// otherwise the author's edits on the page being left could be lost.
void PageDisplay::SaveHotListInAuthoring() {
  if (settings().AuthoringMode) pages_.authoring().HotListWindow().SaveHotListData();
}

// Called after a scroll, when the page canvas has moved and the author's outlines have to be drawn
// again at their new place.
void PageDisplay::RefreshOutlinesInAuthoring() {
  if (!settings().AuthoringMode) return;
  HotList& list = pages_.authoring().HotListWindow();
  list.ShowAnswersInTextBoxes();
  list.StopRedrawHotSpot();
  pages_.setCursor(Qt::ArrowCursor);
  pages_.hotspots().ARefreshAllRectangles();
}

// ---- Title list ----

void PageDisplay::LoadTitles() {
  pages_.lbTitles.DeleteAllRows();
  pages_.curPagename = QStringLiteral("titles.dat");
  const platform::FolderItem f = settings().ProgramFolder.Child(QStringLiteral("titles.dat"));
  if (!f.Exists() || f.IsFolder()) return;
  bool ok = false;
  const QByteArray bytes = f.ReadAll(platform::ceilings::Titles, &ok);
  if (!ok) return;
  for (const QString& line : platform::SplitLines(platform::DecodeText(bytes, platform::Encoding::UTF8)))
    pages_.lbTitles.AddRow(line.split(QLatin1Char('\t')));
}

// ---- Screen check ----

void PageDisplay::ScreenCheckFails(const QString& text, const QString& caption) {
  Pages& p = pages_;
  Settings& s = settings();
  p.QuickExitFlag = true;
  platform::host().MsgBox(text, platform::Icon::Stop, platform::Buttons::Ok, caption);
  // Authoring mode would refuse the close; the author's list is saved before it ends.
  if (s.AuthoringMode) {
    p.authoring().HotListWindow().SaveHotListData();
    s.AuthoringMode = false;
    if (p.tmrMacRefresh) p.tmrMacRefresh->SetMode(0);
  }
  platform::host().Quit();
}

// Stores the current screen area in the settings, then decides whether the program can go on with
// it. The settings are refreshed even when the answer is false; a caller that gets false should
// stop laying out, because the program is ending.
bool PageDisplay::CheckScreenRes() {
  Pages& p = pages_;
  Settings& s = settings();
  const QRect avail = platform::host().AvailableGeometry();
  s.ScreenAvailLeft = avail.left();
  s.ScreenAvailHeight = avail.height();
  s.ScreenAvailWidth = avail.width();
  const int S = avail.width();
  // L is the width seen at the last accepted check, 0 or less when there was none. Going from 1280
  // to 800 or from 800 to 1280 ends the program, while 1280 to 1920 passes and is stored as the
  // new width.
  const int L = p.LastScreenResHorizontal;
  // The program is ending on an earlier message: that one is not shown again.
  if (p.QuickExitFlag) return false;
  const QString restart = QStringLiteral("Select a higher resolution setting, then  restart the program.");
  const QString changed = QStringLiteral(
      "To make sure the menus and controls are correctly displayed, please click OK to close the program, then "
      "restart the program to continue.");
  // One message ends the program; the checks after it are not made.
  if (S < s.MinScreenWidth) {
    ScreenCheckFails(QStringLiteral("Detected unsupported video resultion less than ") +
                         QString::number(s.MinScreenWidth) + QStringLiteral(" pixels in width.") + QLatin1Char('\n') +
                         restart,
                     QStringLiteral("Program must exit"));
    return false;
  }
  if (L > 0 && S == 800 && L != 800) {
    ScreenCheckFails(QStringLiteral("You have reduced your computer\u2019s screen resolution  to 800 pixels in width.") +
                         QLatin1Char('\n') + changed,
                     s.BookTitle);
    return false;
  }
  if (L > 0 && L == 800 && S != 800) {
    ScreenCheckFails(QStringLiteral("You have increased your computer\u2019s screen resolution from 800 pixels in width.") +
                         QLatin1Char('\n') + changed,
                     s.BookTitle);
    return false;
  }
  // Reached with a width that is new but allowed so far. A width of exactly 800 gets here only
  // when nothing was stored before, since any other change to 800 was turned away above; the
  // window is then maximised at once.
  if (L != S) {
    p.LastScreenResHorizontal = S;
    if (S < 800) {
      ScreenCheckFails(QStringLiteral("Detected unsupported video resultion less than 800 pixels in width.") +
                           QLatin1Char('\n') + restart,
                       QStringLiteral("Program must exit"));
      return false;
    }
    if (S == 800) Maximize();
  }
  return true;
}

// ---- Navigation enabling and visibility ----

void PageDisplay::EnableNav(bool enabled) {
  Pages& p = pages_;
  for (QWidget* w : {static_cast<QWidget*>(p.efPage), static_cast<QWidget*>(p.btnGoToPage),
                     static_cast<QWidget*>(p.btnGoBack), static_cast<QWidget*>(p.btnNext),
                     static_cast<QWidget*>(p.btnPrev), static_cast<QWidget*>(p.btnAnnotations),
                     static_cast<QWidget*>(p.btnGlossary), static_cast<QWidget*>(p.btnSpeak),
                     static_cast<QWidget*>(p.btnQuiz)})
    w->setEnabled(enabled);
  // A hidden button keeps its state while the controls are switched off; switching them on
  // takes in the hidden ones too, so that none comes back disabled when it is shown.
  for (QWidget* w : {p.btnPipit, p.btnMidterm, p.btnProcess, p.btnTest, p.btnFinal, p.btnNotes, p.btnZoom})
    if (enabled || Vis(w)) w->setEnabled(enabled);
}

// Showing is not the mirror of hiding. The next and previous buttons are left to LoadPage, which
// knows the page, and the quiz, test and annotation buttons to the toolbar layout; hiding takes
// them all away.
void PageDisplay::ShowNav(bool show) {
  Pages& p = pages_;
  const Settings& s = settings();
  for (QWidget* w : {static_cast<QWidget*>(p.efPage), static_cast<QWidget*>(p.btnGoToPage),
                     static_cast<QWidget*>(p.btnGoBack), static_cast<QWidget*>(p.btnGoToPageText)})
    w->setVisible(show);
  if (show) {
    p.btnGlossary->setVisible(s.GlossaryEnabled);
    p.btnPipit->setVisible(s.AllowStudentMessages);
    p.btnNotes->setVisible(s.ShowNotes);
    p.btnZoom->setVisible(ZoomAvailable());
    return;
  }
  for (QWidget* w : {p.btnNext, p.btnPrev, p.btnAnnotations, p.btnGlossary, p.btnQuiz, p.btnTest, p.btnPipit,
                     p.btnNotes, p.btnZoom})
    w->setVisible(false);
}

void PageDisplay::SetButtonFontSize() {
  for (ListBox* list : pages_.lstKeyTermsA) {
    QFont f = list->font();
    design::SetDesignFontSize(f, 11);
    list->setFont(f);
  }
}

void PageDisplay::LoadProcessButton() {
  Pages& p = pages_;
  const Settings& s = settings();
  const QString name = s.AuthoringMode ? QStringLiteral("btnProcess.png") : QStringLiteral("btnProcess2.png");
  p.curPagename = name;
  const platform::FolderItem file = BookFolder().Child(name);
  if (!file.Exists()) return;
  if (!IsLocalBook()) p.LocalFile = file;
  const QImage picture = pagestore::DecodePicture(file.ReadAll(platform::ceilings::Picture, nullptr));
  // picToView is shared scratch space that later layout code reads the width of; here it becomes
  // null when the file does not decode, even though the button keeps its old picture.
  p.picToView = QPixmap::fromImage(picture);
  // A file that is no picture leaves the button as it was.
  if (picture.isNull()) return;
  p.btnProcess->SetBackdrop(p.picToView);
  SetWidth(p.btnProcess, picture.width() * s.ZoomFactor);
}

// ---- Interface pictures ----

std::optional<QByteArray> PageDisplay::ReadInterfacePictureFile(const QString& name, bool always) {
  Pages& p = pages_;
  const Settings& s = settings();
  p.curPagename = name;
  const platform::FolderItem file = BookFolder().Child(name);
  if (!always && !file.Exists()) return std::nullopt;
  if (!IsLocalBook()) {
    p.LocalFile = file;
    if (!file.Exists()) {
      if (!s.TempFolderWritable) return std::nullopt;
      DownloadWebFile(p, s.PageLoc, name, p.LocalFile);
    }
  }
  return file.ReadAll(platform::ceilings::Picture, nullptr);
}

// A null result means there were no bytes or they did not decode, and callers test for it before
// touching a control. Only when bytes were obtained is picToView overwritten.
QPixmap PageDisplay::ReadInterfacePicture(const QString& name, bool always) {
  const std::optional<QByteArray> bytes = ReadInterfacePictureFile(name, always);
  if (!bytes) return QPixmap();
  pages_.picToView = QPixmap::fromImage(pagestore::DecodePicture(*bytes));
  return pages_.picToView;
}

// Decodes the cover at the first call after LoadGraphics stored its bytes. The exchange empties
// backdropFile_ whether or not decoding succeeds, so a bad file is tried once and not at every
// paint.
const QPixmap& PageDisplay::WindowBackdrop() const {
  if (!backdropFile_.isEmpty())
    backdrop_ = QPixmap::fromImage(pagestore::DecodePicture(std::exchange(backdropFile_, QByteArray())));
  return backdrop_;
}

// Sizes the window and page from the cover, then dresses and places the toolbar buttons. The steps
// build on each other: button positions use the cover's final width, and PositionNavToolBar at the
// end uses the positions and widths set here.
void PageDisplay::LoadGraphics() {
  Pages& p = pages_;
  Settings& s = settings();
  const int Z = s.ZoomFactor;
  const int SW = s.ScreenAvailWidth;
  const int SH = s.ScreenAvailHeight;
  const int bar = p.vScroll->width();

  // The cover: the window's backdrop and its first geometry. Without a readable cover the
  // geometry comes from the cover area as designed. Only its size is needed before the
  // window paints, and that is read from the picture's header; the first paint decodes it.
  SetWindowTop(p.Cover, 0);
  const QByteArray coverFile = ReadInterfacePictureFile(QStringLiteral("cover.png"), true).value_or(QByteArray());
  const QSize coverSize = pagestore::PictureSize(coverFile);
  const int w = coverSize.isValid() ? coverSize.width() : p.Cover->width();
  const int h = coverSize.isValid() ? coverSize.height() : p.Cover->height();
  int windowWidth = WindowWidth();
  // With a 900-wide cover, zoom 1, a 16-pixel scroll bar and a 1920 screen, page and window become
  // 916 wide. A cover under 800 gets two bar widths for the page and one more for the window: 700
  // gives 732 and 748. A cover as wide as the screen or wider is cut to it.
  if (w * Z < SW) {
    SetWidth(p.Cover, w * Z);
    SetWindowLeft(p.Cover, 0);
    if (p.Cover->width() >= 800) {
      SetWidth(p.Page, p.Cover->width() + bar);
      windowWidth = p.Page->width() + WindowLeft(p.Page);
    } else {
      SetWidth(p.Page, p.Cover->width() + 2 * bar);
      windowWidth = p.Page->width() + WindowLeft(p.Page) + bar;
    }
  } else {
    SetWindowLeft(p.Cover, 0);
    SetWidth(p.Cover, SW);
    SetWidth(p.Page, p.Cover->width());
    windowWidth = p.Page->width();
  }
  SetWindowSize(windowWidth, WindowHeight());
  // The page width set above served to work out the window's width; from here on the canvas is the
  // cover less its cropped sides, shifted left so that the cropped columns lie outside the window.
  SetWidth(p.Page, w - s.PageCropLeft - s.PageCropRight);
  SetWindowLeft(p.Page, -s.PageCropLeft);
  // Padding is added on both sides only if the screen has room. Continuing the example without
  // crops and with a padding of 20: 916 + 40 fits in 1920, so the cover moves to 20 and the page
  // grows from 900 to 920.
  if (windowWidth + 2 * p.PadPageWidth <= SW) {
    SetWindowLeft(p.Cover, p.PadPageWidth);
    SetWidth(p.Page, p.Page->width() + p.PadPageWidth);
    windowWidth += 2 * p.PadPageWidth;
    SetWindowSize(windowWidth, WindowHeight());
  }
  // The width that stays is the page plus one scroll bar, 920 + 16 = 936 in the example.
  windowWidth = p.Page->width() + bar;
  SetWindowSize(windowWidth, WindowHeight());
  SetHeight(p.Page, h * Z);
  // A cover that fits the screen gives the window its own height. A taller one keeps its full
  // height on the canvas while the window stops at the screen height less the margin, and the rest
  // is reached by scrolling.
  if (p.Page->height() < SH) {
    SetHeight(p.Cover, h);
    SetHeight(p.Page, h);
    SetWindowSize(WindowWidth(), h);
  } else {
    SetHeight(p.Cover, h);
    SetHeight(p.Page, h);
    SetWindowSize(WindowWidth(), SH - s.WindowHeightMargin);
  }
  // This is the width, multiplied by the zoom, below which the horizontal scroll bar appears:
  // min(936, 1920) - 20 = 916 in the example.
  p.MinPagesWidth = std::min(WindowWidth(), SW) - p.PadPageWidth;
  // Only the bytes are kept. Clearing backdrop_ drops an earlier cover, and the requested repaint
  // is what decodes the new one.
  if (coverSize.isValid()) {
    backdropFile_ = coverFile;
    backdrop_ = QPixmap();
    p.content()->update();
  }
  // SourceOfPage derives the canvas of a packed page and the size limit of any page picture from
  // these two, so they must be set before the first page is loaded.
  p.CoverHeight = h;
  p.CoverWidth = w;

  // The toolbar pictures: each button as wide as its picture; the study buttons from the
  // left, the navigation group from the right. A picture that could not be read leaves
  // its control as it was.
  auto dress = [Z](Canvas* c, const QPixmap& pic) {
    if (pic.isNull()) return;
    c->SetBackdrop(pic);
    SetWidth(c, pic.width() * Z);
  };
  auto right = [](const QWidget* c) { return WindowLeft(c) + c->width(); };

  const QPixmap strip = ReadInterfacePicture(QStringLiteral("buttonbar.png"), true);
  if (!strip.isNull()) p.buttonbar->SetBackdrop(strip);
  SetWindowLeft(p.buttonbar, WindowLeft(p.Cover));

  if (const QPixmap pic = ReadInterfacePicture(QStringLiteral("btnGlossary.png"), false); !pic.isNull()) {
    dress(p.btnGlossary, pic);
    // A cropped page starts left of the window: a crop of 20 puts it at -20, where the button
    // would be partly cut off. The strip's own left edge is used then.
    const int from = WindowLeft(p.Page) < 0 ? WindowLeft(p.buttonbar) : WindowLeft(p.Page);
    SetWindowLeft(p.btnGlossary, from + 10 * Z);
  }
  int running = 0;
  struct Chained {
    Canvas* button;
    const char* file;
    Canvas* after;
  };
  // Each button is put at the right edge of the one named as its predecessor, so the order of the
  // list is the order on screen. A button without a picture is skipped, and running keeps the
  // right edge of the last one placed for the annotations button.
  for (const Chained& c : {Chained{p.btnQuiz, "btnQuiz.png", p.btnGlossary}, Chained{p.btnTest, "btnTest.png", p.btnQuiz},
                           Chained{p.btnMidterm, "btnMidterm.png", p.btnTest},
                           Chained{p.btnFinal, "btnFinal.png", p.btnMidterm}}) {
    const QPixmap pic = ReadInterfacePicture(QLatin1String(c.file), false);
    if (pic.isNull()) continue;
    dress(c.button, pic);
    SetWindowLeft(c.button, right(c.after));
    running = right(c.button);
  }
  // The speak button is placed against the right edge of the annotations button, so its picture is
  // read only after that one has been dressed and positioned.
  if (const QPixmap pic = ReadInterfacePicture(QStringLiteral("btnAnnotations.png"), false); !pic.isNull()) {
    dress(p.btnAnnotations, pic);
    SetWindowLeft(p.btnAnnotations, running);
    if (const QPixmap speak = ReadInterfacePicture(QStringLiteral("btnSpeak.png"), false); !speak.isNull()) {
      dress(p.btnSpeak, speak);
      SetWindowLeft(p.btnSpeak, right(p.btnAnnotations));
    }
  }
  dress(p.btnNext, ReadInterfacePicture(QStringLiteral("btnNext.png"), true));
  // The group is built from the right, and each button must get its width before its position.
  // With a 900-wide cover, 40-wide buttons and zoom 1, next lands at 860, previous at 820 and
  // go-to-page at 820 - 40 - 10 = 770.
  SetWindowLeft(p.btnNext, p.Cover->width() - p.btnNext->width());
  dress(p.btnPrev, ReadInterfacePicture(QStringLiteral("btnPrev.png"), true));
  SetWindowLeft(p.btnPrev, WindowLeft(p.btnNext) - p.btnPrev->width());
  dress(p.btnGoToPage, ReadInterfacePicture(QStringLiteral("btnGoToPage.png"), true));
  SetWindowLeft(p.btnGoToPage, WindowLeft(p.btnPrev) - p.btnGoToPage->width() - 10 * Z);
  SetWindowLeft(p.efPage, WindowLeft(p.btnGoToPage) - p.efPage->width());
  dress(p.btnGoToPageText, ReadInterfacePicture(QStringLiteral("btnGoToPageText.png"), true));
  SetWindowLeft(p.btnGoToPageText, WindowLeft(p.efPage) - p.btnGoToPageText->width() - 10 * Z);
  dress(p.btnGoBack, ReadInterfacePicture(QStringLiteral("btnGoBack.png"), true));
  SetWindowLeft(p.btnGoBack, WindowLeft(p.btnGoToPageText) - p.btnGoBack->width());
  LoadProcessButton();

  if (const QPixmap pic = ReadInterfacePicture(QStringLiteral("btnPipit.png"), false); !pic.isNull()) {
    dress(p.btnPipit, pic);
    if (Vis(p.btnPipit)) {
      const QWidget* x = Vis(p.tfSearch) ? static_cast<QWidget*>(p.tfSearch)
                                         : Vis(p.btnProcess) ? static_cast<QWidget*>(p.btnProcess) : p.btnGoBack;
      SetWindowLeft(p.btnPipit, WindowLeft(x) - p.btnPipit->width() - 10);
    }
  }
  dress(p.btnNotes, ReadInterfacePicture(QStringLiteral("btnNotes.png"), false));
  if (const QPixmap pic = ReadInterfacePicture(QStringLiteral("btnzoom.png"), false); !pic.isNull()) {
    dress(p.btnZoom, pic);
    p.btnZoom->setVisible(ZoomAvailable());
    // The notes button goes to the left of the first shown control among btnPipit, the search
    // field and the process button, or of the go-back button when none of them shows.
    if (Vis(p.btnNotes)) {
      const QWidget* x = p.btnGoBack;
      for (const QWidget* c : {static_cast<QWidget*>(p.btnPipit), static_cast<QWidget*>(p.tfSearch),
                               static_cast<QWidget*>(p.btnProcess)})
        if (Vis(c)) {
          x = c;
          break;
        }
      SetWindowLeft(p.btnNotes, WindowLeft(x) - p.btnNotes->width() - 10);
    }
  }
  dress(p.cnStartSound, ReadInterfacePicture(QStringLiteral("btnStartSound.png"), false));
  dress(p.cnPauseSound, ReadInterfacePicture(QStringLiteral("btnPauseSound.png"), false));

  SetWindowLeft(p.btnProcess, WindowLeft(p.btnGoToPageText) - p.btnProcess->width() - 30);
  // Must come last, because it reads back the positions, widths and visibility set above as the
  // input of the layout.
  PositionNavToolBar();
}

// ---- Fitting, zoom and scroll bars ----

void PageDisplay::ResizeDisplayToFit() {
  Pages& p = pages_;
  Settings& s = settings();
  // Moves the horizontal bar out of its place for the time being; ShowScrollBars gives it real
  // bounds again if the window is too narrow.
  SetWindowTop(p.hScroll, p.HideMP);
  StopOrHideInPageMedia();
  // Besides judging the screen, this refreshes the ScreenAvail values read below, so it has to
  // come before them.
  if (!CheckScreenRes()) return;
  KeepWindowOnScreen();
  const int SW = s.ScreenAvailWidth, SH = s.ScreenAvailHeight, SL = s.ScreenAvailLeft;
  const int bar = p.vScroll->width();

  // With a 900-wide cover and a 16-pixel bar, a screen up to 916 maximises the window and fills
  // the screen with the cover. From 917 to 931 the panel starts at the screen's left offset, and
  // from 932 on at 0; in both cases the cover is 2 pixels smaller than the window.
  if (!p.FirstPageLoaded) {
    const int A = p.Cover->width() + bar;
    const int B = p.Cover->width() + 2 * bar;
    const int W = WindowWidth(), H = WindowHeight();
    if (SW <= A) {
      Maximize();
      SetWindowLeft(p.ppMenu, SL);
      SetWidth(p.Cover, SW);
      SetHeight(p.Cover, SH);
    } else if (SW < B) {
      SetWindowLeft(p.ppMenu, SL);
      SetWidth(p.Cover, W - 2);
      SetHeight(p.Cover, H - 2);
    } else {
      SetWindowLeft(p.ppMenu, 0);
      SetWidth(p.Cover, W - 2);
      SetHeight(p.Cover, H - 2);
    }
    SetHeight(p.ppMenu, p.Cover->height());
    SetWidth(p.ppMenu, p.Cover->width());
    p.LeftOffset = WindowLeft(p.Page);
    SetHeight(p.Page, WindowHeight());
  }

  const int W = WindowWidth(), H = WindowHeight();
  // On a screen too narrow for page and bar, the bar stands right beside the page, wherever that
  // ends; otherwise it stands at the window's right edge.
  if (SW < p.Page->width() + bar)
    SetWindowLeft(p.vScroll, p.LeftOffset + p.Page->width());
  else
    SetWindowLeft(p.vScroll, W - bar);

  if (p.FirstPageLoaded) {
    if (p.Page->width() + bar < W) {
      SetWindowLeft(p.Page, (W - p.Page->width()) / 2);
      p.LeftOffset = WindowLeft(p.Page);
      // Centring may push the page under the scroll bar. With a page of 900 and a bar of 16, a
      // 1200 window centres it at 150. A 920 window would give 10, but 10 + 900 + 16 = 926 is more
      // than 920, so the page goes back to 0.
      if (W < WindowLeft(p.Page) + p.Page->width() + bar) {
        SetWindowLeft(p.Page, 0);
        p.LeftOffset = 0;
      }
    } else {
      SetWindowLeft(p.Page, 0);
      p.LeftOffset = 0;
      SetWindowLeft(p.hScroll, 0);
    }
  }

  p.linDivider->SetPoints(0, p.linDivider->Y1(), W, p.linDivider->Y2());
  SetWindowTop(p.vScroll, WindowTop(p.ppMenu));
  SetHeight(p.vScroll, H - WindowTop(p.vScroll));
  // Where the horizontal scroll bar shows along the window's foot, the page's last rows lie
  // under it: the vertical range reaches them too.
  const int underBar = W < p.MinPagesWidth * settings().ZoomSetting ? p.hScroll->height() : 0;
  // The range is what sticks out below the window. A page of 1400 starting at 30 in a 700-high
  // window with a 16-pixel bar at its foot gives 1400 - 700 + 30 + 16 = 746; a page that fits
  // would give a negative number, so it stops at 0.
  p.vScroll->setMaximum(std::max(0, p.Page->height() - H + WindowTop(p.Page) + underBar));
  SetHeight(p.ppMenu, H);
  if (Vis(p.btnProcess) && Vis(p.btnPipit))
    SetWindowLeft(p.btnPipit, WindowLeft(p.btnProcess) - p.btnPipit->width() - 10);

  PositionNavToolBar();
  ShowScrollBars();
}

// Places the bars and shows those that are needed, but never hides one: that is left to callers
// such as Event_Resizing and the scroll handlers, which hide a bar first and then call this.
void PageDisplay::ShowScrollBars() {
  Pages& p = pages_;
  const int Z = settings().ZoomSetting;
  const int W = WindowWidth(), H = WindowHeight();
  const int bar = p.vScroll->width();
  SetHeight(p.vScroll, H - WindowTop(p.vScroll));
  if (H < p.Page->height() * Z) {
    if (W < p.MinPagesWidth * Z) SetWindowLeft(p.vScroll, W - bar);
    p.vScroll->setVisible(true);
  }
  SetWidth(p.ppMenu, W - bar);
  if (W < p.MinPagesWidth * Z) {
    SetWindowBounds(p.hScroll, 0, H - p.hScroll->height(), W - bar, p.hScroll->height());
    // The page panel ends at the vertical scroll bar: the range reaches the page's last columns.
    p.hScroll->setMaximum(std::abs(W - bar - p.Page->width()));
    p.hScroll->setVisible(true);
  }
}

// Switches between the book's own store and its double-size copy. The state is read from the name
// of the store in use, not from ZoomSetting. Does nothing in authoring mode.
void PageDisplay::ZoomPage() {
  Pages& p = pages_;
  Settings& s = settings();
  if (s.AuthoringMode) return;
  const bool zoomedIn = p.BulkPageFile.Path().endsWith(QLatin1String("@2.zrs"), Qt::CaseInsensitive);
  // Zooming in needs the double-size copy of a local packed store; zooming out always works.
  if (!zoomedIn && !ZoomAvailable()) return;
  p.media().StopSoundVideo();
  if (zoomedIn) {
    // Back to the store the book opened with, ".zra" or ".zrs".
    if (!p.BookPageStore.IsNull()) p.BulkPageFile = p.BookPageStore;
    s.ZoomSetting = 1;
  } else {
    // A double-size store that cannot give this page is told, and the page stays as it is.
    display::PageSource zoomed = SourceOfPage(p.CurPage);
    zoomed.path = ZoomStoreFile().Path();
    zoomed.canvas = QSize(p.CoverWidth * 2, p.CoverHeight * 2);
    const display::PageCache::Obtained page = cache_.Obtain(zoomed);
    if (page.walk == pagestore::WalkResult::Damaged || page.picture.isNull() || page.recordDamaged) {
      platform::TellDamagedFile(ZoomStoreFile());
      return;
    }
    // Remembered at the first zoom only, while BulkPageFile is still the store the book was opened
    // with; this is what zooming out returns to.
    if (p.BookPageStore.IsNull()) p.BookPageStore = p.BulkPageFile;
    p.BulkPageFile = ZoomStoreFile();
    s.ZoomSetting = 2;
  }
  p.hScroll->setValue(0);
  SetWindowLeft(p.Page, 0);
  s.ZoomFactor = s.ZoomSetting;

  // The reload happens out of sight.
  p.setUpdatesEnabled(false);
  // A MinPagesWidth of 916 wants 1832 at zoom 2. A 1920 screen gives the window that width; on a
  // 1366 screen the window moves to 10 and becomes 1346 wide, and the horizontal bar covers the
  // rest.
  const int wanted = p.MinPagesWidth * s.ZoomSetting;
  if (s.ZoomSetting == 2) {
    // 0 means that there is no width to give back, so zooming out restores the window once per
    // zoom.
    widthBeforeZoom_ = WindowWidth();
  } else if (widthBeforeZoom_ > 0) {
    // Zooming out gives back the width the window had before it was widened.
    SetWindowSize(widthBeforeZoom_, WindowHeight());
    widthBeforeZoom_ = 0;
  }
  if (WindowWidth() < wanted) {
    if (s.ScreenAvailWidth < wanted) {
      p.move(10, p.y());
      SetWindowSize(s.ScreenAvailWidth - 20, WindowHeight());
    } else {
      SetWindowSize(wanted, WindowHeight());
    }
  }
  // A window widened at its place can reach past the screen's right edge, and the
  // navigation buttons at its right end with it.
  KeepWindowWithinScreenWidth();
  // Needs the store, ZoomSetting and ZoomFactor already switched, since SourceOfPage builds its
  // request from them; the fit that follows needs the new page's size.
  LoadPage();
  ResizeDisplayToFit();
  p.setUpdatesEnabled(true);
  ShowScrollBars();
}

// ---- Toolbar layout ----

void PageDisplay::PositionNavToolBar() {
  Pages& p = pages_;
  Settings& s = settings();
  // The layout works in plain pixels; the zoom comes back at its end.
  s.ZoomFactor = 1;
  auto item = [](const QWidget* w) { return navbar::Item{WindowLeft(w), w->width(), Vis(w)}; };
  navbar::Bar b;
  b.next = item(p.btnNext);
  b.prev = item(p.btnPrev);
  b.goToPage = item(p.btnGoToPage);
  b.efPage = item(p.efPage);
  b.goToPageText = item(p.btnGoToPageText);
  b.goBack = item(p.btnGoBack);
  b.glossary = item(p.btnGlossary);
  b.quiz = item(p.btnQuiz);
  b.test = item(p.btnTest);
  b.midterm = item(p.btnMidterm);
  b.final_ = item(p.btnFinal);
  b.process = item(p.btnProcess);
  b.search = item(p.tfSearch);
  b.pipit = item(p.btnPipit);
  b.annotations = item(p.btnAnnotations);
  b.speak = item(p.btnSpeak);
  b.notes = item(p.btnNotes);
  b.zoom = item(p.btnZoom);
  b.strip = QRect(WindowLeft(p.iwToolBar), WindowTop(p.iwToolBar), p.iwToolBar->width(), p.iwToolBar->height());

  navbar::Context ctx;
  ctx.windowWidth = WindowWidth();
  ctx.page = QRect(WindowLeft(p.Page), WindowTop(p.Page), p.Page->width(), p.Page->height());
  // The list may be shorter than the book; a page without an entry leaves the context's annotation
  // untouched.
  if (p.CurPage >= 0 && p.CurPage < s.Annotations.size()) ctx.annotation = s.Annotations[p.CurPage];
  // The speak file of the page being shown (its picture's name with "spk" for the last three
  // characters); a page without one has no text to speak.
  const QString pictureName = PageFileName(p.CurPage);
  // A picture called page12.pag leads to page12.spk. The replacement counts three characters, so
  // it relies on a page extension of that length.
  const platform::FolderItem speakFile = BookFolder().Child(pictureName.left(pictureName.size() - 3) + QStringLiteral("spk"));
  bool speakRead = false;
  if (speakFile.Exists() && !speakFile.IsFolder()) {
    const QByteArray bytes = speakFile.ReadAll(platform::ceilings::SpeakText, &speakRead);
    if (speakRead) s.PageSpeakText = platform::DecodeText(bytes, platform::Encoding::MacRoman);
    // One that is there but cannot be read (too large, no regular file) is told; the page
    // has nothing to speak.
    else platform::TellDamagedFile(speakFile);
  }
  // Clears the text of the previous page, which would otherwise be offered for speaking on this
  // one.
  if (!speakRead) s.PageSpeakText.clear();
  ctx.placeSpeak = speakRead && !s.PageSpeakText.isEmpty();
  ctx.text2Speech = s.Text2Speech;
  ctx.textSearch = s.TextSearch;
  // The field's design width, as the first layout found it; a narrow window may have
  // narrowed it since.
  if (searchWidth_ == 0) searchWidth_ = p.tfSearch->width();
  ctx.searchWidth = searchWidth_;

  const platform::FolderItem folder = BookFolder();
  navbar::BankFiles files;
  files.exists = [folder](const QString& name) { return folder.Child(name).Exists(); };
  // Unlike exists, this may download the file. The layout runs at every page load and refit, so a
  // name that failed is kept in failedFetches_ and skipped from then on. The answer comes from
  // looking at the file again, not from the download's result.
  files.obtain = [this, folder](const QString& name) {
    Pages& pg = pages_;
    const Settings& st = settings();
    const platform::FolderItem f = folder.Child(name);
    if (!IsLocalBook() && !f.Exists()) {
      pg.LocalFile = f;
      // Banks are optional: a failed fetch is not shown and not tried again this session.
      if (st.TempFolderWritable && !failedFetches_.contains(name) &&
          !DownloadWebFile(pg, st.PageLoc, name, pg.LocalFile, false))
        failedFetches_.insert(name);
    }
    return f.Exists();
  };
  QVector<navbar::ChapterItem> chapters;
  MyMenuBar& menu = AppObject().MyMenu();
  // Menu chapters count from 1 and the list from 0, so chapter 1 becomes the first entry. The
  // second limit keeps the index inside the menu's array if the configured count is too high.
  for (int i = 1; i <= s.ChapterCount && i < MyMenuBar::kChapters; ++i)
    chapters.append(navbar::ChapterItem{menu.mnuChap[i].Visible(), menu.mnuChap[i].Tag});
  const int chapter = navbar::ChapterOfPage(p.CurPage, p.FMPages, p.LastContentPage, chapters);
  // A working copy of the button files and help tags, which the placing step can change; it is
  // written back after the layout, and changes would be lost without that.
  navbar::ChapterButtonsState state{s.QuizButtonFile, s.TestButtonFile, p.btnMidterm->toolTip(), p.btnFinal->toolTip()};

  // The layout decides when the chapter buttons are placed. The callback refers to locals of this
  // method, so it must not be kept beyond this call.
  navbar::Layout(b, ctx, [&](navbar::Bar& bar) {
    return navbar::PlaceChapterButtons(bar, chapter, p.ShowTestButton, files, state);
  });

  s.QuizButtonFile = state.quizButtonFile;
  s.TestButtonFile = state.testButtonFile;
  p.btnMidterm->setToolTip(state.midtermHelpTag);
  p.btnFinal->setToolTip(state.finalHelpTag);

  SetWindowBounds(p.iwToolBar, b.strip.left(), b.strip.top(), b.strip.width(), p.iwToolBar->height());
  SetWindowBounds(p.buttonbar, WindowLeft(p.iwToolBar), WindowTop(p.iwToolBar), p.iwToolBar->width(),
                  p.iwToolBar->height());
  // Visibility is set only where it differs, which avoids needless hide and show events.
  auto apply = [](QWidget* w, const navbar::Item& i) {
    SetWindowLeft(w, i.left);
    if (Vis(w) != i.visible) w->setVisible(i.visible);
  };
  apply(p.btnNext, b.next);
  apply(p.btnPrev, b.prev);
  apply(p.btnGoToPage, b.goToPage);
  apply(p.efPage, b.efPage);
  apply(p.btnGoToPageText, b.goToPageText);
  apply(p.btnGoBack, b.goBack);
  apply(p.btnGlossary, b.glossary);
  apply(p.btnQuiz, b.quiz);
  apply(p.btnTest, b.test);
  apply(p.btnMidterm, b.midterm);
  apply(p.btnFinal, b.final_);
  apply(p.btnProcess, b.process);
  apply(p.tfSearch, b.search);
  if (p.tfSearch->width() != b.search.width) {
    p.tfSearch->resize(b.search.width, p.tfSearch->height());
    // A narrowed field shows the start of its text.
    if (!p.tfSearch->hasFocus()) p.tfSearch->setCursorPosition(0);
  }
  apply(p.btnPipit, b.pipit);
  apply(p.btnAnnotations, b.annotations);
  apply(p.btnSpeak, b.speak);
  apply(p.btnNotes, b.notes);
  apply(p.btnZoom, b.zoom);
  // This frame may outline the page canvas; PageFramed later compares the two positions to find
  // out whether it has to follow a scroll.
  SetWindowBounds(p.recBorder, b.border.left(), b.border.top(), b.border.width(), b.border.height());
  p.buttonbar->update();
  s.ZoomFactor = s.ZoomSetting;
  p.media().PositionPageSpeakControls();
}

// ---- Page loading ----

display::PageSource PageDisplay::SourceOfPage(int page) const {
  const Pages& p = pages_;
  const Settings& s = settings();
  display::PageSource source;
  // Pages are at most twice the cover's size; a picture far beyond is refused undecoded.
  source.maxSize = pagestore::PageDecodeLimit(QSize(p.CoverWidth, p.CoverHeight));
  if (IsLocalBook() && p.BulkPages) {
    // A packed page: drawn into a picture of the cover's size at the zoom.
    source.path = p.BulkPageFile.Path();
    // Records count from 1, so page 0 or less asks for the first one.
    source.record = std::max(1, page);
    source.secured = p.SecuredBulkPages;
    source.canvas = QSize(p.CoverWidth * s.ZoomSetting, p.CoverHeight * s.ZoomSetting);
  } else {
    // A page file of a local book, or a web-served book's local copy.
    source.path = BookFolder().Child(PageFileName(page)).Path();
  }
  return source;
}

// Keeps the size limit of the current page's source but points it at the given file. Record and
// canvas are cleared because they apply to packed pages. A missing file or a folder gives a null
// picture.
QPixmap PageDisplay::PictureOf(const platform::FolderItem& file) {
  if (!file.Exists() || file.IsFolder()) return QPixmap();
  display::PageSource source = SourceOfPage(pages_.CurPage);
  source.path = file.Path();
  source.record = 0;
  source.canvas = QSize();
  return cache_.Obtain(source).picture;
}

// Returns a null picture when the page cannot be had, which LoadPage treats as the end of the
// program. The fetch flag is reset at each call, so LoadPage can tell whether this very download
// has already shown its message.
QPixmap PageDisplay::ObtainPagePicture() {
  Pages& p = pages_;
  Settings& s = settings();
  pageFetchReported_ = false;
  if (IsLocalBook()) {
    if (p.BulkPages) {
      const display::PageCache::Obtained page = cache_.Obtain(SourceOfPage(p.CurPage));
      // A store damaged before the page's record gives no page, as a damaged page file.
      if (page.walk == pagestore::WalkResult::Damaged) return QPixmap();
      // A record that holds no picture shows blank, and says which store it is in.
      if (page.recordDamaged) platform::TellDamagedFile(p.BulkPageFile);
      s.PackedPagePicture = page.picture.toImage();
      return page.picture;
    }
    return PictureOf(BookFolder().Child(p.curPagename));
  }
  // The order matters: an empty leftover is deleted first, so that the test for a missing file
  // then finds it gone and starts the download.
  p.LocalFile = BookFolder().Child(p.curPagename);
  // An empty copy is a failed fetch of an earlier run: fetch it again.
  if (p.LocalFile.Exists() && p.LocalFile.Length() == 0) p.LocalFile.Delete();
  // A page name the book folder refuses (its extension leads out) is not fetched either.
  if (!p.LocalFile.IsNull() && !p.LocalFile.Exists() && s.TempFolderWritable)
    DownloadWebFile(p, s.PageLoc, p.curPagename, p.LocalFile, true, &pageFetchReported_);
  return PictureOf(p.LocalFile);
}

// Switching it on starts nothing by itself; the next LoadPage does.
void PageDisplay::SetReadAhead(bool on) {
  readAhead_ = on;
  // What was asked before is dropped, and no longer kept in place of older pages.
  if (!on) cache_.ReadAhead({});
}

// Asks for the following page first, then the one before. Page 1 of 10 asks for page 2 only, page
// 10 for page 9 only, and nothing is asked once the program is ending.
void PageDisplay::ReadAheadAroundPage() {
  const Pages& p = pages_;
  if (!readAhead_ || p.QuickExitFlag || p.CurPage < 1) return;
  QList<display::PageSource> around;
  if (p.CurPage < p.LastPage) around.append(SourceOfPage(p.CurPage + 1));
  if (p.CurPage > 1) around.append(SourceOfPage(p.CurPage - 1));
  cache_.ReadAhead(around);
}

// Shows the page in CurPage. LoadWaitFlag drops calls that arrive while a load is under way, for
// instance from events handled during a download or a message. It is cleared near the end, so an
// early return added in between would block every later page turn.
void PageDisplay::LoadPage() {
  Pages& p = pages_;
  Settings& s = settings();
  if (p.LoadWaitFlag) return;
  p.LoadWaitFlag = true;

  SetWindowTop(p.mp, p.HideMP);
  if (p.conf_VLR_AutoLoadIPV) p.cnVideoControls->setVisible(false);
  if (p.conf_VLR_AutoLoadIPW) p.hotspots().CloseRunTimeMedia();
  // Stops the previous page's timer, which could otherwise turn the page just being loaded.
  p.tmrAutoAdvance->SetMode(0);
  s.PageLoadingFlag = true;
  // While this flag is up, the scroll handlers do not move the page, so setting the bar to 0 does
  // not shift the old picture or stop media by itself.
  p.VscrollManualFlag = true;
  p.vScroll->setValue(0);

  // If the screen width differs from the one last accepted, the whole display is fitted anew;
  // otherwise placing the toolbar for the new page is enough.
  s.ScreenAvailWidth = platform::host().AvailableGeometry().width();
  if (s.ScreenAvailWidth != p.LastScreenResHorizontal)
    ResizeDisplayToFit();
  else
    PositionNavToolBar();

  const bool local = IsLocalBook();
  if (local) {
    p.setCursor(Qt::WaitCursor);
  } else {
    // Qt keeps override cursors on a stack, so this one has to be matched by the
    // restoreOverrideCursor further down, under the same condition; else the wait cursor would
    // stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EnableNav(false);
  }
  if (!s.Text2Speech) {
    p.btnSpeak->setVisible(false);
    s.PageSpeakText.clear();
  }
  s.PollKeysFlag = false;
  if (!local) p.PollTimer->SetEnabled(false);
  // The old page's hot spots go before the new picture is fetched, so that none of them can be
  // used on the wrong page.
  p.hotspots().ClearHotspots();
  p.efPage->clear();
  p.curPagename = PageFileName(p.CurPage);
  CheckScreenRes();
  if (p.QuickExitFlag) platform::host().Quit();

  const QPixmap picture = ObtainPagePicture();
  if (picture.isNull()) {
    // The program cannot go on without the page; it says so before it ends.
    if (!p.QuickExitFlag) {
      // Set before the message, so that screen checks made while it is open or while the program
      // ends stay silent.
      p.QuickExitFlag = true;
      // A failed download has said what went wrong already.
      if (!pageFetchReported_)
        platform::host().MsgBox(QStringLiteral("The page file is missing or invalid. Cannot continue."),
                                platform::Icon::Stop, platform::Buttons::Ok, s.BookTitle);
    }
    platform::host().Quit();
  } else {
    p.picToView = picture;
    p.hotspots().ClearOutlines();
    p.Page->SetBackdrop(picture);
    SetHeight(p.Page, picture.height());
    // The canvas is narrower than its picture by the cropped sides: 900 with crops of 10 and 10
    // gives 880.
    SetWidth(p.Page, picture.width() - s.PageCropLeft - s.PageCropRight);
    const int bar = p.vScroll->width();
    // A page too wide for the screen starts two bar widths to the left, at -32 for a 16-pixel bar.
    // Otherwise the place is changed only if the page has left LeftOffset, as after a horizontal
    // scroll, and is then 0 for pictures of 800 or more and one bar width for smaller ones.
    if (s.ScreenAvailWidth < p.Page->width() + bar) {
      SetWindowLeft(p.Page, -2 * bar);
      p.LeftOffset = WindowLeft(p.Page);
    } else if (WindowLeft(p.Page) != p.LeftOffset) {
      SetWindowLeft(p.Page, picture.width() >= 800 ? 0 : bar);
      p.LeftOffset = WindowLeft(p.Page);
    }
    // vScroll_ValueChanged makes the same choice about MarginFix. The two must agree, or the page
    // would jump by that amount at the first scroll.
    if (WindowHeight() <= p.Cover->height())
      SetWindowTop(p.Page, p.vScroll->value() + p.PageOriginTop + s.MarginFix);
    else
      SetWindowTop(p.Page, p.PageOriginTop);
    SetHeight(p.Page, p.Page->height() + s.MarginFix);

    p.hotspots().LoadPageHotSpots();
    p.btnNext->setVisible(p.CurPage != p.LastPage);
    p.btnPrev->setVisible(p.CurPage > 1);
  }

  p.setCursor(Qt::ArrowCursor);
  s.PollKeysFlag = true;
  // Keyboard polling comes back for every book once start-up is done, web-served ones too.
  if (p.LoadComplete) p.PollTimer->SetEnabled(true);
  if (!local) {
    EnableNav(true);
    QApplication::restoreOverrideCursor();
  }
  p.Page->setFocus();
  p.inPageMedia().LoadFlashMedia();
  if (s.AuthoringMode) p.hotspots().ARefreshAllRectangles();
  p.VscrollManualFlag = false;
  p.setCursor(Qt::ArrowCursor);
  // Speech of the previous page is silenced here, before PageSpeak is called for the new one
  // further down.
  if (Vis(p.btnSpeak)) {
    p.media().SilenceSpeech();
    s.IsSpeaking = false;
  }
  // Page_Paint leaves the stamps out while this flag is up, so it has to come down before the
  // repaint is asked for.
  s.PageLoadingFlag = false;
  p.Page->update();
  if (s.AuthoringMode) p.iwTemp->SetBackdrop(p.Page->Backdrop);
  if (s.LastUsedDataLoaded && s.conf_ActivityPageTracking)
    tracking::ActivityTracking(p, pagelabels::ActivityLabel(p.CurPage, p.FMPages), QStringLiteral("read"));
  // The manual flag is already down, so if the bar was scrolled, hScroll_ValueChanged acts on this
  // and puts the page's left edge back to 0.
  p.hScroll->setValue(0);
  ShowScrollBars();
  p.media().PageSpeak();
  s.PageLinkCount = p.CurPage;
  if (s.conf_VLR_TitleShowPageNum)
    p.setWindowTitle(s.BookTitle + QLatin1Char(' ') + pagelabels::TitleLabel(p.CurPage, p.FMPages));
  p.LoadWaitFlag = false;
  s.MyHTMLShown = false;
  if (!picture.isNull()) readAheadSoon_.start();
}

// Switches itself off first, so one timeout turns at most one page. An AutoPage of 0 or less turns
// none, and one past the end leads to the last page.
void PageDisplay::tmrAutoAdvance_Action() {
  Pages& p = pages_;
  p.tmrAutoAdvance->SetMode(0);
  if (p.AutoPage > 0) {
    p.CurPage = std::min(p.AutoPage, p.LastPage);
    LoadPage();
  }
}

void PageDisplay::Page_Paint(QPainter& g) {
  if (!settings().PageLoadingFlag) ShowStamps(g);
  pages_.hotspots().PaintOutlines(g);
}

// Fields 2 to 5 of an entry are x, y, width and height, field 7 the file name; value() gives an
// empty string where an entry is too short. With 10, 20, 100 and 50 at zoom 2, the stamp fills 200
// by 100 pixels at 20, 40, taken from the top left 100 by 50 of its picture, so a larger picture
// is cut and not shrunk.
void PageDisplay::ShowStamps(QPainter& g) {
  Pages& p = pages_;
  if (settings().PageLoadingFlag || p.StampArray.isEmpty()) return;
  const int Z = settings().ZoomSetting;
  const platform::FolderItem folder = BookFolder();
  for (const QString& entry : p.StampArray) {
    const QStringList f = entry.split(QLatin1Char('|'));
    const int x = hotspots::Trunc(hotspots::Val(f.value(2)));
    const int y = hotspots::Trunc(hotspots::Val(f.value(3)));
    const int w = hotspots::Trunc(hotspots::Val(f.value(4)));
    const int h = hotspots::Trunc(hotspots::Val(f.value(5)));
    const QString name = f.value(7);
    // A stamp is a picture of the book folder itself, never a path elsewhere.
    const std::optional<platform::FolderItem> file = platform::SafeChild(folder, name);
    if (!file || !file->Exists() || file->IsFolder()) continue;
    // Four characters hold ".jpg" with its dot but "jpeg" without one, hence the odd comparison
    // for photo.jpeg.
    const QString ext = name.right(4).toLower();
    const bool png = ext == QLatin1String(".png");
    const bool gif = ext == QLatin1String(".gif");
    const bool jpeg = ext == QLatin1String(".jpg") || ext == QLatin1String("jpeg");
    if (!png && !gif && !jpeg) continue;
    const QImage stamp = StampPicture(file->Path(), png);
    if (png || jpeg) {
      g.setPen(QColor(0, 0, 0));
      g.setBrush(Qt::NoBrush);
      // The black outline runs around the whole canvas, not around the stamp. drawRect with a
      // one-pixel pen covers one pixel more than the given size, so 1 is taken off to keep the
      // right and lower lines visible.
      g.drawRect(0, 0, g.device()->width() - 1, g.device()->height() - 1);
    }
    if (!stamp.isNull()) g.drawImage(QRect(x * Z, y * Z, w * Z, h * Z), stamp, QRect(0, 0, w, h));
  }
}

// Stamps are drawn at every paint, so decoded ones are kept by path and reused while the file's
// state is unchanged. A picture that fails to decode is kept as a null image too, and is tried
// again only when the file changes.
QImage PageDisplay::StampPicture(const QString& path, bool png) {
  const display::FileState state = display::FileState::Of(path);
  const auto found = stamps_.constFind(path);
  if (found != stamps_.cend() && found->state == state) return found->picture;
  // Read through the file layer, which reads regular files only: a FIFO or a device in a
  // stamp's place would block the page turn for ever.
  bool ok = false;
  QByteArray bytes = platform::FolderItem(path).ReadAll(64 * platform::ceilings::kMiB, &ok);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  // The format is fixed for PNG names; with an empty format the reader works it out from the
  // content.
  QImageReader reader(&buffer, png ? "png" : QByteArray());
  reader.setAllocationLimit(64);
  const QImage stamp = ok ? reader.read() : QImage();
  // A book has a handful of stamp pictures; far more starts the list again.
  if (stamps_.size() >= 256) stamps_.clear();
  // The state is taken before reading and compared again afterwards: a file that changed in
  // between may have been read half old and half new, so that result is shown but not kept.
  if (display::FileState::Of(path) == state) stamps_.insert(path, Stamp{state, stamp});
  return stamp;
}

// ---- Going to pages ----

void PageDisplay::GoToPage() {
  Pages& p = pages_;
  SaveHotListInAuthoring();
  const QString text = p.efPage->text().trimmed();
  if (text.isEmpty()) return;
  // OldPageNum, when set, takes precedence as the page to return to and is used up. This happens
  // before the entry is judged, so JumpBackPage is updated even when the entry only causes a beep.
  p.JumpBackPage = p.CurPage;
  if (p.OldPageNum > 0) {
    p.JumpBackPage = p.OldPageNum;
    p.OldPageNum = 0;
  }
  pagelabels::Numbering book;
  book.fmPages = p.FMPages;
  book.lastPage = p.LastPage;
  book.orientationPageStart = p.OrientationPageStart;
  // The first chapter's tag does not count the front pages, so they are added: a tag of 5 with 10
  // front pages gives page 15.
  book.chapter1FirstPage = hotspots::Trunc(hotspots::Val(AppObject().MyMenu().mnuChap[1].Tag)) + p.FMPages;
  const pagelabels::PageFieldEntry entry = pagelabels::ReadPageField(text, book);
  if (entry.outcome == pagelabels::PageFieldEntry::Outcome::Beep) {
    platform::host().Beep();
    return;
  }
  StopOrHideInPageMedia();
  p.btnGoBack->setVisible(true);
  // An entry may be accepted without naming a target; media is then stopped and the go-back button
  // shown, but the page stays.
  if (entry.target) {
    p.CurPage = *entry.target;
    LoadPage();
  }
}

// On the last page the number stays, but the page is loaded again all the same.
void PageDisplay::GoToNextPage() {
  Pages& p = pages_;
  p.media().StopSoundVideo();
  SaveHotListInAuthoring();
  if (p.CurPage < p.LastPage) ++p.CurPage;
  LoadPage();
}

void PageDisplay::GoToPrevPage() {
  Pages& p = pages_;
  p.media().StopSoundVideo();
  SaveHotListInAuthoring();
  p.CurPage = p.CurPage > 1 ? p.CurPage - 1 : 1;
  LoadPage();
}

// Chooses the opening page and readies the window for reading. It only sets CurPage and does not
// call LoadPage itself.
void PageDisplay::GoOpenToPage() {
  Pages& p = pages_;
  Settings& s = settings();
  // The page the book opens at without a usable bookmark.
  int opening = s.VLFBookFlag ? s.OpenToPage + p.FMPages : s.OpenToPage;
  if (s.OpenToPageSet) opening = s.OpenToPage;
  bool fromBookmark = false;
  if (s.AllowBookmarks) {
    p.study().ReadBookMarkPage();
    // A bookmark past the end falls back to the open-to page as the configuration stores
    // it, with nothing added, limited to the book's pages as the open-to page is.
    if (p.BookMarkPage >= 1) {
      // In a book of 200 pages with OpenToPage 5, a bookmark at 150 is used as it is, while one at
      // 250 leads to page 5.
      p.CurPage = p.BookMarkPage <= p.LastPage ? p.BookMarkPage
                  : p.LastPage >= 1           ? std::clamp(s.OpenToPage, 1, p.LastPage)
                                              : s.OpenToPage;
      fromBookmark = true;
    }
  }
  // An open-to page past the book's pages would leave nothing to show.
  if (!fromBookmark) p.CurPage = p.LastPage >= 1 ? std::clamp(opening, 1, p.LastPage) : opening;

  for (int i = 0; i < 30; ++i) p.HotSpot[i]->setText(QString());
  for (CanvasTag* issue : p.Issues) {
    issue->setVisible(false);
    SetWindowTop(issue, -800);
  }
  for (QWidget* b : {p.cmdCheck, p.cmdCheckB, p.cmdCheckC, p.cmdSave}) b->setVisible(false);
  p.ppMenu->SetValue(1);
  p.vScroll->setVisible(true);
  SetHeight(p.ppMenu, p.Page->height());
  SetWidth(p.ppMenu, p.Page->width() + WindowLeft(p.vScroll) + p.vScroll->width());
  p.study().LoadKeyTerms();
  p.study().ReadAnnotationFile();
  // From here on ResizeDisplayToFit and the window events lay out a page instead of the cover.
  p.FirstPageLoaded = true;
  if (!p.picToView.isNull() && p.picToView.width() > p.Page->width()) SetWidth(p.Page, p.picToView.width());
  p.Page->setFocus();
  p.btnGoBack->setVisible(false);
  keyboard::BuildKeyTable();
  p.PollTimer->SetMode(2);
  p.PollTimer->SetEnabled(true);
  const int pageBottom = WindowTop(p.Page) + p.Page->height();
  // Grows the window to the page's foot if that is hidden and there is room. A foot at 730 in a
  // 700-high window, with a margin of 60 on a 1040 screen, needs 790 and fits, so the window
  // becomes 730 high.
  if (WindowHeight() < s.ScreenAvailHeight && WindowHeight() < pageBottom &&
      pageBottom + s.WindowHeightMargin <= s.ScreenAvailHeight)
    SetWindowSize(WindowWidth(), pageBottom);
}

// ---- Navigation controls and scrolling ----

void PageDisplay::vScroll_ValueChanged() {
  Pages& p = pages_;
  Settings& s = settings();
  if (p.ScrollingBusyFlag) return;
  if (!p.VscrollManualFlag) {
    p.ScrollingBusyFlag = true;
    p.hScroll->setVisible(false);
    StopOrHideInPageMedia();
    p.vScroll->setFocus();
    // Has to be asked before the page moves, because it compares the frame with the page's present
    // position; afterwards the answer would be wrong.
    const bool framed = PageFramed();
    if (WindowHeight() <= p.Cover->height())
      SetWindowTop(p.Page, p.PageOriginTop + s.MarginFix - p.vScroll->value());
    else
      SetWindowTop(p.Page, p.PageOriginTop - p.vScroll->value());
    if (framed) FrameThePage();
    s.DefinitionTerm.clear();
    p.Page->update();
    RefreshOutlinesInAuthoring();
    p.ScrollingBusyFlag = false;
  }
  ShowScrollBars();
}

// The page frame is a one-pixel outline around the page canvas: when the page scrolls, its
// frame goes with it (a frame left behind would draw its line across the page).
bool PageDisplay::PageFramed() const {
  const Pages& p = pages_;
  return WindowLeft(p.recBorder) == WindowLeft(p.Page) - 1 && WindowTop(p.recBorder) == WindowTop(p.Page) - 1;
}

void PageDisplay::FrameThePage() {
  Pages& p = pages_;
  // A page at 10, 30 of 900 by 700 gets a frame at 9, 29 of 902 by 702. PageFramed looks for just
  // this offset of one pixel.
  SetWindowBounds(p.recBorder, WindowLeft(p.Page) - 1, WindowTop(p.Page) - 1, p.Page->width() + 2,
                  p.Page->height() + 2);
}

// Does nothing at all while LoadPage holds the manual flag, whereas the vertical handler still
// refreshes the bars. A value of 100 puts the page's left edge at -100.
void PageDisplay::hScroll_ValueChanged() {
  Pages& p = pages_;
  if (p.ScrollingBusyFlag || p.VscrollManualFlag) return;
  p.ScrollingBusyFlag = true;
  StopOrHideInPageMedia();
  p.vScroll->setFocus();
  const bool framed = PageFramed();
  SetWindowLeft(p.Page, -p.hScroll->value());
  if (framed) FrameThePage();
  settings().DefinitionTerm.clear();
  p.Page->update();
  RefreshOutlinesInAuthoring();
  p.ScrollingBusyFlag = false;
  ShowScrollBars();
}

bool PageDisplay::ppMenu_MouseWheel(int, int, int, int) { return false; }
bool PageDisplay::Page_MouseWheel(int, int, int, int) { return false; }
bool PageDisplay::efPage_MouseWheel(int, int, int, int) { return false; }

bool PageDisplay::efPage_MouseDown(int, int) {
  settings().FocusedFieldCode = 99;
  return false;
}

// Returning true swallows the key. The letter O is refused when the book has no orientation pages,
// and a full stop always. Codes 3 and 13 go to the page typed; in an empty field they pass to
// CheckIllegalChar like other keys, as does an empty key text.
bool PageDisplay::efPage_KeyDown(const QString& key) {
  Pages& p = pages_;
  Settings& s = settings();
  const QChar c = key.isEmpty() ? QChar() : key[0];
  if (p.OrientationPageStart < 1 && (c == QLatin1Char('O') || c == QLatin1Char('o'))) return true;
  s.FocusedFieldCode = 99;
  if (c.unicode() == 3 || c.unicode() == 13) {
    if (!p.efPage->text().isEmpty()) {
      GoToPage();
      return true;
    }
  } else if (c == QLatin1Char('.')) {
    return true;
  }
  return CheckIllegalChar(key);
}

bool PageDisplay::btnGoToPageText_MouseDown(int, int) { return true; }
void PageDisplay::btnGoToPageText_MouseUp(int, int) {}

bool PageDisplay::btnGoToPage_MouseDown(int, int) {
  GoToPage();
  pages_.setCursor(Qt::PointingHandCursor);
  return false;
}

bool PageDisplay::btnPrev_MouseDown(int, int) {
  GoToPrevPage();
  pages_.setCursor(Qt::PointingHandCursor);
  return false;
}

bool PageDisplay::btnNext_MouseDown(int, int) {
  GoToNextPage();
  pages_.setCursor(Qt::PointingHandCursor);
  return false;
}

// JumpBackPage is not changed here, so pressing again leads to the same page. With none recorded,
// only the sound is stopped and the author's list saved.
bool PageDisplay::btnGoBack_MouseDown(int, int) {
  Pages& p = pages_;
  p.media().StopSoundVideo();
  SaveHotListInAuthoring();
  if (p.JumpBackPage >= 1) {
    p.CurPage = std::min(p.JumpBackPage, p.LastPage);
    LoadPage();
  }
  p.setCursor(Qt::PointingHandCursor);
  return false;
}

// The press is only claimed; the zoom itself runs on release.
bool PageDisplay::btnZoom_MouseDown(int, int) { return true; }
void PageDisplay::btnZoom_MouseUp(int, int) { ZoomPage(); }

void PageDisplay::Menu_Action() {
  Pages& p = pages_;
  ShowNav(false);
  p.media().StopSoundVideo();
  // Back to the cover with the menu links.
  p.ppMenu->SetValue(0);
  p.vScroll->setVisible(false);
  SetHeight(p.ppMenu, p.Cover->height());
  SetWidth(p.ppMenu, p.Cover->width());
}

// LoadPage comes first because the widths below are taken from the picture and canvas it sets.
// FirstPageLoaded must be set before ResizeDisplayToFit, which would otherwise lay out the cover.
void PageDisplay::OpenButton_Action() {
  Pages& p = pages_;
  LoadPage();
  if (p.Page->width() < p.picToView.width()) SetWidth(p.Page, p.picToView.width());
  p.ppMenu->SetValue(1);
  p.vScroll->setVisible(true);
  SetHeight(p.ppMenu, p.Page->height());
  SetWidth(p.ppMenu, p.Page->width() + WindowLeft(p.vScroll) + p.vScroll->width());
  p.study().LoadKeyTerms();
  p.FirstPageLoaded = true;
  ResizeDisplayToFit();
  ShowNav(true);
  p.Page->setFocus();
  // ShowNav(true) has just shown this button, so it is hidden after that call; there is no page to
  // go back to yet.
  p.btnGoBack->setVisible(false);
  p.study().ReadAnnotationFile();
  keyboard::BuildKeyTable();
  p.PollTimer->SetMode(2);
  settings().HotLinkType = 2;
}

void PageDisplay::tmrMacRefresh_Action() { pages_.hotspots().ARefreshAllRectangles(); }
void PageDisplay::tmrRefreshPages_Action() { pages_.hotspots().ARefreshAllRectangles(); }

// ---- Window events ----

bool PageDisplay::Event_CancelClose() {
  if (settings().AuthoringMode) {
    platform::host().MsgBox(
        QStringLiteral("Please click the HotLinks button to exit authoring mode before exiting the program."));
    return true;
  }
  pages_.media().StopSoundVideo();
  return false;
}

void PageDisplay::Event_Minimize() {
  if (settings().FlashRolvyOpen) pages_.media().CloseFlashRolvy();
}

// A screen wider than the largest allowed window takes the window out of the maximised state
// again. The page is loaded before the fit, which works with the page's size.
void PageDisplay::Event_Maximize() {
  Pages& p = pages_;
  if (settings().ScreenAvailWidth > kMaxWindowWidth) p.showNormal();
  LoadPage();
  ResizeDisplayToFit();
  ShowScrollBars();
}

void PageDisplay::Event_Restore() {
  Pages& p = pages_;
  CheckScreenRes();
  if (!p.FirstPageLoaded) return;
  const int W = WindowWidth();
  if (p.MinPagesWidth < W)
    SetWindowLeft(p.Page, (W - p.Page->width()) / 2);
  else if (settings().ScreenAvailWidth < p.Page->width() + p.vScroll->width())
    SetWindowLeft(p.Page, -2 * p.vScroll->width());
  else
    SetWindowLeft(p.Page, (W - p.Page->width()) / 2);
  // LoadPage compares the page's position with LeftOffset and would move the page again if the new
  // place were not recorded. For example, a 900-wide page in a 1200 window is centred at 150.
  p.LeftOffset = WindowLeft(p.Page);
  ResizeDisplayToFit();
}

void PageDisplay::Event_Moved() {
  if (settings().PlatformName == QLatin1String("Mac")) pages_.update();
}

// Both bars stay hidden while the frame is being dragged; ShowScrollBars brings back the needed
// ones once the resize has settled.
void PageDisplay::Event_Resizing() {
  pages_.vScroll->setVisible(false);
  pages_.hScroll->setVisible(false);
  pages_.Page->update();
}

// Lays the window out again once its size has settled. The panel is hidden for the duration, and
// each way out shows it again, including the early return for a window without a page.
void PageDisplay::Event_Resized() {
  Pages& p = pages_;
  Settings& s = settings();
  if (inResized_) return;
  inResized_ = true;
  const QSize before(WindowWidth(), WindowHeight());
  // Whatever way the handler ends, a size it set itself is not taken for a new resize.
  struct Done {
    PageDisplay& d;
    QSize before;
    ~Done() {
      // The grace period starts only if the size really changed here; otherwise a genuine resize
      // by the user within the next 500 ms would be ignored.
      if (QSize(d.WindowWidth(), d.WindowHeight()) != before) d.ownResize_.setRemainingTime(500);
      d.inResized_ = false;
    }
  } done{*this, before};
  p.ppMenu->setVisible(false);
  if (WindowWidth() > kMaxWindowWidth) {
    SetWindowSize(kMaxWindowWidth, WindowHeight());
    ResizeDisplayToFit();
  }
  if (p.FirstPageLoaded) {
    // A window at least as high as the cover is set to cover plus toolbar: with 700 and 40,
    // windows of 720 and of 900 both become 740. A lower window keeps its height and gets the
    // vertical bar.
    if (p.Cover->height() <= WindowHeight()) {
      SetHeight(p.ppMenu, p.Cover->height() + p.iwToolBar->height());
      SetWindowSize(WindowWidth(), p.ppMenu->height());
      SetHeight(p.Page, WindowHeight());
    } else {
      p.vScroll->setVisible(true);
    }
  }
  if (WindowWidth() < p.MinPagesWidth) {
    SetWindowLeft(p.Page, -2 * p.vScroll->width());
    p.LeftOffset = WindowLeft(p.Page);
  }
  if (!p.isFullScreen()) {
    if (p.FirstPageLoaded) {
      LoadPage();
    } else if (p.InitialResizeDone) {
      const int W = WindowWidth(), H = WindowHeight();
      SetWidth(p.ppMenu, W + WindowLeft(p.ppMenu));
      SetWidth(p.Cover, p.ppMenu->width());
      // For a toolbar that starts left of the window this makes it end at the right edge: with W
      // 900 and a left of -5, the width is 900 - 5 + 10 = 905, reaching from -5 to 900.
      SetWidth(p.iwToolBar, W + WindowLeft(p.iwToolBar) + 2 * std::abs(WindowLeft(p.iwToolBar)));
      SetWidth(p.buttonbar, p.iwToolBar->width());
      SetHeight(p.ppMenu, H);
      SetHeight(p.Page, p.ppMenu->height());
      SetHeight(p.Cover, p.Page->height());
      SetWindowLeft(p.vScroll, W - p.vScroll->width());
      SetHeight(p.vScroll, H - WindowTop(p.vScroll));
      p.update();
      p.buttonbar->update();
      p.Cover->update();
      // The opening panel is shown again, as after a completed resize with a page.
      p.ppMenu->setVisible(true);
      return;
    }
  }
  ResizeDisplayToFit();
  p.Page->update();
  if (s.AuthoringMode) p.hotspots().ARefreshAllRectangles();
  ShowScrollBars();
  // Events handled here still find inResized_ set, so a resize among them is dropped by the filter
  // and does not start this handler again.
  App::DoEvents();
  p.ppMenu->setVisible(true);
}

// Checks the screen at each press that reaches the window, so a resolution changed while the
// program was running is noticed without waiting for a page turn.
bool PageDisplay::Event_MouseDown(int, int) {
  CheckScreenRes();
  return false;
}

// Moving the bar is enough, as its change handler moves the page: at 150, a deltaY of 2 asks for
// 350 and one of -1 for 50. The filter ends the event whatever is returned here.
bool PageDisplay::Event_MouseWheel(int, int, int, int deltaY) {
  pages_.vScroll->setValue(pages_.vScroll->value() + kWheelStep * deltaY);
  return false;
}
