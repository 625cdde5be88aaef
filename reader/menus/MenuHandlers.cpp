/*
 * Turns toolbar mouse events and menu choices into actions on one reader window. A menu choice
 * arrives through the shared menu bar's callback, goes to MenuChosen and is routed by item name to
 * a handler that works from the item's index or Tag. Addresses from the Special, Web Links and
 * Help menus go through OpenAddress, which may refuse them; Contents choices become a page number
 * in CurPage before the page is loaded. The toolbar hints share a single label, so a new hint
 * replaces the one before it.
 */
#include "MenuHandlers.h"

#include "authoring/AuthoringMode.h"
#include "authoring/HotList.h"
#include "media/MediaWindows.h"
#include "menus/MyMenuBar.h"
#include "display/PageDisplay.h"
#include "quizzes/LocalHtmlPages.h"
#include "tracking/TrackingSubmission.h"
#include "tracking/TrackingActions.h"
#include "tracking/TrackingExport.h"
#include "tracking/TrackingStartup.h"
#include "window/Pages.h"

#include <QColor>
#include <QFileInfo>
#include <QUrl>
#include <QCursor>
#include <QLabel>
#include <QPalette>

#include "app/App.h"
#include "app/ServiceHosts.h"
#include "menus/AboutWindow.h"
#include "menus/KeyboardPolling.h"
#include "menus/OptionsWindow.h"
#include "platform/Host.h"
#include "window/Controls.h"
#include "window/Pages.h"

namespace {
const QColor kHintBlue(0, 0, 255);
const QColor kHintGrey(25, 25, 25);
}  // namespace

// The cursor is always the whole window's, never a single control's.
void MenuHandlers::SetWindowCursor(Qt::CursorShape shape) { pages_.setCursor(QCursor(shape)); }

// The text and colour are set on each call because every control uses the same label. The hint's
// top is the control's top plus its height: a control at 10 that is 24 high gets its hint at 34.
void MenuHandlers::ShowHint(const QWidget* control, const QString& text, const QColor& colour) {
  QLabel* tip = pages_.TIpText;
  tip->setText(text);
  QPalette pal = tip->palette();
  pal.setColor(QPalette::WindowText, colour);
  tip->setPalette(pal);
  tip->setVisible(true);
  tip->raise();
  SetWindowBounds(tip, WindowLeft(control), WindowTop(control) + control->height(), tip->width(), tip->height());
}

// The cursor changes before the setting is looked at, so a control still shows the finger when
// hints are switched off.
void MenuHandlers::EnterHinted(const QWidget* control, const QString& text) {
  SetWindowCursor(Qt::PointingHandCursor);
  if (!settings().ShowToolTips) return;
  ShowHint(control, text, kHintBlue);
}

// Hides the label without asking ShowToolTips, because the speech hint appears even when that
// setting is off.
void MenuHandlers::ExitHinted() {
  SetWindowCursor(Qt::ArrowCursor);
  pages_.TIpText->setVisible(false);
}

void MenuHandlers::btnGlossary_MouseEnter() { EnterHinted(pages_.btnGlossary, QStringLiteral("Show Glossary")); }
void MenuHandlers::btnGlossary_MouseExit() { ExitHinted(); }
void MenuHandlers::btnAnnotations_MouseEnter() { EnterHinted(pages_.btnAnnotations, QStringLiteral("Show Annotation")); }
void MenuHandlers::btnAnnotations_MouseExit() { ExitHinted(); }
void MenuHandlers::btnGoToPage_MouseEnter() { EnterHinted(pages_.btnGoToPage, QStringLiteral("Jump to page")); }
void MenuHandlers::btnGoToPage_MouseExit() { ExitHinted(); }
void MenuHandlers::btnPrev_MouseEnter() { EnterHinted(pages_.btnPrev, QStringLiteral("Prev Page")); }
void MenuHandlers::btnPrev_MouseExit() { ExitHinted(); }
void MenuHandlers::btnNext_MouseEnter() { EnterHinted(pages_.btnNext, QStringLiteral("Next Page")); }
void MenuHandlers::btnNext_MouseExit() { ExitHinted(); }
void MenuHandlers::btnGoBack_MouseEnter() { EnterHinted(pages_.btnGoBack, QStringLiteral("Jump back")); }
void MenuHandlers::btnGoBack_MouseExit() { ExitHinted(); }
void MenuHandlers::btnQuiz_MouseEnter() { EnterHinted(pages_.btnQuiz, QStringLiteral("Practice Test")); }
void MenuHandlers::btnQuiz_MouseExit() { ExitHinted(); }
void MenuHandlers::btnTest_MouseEnter() { EnterHinted(pages_.btnTest, QStringLiteral("Test")); }
void MenuHandlers::btnTest_MouseExit() { ExitHinted(); }
void MenuHandlers::btnMidterm_MouseEnter() { EnterHinted(pages_.btnMidterm, QStringLiteral("Test")); }
void MenuHandlers::btnMidterm_MouseExit() { ExitHinted(); }
void MenuHandlers::btnFinal_MouseEnter() { EnterHinted(pages_.btnFinal, QStringLiteral("Test")); }
void MenuHandlers::btnFinal_MouseExit() { ExitHinted(); }
void MenuHandlers::btnPipit_MouseEnter() { EnterHinted(pages_.btnPipit, QStringLiteral("Pipit")); }
void MenuHandlers::btnPipit_MouseExit() { ExitHinted(); }
void MenuHandlers::btnProcess_MouseEnter() { EnterHinted(pages_.btnProcess, QStringLiteral("HotLinks")); }
void MenuHandlers::btnProcess_MouseExit() { ExitHinted(); }
void MenuHandlers::btnNotes_MouseEnter() { EnterHinted(pages_.btnNotes, QStringLiteral("Notes")); }
void MenuHandlers::btnNotes_MouseExit() { ExitHinted(); }
void MenuHandlers::btnZoom_MouseEnter() { EnterHinted(pages_.btnZoom, QStringLiteral("Zoom")); }
void MenuHandlers::btnZoom_MouseExit() { ExitHinted(); }

// Does not use EnterHinted, since a field for typing needs the text cursor and not the finger.
void MenuHandlers::efPage_MouseEnter() {
  SetWindowCursor(Qt::IBeamCursor);
  if (!settings().ShowToolTips) return;
  ShowHint(pages_.efPage, QStringLiteral("Enter page number"), kHintBlue);
}

void MenuHandlers::efPage_MouseExit() {
  ExitHinted();
  // Only this exit handler also clears FocusedFieldCode; the toolbar buttons leave it as it is.
  settings().FocusedFieldCode = 0;
}

// The speech hint shows whether hints are on or not, in the label's own grey.
void MenuHandlers::btnSpeak_MouseEnter() {
  SetWindowCursor(Qt::PointingHandCursor);
  ShowHint(pages_.btnSpeak, QStringLiteral("Click or press Ctrl+Space to start/stop speech."), kHintGrey);
  // ShowHint keeps whatever width the label has, so the long speech text gets its 500 pixels here.
  pages_.TIpText->resize(500, pages_.TIpText->height());
}

void MenuHandlers::btnSpeak_MouseExit() { ExitHinted(); }

void MenuHandlers::buttonbar_MouseEnter() { SetWindowCursor(Qt::ArrowCursor); }
bool MenuHandlers::buttonbar_MouseDown(int, int) { return true; }
bool MenuHandlers::buttonbar_MouseWheel(int, int, int, int) { return false; }
bool MenuHandlers::cnIcon_MouseDown(int, int, int) { return false; }

// The setting is read on each tick, so polling can be switched off and on without touching the
// timer.
void MenuHandlers::PollTimer_Action() {
  if (settings().KeyPollingOff) return;
  keyboard::PollKeys(pages_);
}

namespace {
// The book's File and Contents items are removed on the same platform on which the
// chapter items are left to automatic enabling alone: the Mac. Linux takes the other side,
// so that its File menu, the only home of Exit, stays.
bool removesChapterItems(const QString& platform) {
  return platform.compare(QLatin1String("Mac"), Qt::CaseInsensitive) == 0;
}
}  // namespace

// Runs just before a menu opens, through onRefresh. Chapters hidden by RemoveChaptersAbove are
// enabled here too but stay hidden, since no step here makes an item visible.
void MenuHandlers::Event_EnableMenuItems() {
  MyMenuBar& m = AppObject().MyMenu();
  const Settings& s = settings();
  // Every item has automatic enabling and a handler: a refresh first enables them all,
  // the chapter items 23 to 50 and the section items included.
  m.EnableAll();
  // Until the book is loaded the refresh ends here, and the Special item keeps the visibility it
  // had.
  if (!pages_.LoadComplete) return;
  m.mnuChap[0].SetEnabled(true);
  if (!removesChapterItems(s.PlatformName))
    for (int i = 1; i <= 22; ++i) m.mnuChap[i].SetEnabled(true);
  // The title is compared without regard to case. With any other title the Special item is hidden,
  // and a later refresh does not bring it back.
  if (s.conf_Title.compare(QLatin1String("Mirastep VelmoraPublish"), Qt::CaseInsensitive) != 0)
    m.mnuSpecial.SetVisible(false);
}

MenuHandlers::MenuHandlers(Pages& pages) : pages_(pages) {
  // The menus are the application's; the window made last answers them.
  AppObject().MyMenu().onChoose = [this](const QString& name, int index, const QString& tag) {
    MenuChosen(name, index, tag);
  };
  AppObject().MyMenu().onRefresh = [this] { Event_EnableMenuItems(); };
}

// Both callbacks hold this object's pointer, so they are emptied before it goes; the menu bar
// tests them before calling, and a later choice then does nothing. The application object may
// already be gone at this point, hence the check.
MenuHandlers::~MenuHandlers() {
  if (AppObjectExists()) {
    AppObject().MyMenu().onChoose = nullptr;
    AppObject().MyMenu().onRefresh = nullptr;
  }
}

// Routes by name alone. Chapter sections arrive as mnuChap with their own Tag, so they need no
// branch of their own, and a name not listed here is ignored.
void MenuHandlers::MenuChosen(const QString& name, int index, const QString& tag) {
  if (name == QLatin1String("mnuFile")) {
    mnuFile_Action(index);
  } else if (name == QLatin1String("mnuSpecial")) {
    mnuSpecial_Action(tag);
  } else if (name == QLatin1String("mnuChap")) {
    mnuChap_Action(tag);
  } else if (name == QLatin1String("mnuChapFM")) {
    mnuChapFM_Action(tag);
  } else if (name == QLatin1String("mnuWeb")) {
    mnuWeb_Action(index, tag);
  } else if (name == QLatin1String("mnuHelp")) {
    mnuHelp_Action(index, tag);
  } else if (name == QLatin1String("mnuFileQuit")) {
    // The quit item's own action: every window is asked to close.
    pages_.close();
  }
}

// Items are told apart by index, and their Tags play no part. An index outside 1 to 6 does
// nothing.
void MenuHandlers::mnuFile_Action(int index) {
  Settings& s = settings();
  TrackingActions& tracking = pages_.tracking().actions();
  switch (index) {
    case 1:
      if (s.SaveResultsAsHTML)
        ShowSavedQuizData();
      else
        tracking.DisplayTrackingData();
      break;
    case 2:
      pages_.submission().SubmitTrackingData();
      break;
    case 3:
      s.TrackingChoiceFlag = false;
      pages_.tracking().ShowSelectTrackingFileWindow();
      break;
    case 4:
      tracking.CopyTrackingFile();
      break;
    case 5:
      tracking.MoveTrackingFile();
      break;
    case 6:
      tracking::SaveTrackingDataAsText(pages_);
      break;
    default:
      break;
  }
}

bool MenuHandlers::mnuSpecial_Action(const QString& tag) {
  // The empty path names the program folder.
  const platform::FolderItem item = tag.isEmpty() ? settings().ProgramFolder : platform::FolderItem(tag);
  // The path is turned into a file address so that OpenAddress applies its check for files the
  // desktop would run. A missing folder or file is passed over silently, and the result is true
  // either way.
  if (!item.IsNull() && item.Exists()) OpenAddress(QUrl::fromLocalFile(item.AbsolutePath()).toString());
  return true;
}

QString MenuHandlers::DefaultHelpURL() { return QStringLiteral("https://") + hosts::PublisherDomain() + QLatin1Char('/'); }

// Returns false for an empty or refused address, otherwise what the host's OpenUrl reports.
// Callers in the menus ignore the result, so a refused address simply opens nothing.
bool MenuHandlers::OpenAddress(const QString& address, bool strict) {
  if (address.isEmpty()) return false;
  const QUrl url(address, QUrl::TolerantMode);
  // A strict address must name its scheme: "example.org" has an empty one and is refused, as is a
  // file address.
  if (strict) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
      return false;
  }
  // An address without a scheme is looked up as a path. The isFile test matters because folders
  // usually carry the execute permission too and would otherwise be refused. Desktop launchers are
  // refused by suffix, whether or not they are marked executable.
  if (url.isLocalFile() || url.scheme().isEmpty()) {
    const QFileInfo info(url.isLocalFile() ? url.toLocalFile() : address);
    if ((info.isFile() && info.isExecutable()) ||
        info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
      return false;
  }
  return platform::host().OpenUrl(url);
}

// Item 1 ignores its Tag and uses the window's Syllabus under the strict rule; items 2 to 6 open
// their Tags. An empty address ends in OpenAddress without effect.
void MenuHandlers::mnuWeb_Action(int index, const QString& tag) {
  if (index == 1) {
    // The syllabus address comes from the instructor's downloaded annotations.
    OpenAddress(pages_.Syllabus, true);
  } else if (index >= 2 && index <= 6) {
    OpenAddress(tag);
  }
}

void MenuHandlers::mnuHelp_Action(int index, const QString& tag) {
  const Settings& s = settings();
  switch (index) {
    case 1:
      // The first address that is not empty wins: the custom one, then the publisher's, then the
      // built-in one.
      if (!s.CustomHelpMenu.isEmpty())
        OpenAddress(s.CustomHelpMenu);
      else if (!s.conf_PublisherHelpURL.isEmpty())
        OpenAddress(s.conf_PublisherHelpURL);
      else
        OpenAddress(DefaultHelpURL());
      break;
    case 3:
      if (tag.compare(QLatin1String("ShowOptions"), Qt::CaseInsensitive) == 0) {
        ShowOptionsWindow();
        // The options box is modal, so this repaint is asked for after it has closed. Page can be
        // null, hence the test.
        if (pages_.Page) pages_.Page->update();
      } else {
        OpenAddress(tag);
      }
      break;
    case 2:
    case 4:
    case 5:
      OpenAddress(tag);
      break;
    case 6:
      ShowAboutWindow();
      break;
    default:
      break;
  }
}

// The title has to be set first, because Event_Open copies it to the window. Event_Open also fills
// the box, so it comes before exec, which returns only when the box closes.
void MenuHandlers::ShowOptionsWindow() {
  settings().OptionsWindowTitle = QStringLiteral("Options");
  wOptions w(pages_);
  w.Event_Open();
  w.exec();
}

void MenuHandlers::ShowAboutWindow() {
  About w(pages_);
  w.Event_Open();
  w.exec();
}

namespace {
// The leading decimal number of a menu item's Tag; 0 when it has none. Leading blanks are
// skipped, as every other number reader of the program skips them (" 4" is 4).
int tagNumber(const QString& tag) {
  qsizetype start = 0;
  while (start < tag.size() && (tag[start] == QLatin1Char(' ') || tag[start] == QLatin1Char('\t'))) ++start;
  qsizetype i = start;
  while (i < tag.size() && tag[i] >= QLatin1Char('0') && tag[i] <= QLatin1Char('9')) ++i;
  // At most nine digits are converted, so the number cannot overflow an int: "12345678901" gives
  // 123456789. Reading stops at the first other character, so "12-3" gives 12 and "-4" gives 0.
  return i == start ? 0 : tag.mid(start, std::min<qsizetype>(i - start, 9)).toInt();
}

// A page the reader can show: a target above the last page shows the last page; one
// below 1 shows nothing (page loading would end the program on it).
bool showable(Pages& p, int target) {
  if (target < 1) return false;
  // With LastPage at 300, a target of 320 becomes 300. A LastPage of 0 sets no upper limit.
  if (p.LastPage > 0 && target > p.LastPage) target = p.LastPage;
  // Storing the page is part of the test: callers go straight on to LoadPage. A refused target
  // leaves CurPage unchanged.
  p.CurPage = target;
  return true;
}
}  // namespace

// Chapter Tags count from the first page after the front matter: Tag 5 with 12 front matter pages
// leads to page 17. The hot list is saved and media stopped before CurPage changes, and both
// happen even if the target is then refused.
void MenuHandlers::mnuChap_Action(const QString& tag) {
  if (settings().AuthoringMode) pages_.authoring().HotListWindow().SaveHotListData();
  pages_.media().StopSoundVideo();
  if (showable(pages_, tagNumber(tag) + pages_.FMPages)) pages_.display().LoadPage();
}

// Front matter Tags are page numbers as they stand, so FMPages is not added. If Menu is not
// visible, the open action runs before CurPage is set from the Tag.
void MenuHandlers::mnuChapFM_Action(const QString& tag) {
  if (!pages_.Menu->isVisible()) pages_.display().OpenButton_Action();
  if (showable(pages_, tagNumber(tag))) pages_.display().LoadPage();
}
