/*
 * Runs the reader window from opening to closing. On opening, the title list gives the book file,
 * its configuration is read and checked, the page archive is looked up and verified, the window is
 * placed and shown, and tracking is settled before the first page loads. A failure on the way ends
 * the program and leaves the rest of the sequence undone. Most steps hand results on through the
 * shared settings and the Pages window, so their order matters. Closing saves state while the
 * modes it depends on are still set, then clears temporary files.
 */
#include "BookStartup.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include "app/App.h"
#include "app/AuthoringHandOff.h"
#include "app/BookConfiguration.h"
#include "app/LaunchOptions.h"
#include "app/SplashScreen.h"
#include "authoring/AuthoringMode.h"
#include "hotspots/HotspotLoader.h"
#include "media/MediaWindows.h"
#include "menus/MenuHandlers.h"
#include "menus/MyMenuBar.h"
#include "platform/FileUtility.h"
#include "platform/Host.h"
#include "study/StudyAids.h"
#include "tracking/ActivityStatements.h"
#include "tracking/TrackingStartup.h"
#include "tracking/TrackingSubmission.h"
#include "display/PageDisplay.h"
#include "web/WebEdition.h"
#include "window/Pages.h"
#include "window/PagesComponents.h"

// DebugMode is looked up at each call, so a trace shown before the configuration is read depends
// on the value the setting has by then.
void BookStartup::Trace(const QString& text) {
  if (settings().DebugMode) platform::host().MsgBox(text);
}

// Returns to its caller after asking the host to quit, so the caller must return at once itself.
// The flag goes up before the message, so code that runs while the box is open can already see
// that the program is ending.
void BookStartup::QuickExit(const QString& message) {
  pages_.QuickExitFlag = true;
  platform::host().MsgBox(message, platform::Icon::Stop, platform::Buttons::Ok, QString());
  platform::host().Quit();
}

// A vlpWindowWidth below 1 means there is no launching window to sit beside. With a width of 800
// on a screen 1920 wide starting at 0, CENTER gives 560. A launching window at 900 puts LEFT at
// 90; one at 100 that is 600 wide puts RIGHT at 710, and without one RIGHT gives 1110.
int WindowLeftFor(const QString& pagePosition, int width, int screenAvailWidth, int screenAvailLeft,
                  int vlpWindowLeft, int vlpWindowWidth) {
  const int W = width, SW = screenAvailWidth, SL = screenAvailLeft, L1 = vlpWindowLeft, W1 = vlpWindowWidth;
  if (pagePosition.isEmpty() || pagePosition == QLatin1String("CENTER")) return SL + (SW - W) / 2;
  if (pagePosition == QLatin1String("LEFT")) {
    if (W1 >= 1 && W + 10 <= L1) return L1 - W - 10;
    // The window fits to the left, but not with the gap of 10: with L1 at 805 and a width of 800
    // it goes to 5, touching the launching window.
    if (W1 >= 1 && W <= L1 && L1 < W + 10) return L1 - W;
    return 10;
  }
  if (pagePosition == QLatin1String("RIGHT")) {
    if (W1 >= 1 && L1 + W1 + W + 10 <= SW) return L1 + W1 + 10;
    return SW - W - 10;
  }
  // The comparisons are case-sensitive, so "left" or an unknown word ends up here.
  return 0;
}

void BookStartup::ParkControls() {
  Pages& p = pages_;
  // Entries in this list may be null and are skipped; the controls handled after the loop are used
  // unchecked and must exist.
  for (QWidget* w : std::initializer_list<QWidget*>{
           p.cnFlash, p.IP_Flash, p.cnFlashWin, p.IP_FlashWin, p.cnFlashM[0], p.IP_FlashM[0], p.cnFlashWinM[0],
           p.IP_FlashWinM[0], p.cnPauseSound, p.cnStartSound, p.slMovie1, p.recVideoBackground, p.IPW_Web,
           p.IP_HTML, p.iwTemp, p.lbVidInfo, p.hScroll})
    if (w) SetWindowTop(w, p.HideMP);
  SetWindowTop(p.cnVideoControls, p.HideMP - 500);
  SetWindowBounds(p.mp1, WindowLeft(p.mp1), -5000, 200, p.mp1->height());
  p.IP_FlashWin->setVisible(false);
  p.btnQuiz->setVisible(false);
  p.btnTest->setVisible(false);
  SetWindowTop(p.recBorder, -1000);
}

void BookStartup::Event_Open() {
  Settings& s = settings();
  Pages& p = pages_;
  MyMenuBar& menu = AppObject().MyMenu();
  // Fetches of book files while the window opens are bounded: the start never waits long
  // for one file.
  struct StartingUp {
    WebEdition& web;
    explicit StartingUp(WebEdition& w) : web(w) { web.StartingUp = true; }
    // Runs on every way out of Event_Open, early returns included, so the bounded fetching cannot
    // outlast the opening.
    ~StartingUp() { web.StartingUp = false; }
  } startingUp(p.web());

  // Early steps: controls to their rest positions, timers off.
  SetOSType();
  Trace(QStringLiteral("5. Loading main module."));
  ParkControls();
  p.CheckExitTimer->SetMode(0);
  p.ClipTimer->SetMode(0);
  p.PollTimer->SetMode(0);
  p.hotspots().MoveHotSpots();
  p.display().ShowNav(false);
  s.ZoomFactor = 1;
  p.ppMenu->setCurrentIndex(0);

  // The book file and its configuration.
  p.display().LoadTitles();
  s.BookFileName = p.lbTitles.Cell(0, 0);
  // Makes LoadDAT take the name as it stands, without adding ".inx", and use the single-file
  // password.
  s.VLFBookFlag = true;
  LoadDAT();
  // Not usable covers a file that could not be read, a copy cut short, text without a known key,
  // and a NUL in the book's ID.
  if (!s.ConfigUsable) {
    QuickExit(QStringLiteral("Missing or invalid configuration file--cannot continue."));
    return;
  }
  Trace(QStringLiteral("7. Project file: ") + s.VLFBookFile.AbsolutePath());
  // Must follow LoadDAT, which opens the file under its full name. The folder and archive names
  // below need the bare one: "Atlas.vlf2" becomes "Atlas".
  s.BookFileName = StripBookExtension(s.BookFileName);
  CheckVelmoraPubLaunchFile();
  if (s.VLPLaunched) p.btnProcess->setVisible(true);
  // A web-served book runs from its local cache: the whole book is fetched into it first.
  p.web().CheckWebFiles();
  // The web check can end the start as well; going on would look for book files that were not
  // fetched.
  if (p.QuickExitFlag) return;

  // Book folder look-ups and the page store check.
  const platform::FolderItem bookFolder = s.ProgramFolder.Child(s.BookFileName);
  // Every reader of the archive looks in the folder named after the book's ID.
  s.MediaDatFile = s.ProgramFolder.Child(s.TitleID).Child(QStringLiteral("Media.dat"));
  s.MediaDatExists = s.MediaDatFile.Exists();
  const platform::FolderItem zra = bookFolder.Child(s.BookFileName + QStringLiteral(".zra"));
  const platform::FolderItem zrs = bookFolder.Child(s.BookFileName + QStringLiteral(".zrs"));
  // When both archives exist, the .zra is used and the .zrs is ignored.
  if (zra.Exists()) {
    p.BulkPageFile = zra;
    p.BulkPages = true;
    CheckHashFileOnPages(zra.AbsolutePath());
  } else if (zrs.Exists()) {
    p.BulkPageFile = zrs;
    p.BulkPages = true;
    p.SecuredBulkPages = true;
    CheckHashFileOnPages(zrs.AbsolutePath());
  } else {
    p.BulkPages = false;
  }
  // The flag is raised when the archive's check file has no acceptable name or does not match.
  // With neither archive present no check runs here.
  if (p.BadPageFileFlag) {
    QuickExit(QStringLiteral("The page file is missing or invalid. Cannot continue."));
    return;
  }
  s.Zoom2xPagesExist = bookFolder.Child(s.TitleID + QStringLiteral("@2.zrs")).Exists();
  s.HotLinksFile = bookFolder.Child(QStringLiteral("Hotlinks.dat"));
  s.HotLinksFileExists = s.HotLinksFile.Exists();
  p.BulkDATFile = bookFolder.Child(s.BookFileName + QStringLiteral(".dtx"));
  p.BulkDAT = p.BulkDATFile.Exists();
  // Missing folder rights end the program after the check's own message.
  if (!p.launch().TestReadWriteLocations()) return;
  Trace(QStringLiteral("9. Screen width: ") + QString::number(platform::host().AvailableGeometry().width()));

  // Layout and placement.
  p.vScroll->resize(15, p.vScroll->height());
  // A toolbar at 30 with a height of 40 and a zoom of 1 gives 30 + 40 - 1 + 1 = 70; a
  // PageTopAdjust of 5 then makes TopOffset 65.
  p.PageOriginTop = WindowTop(p.iwToolBar) + p.iwToolBar->height() - s.ZoomFactor + 1;
  p.TopOffset = p.PageOriginTop - s.PageTopAdjust;
  p.display().ResizeDisplayToFit();
  if (s.LoadDATFlag) p.PadPageWidth = 0;
  p.display().LoadGraphics();
  p.display().ResizeDisplayToFit();
  Trace(QStringLiteral("10. Resized to fit screen."));
  SetWindowTop(p.mp, -1000);
  SetWindowTop(p.cnVideoControls, p.HideMP - 500);
  // The opening page is the first chapter's start: 12 front-matter pages and an offset of 1 give
  // page 13. GoOpenToPage can still change it further down.
  p.CurPage = p.FMPages + p.Chap1_Offset;
  p.display().PositionNavToolBar();
  Trace(QStringLiteral("11. Positioned nav bar."));
  p.launch().ReadSecondaryVLPLaunchFile();
  const QRect avail = platform::host().AvailableGeometry();
  // A ScreenAvailWidth of 0 counts as not set, and the host's available width is used instead.
  p.move(WindowLeftFor(s.PagePosition, p.width(), s.ScreenAvailWidth ? s.ScreenAvailWidth : avail.width(),
                       s.ScreenAvailLeft, s.VLPWindowLeft, s.VLPWindowWidth),
         p.y());

  // The reader window replaces the splash.
  p.show();
  CloseSplashScreen();

  // Tracking step.
  if (s.TrackingEnabled && s.TrackingFilePath.isEmpty()) {
    s.TrackingChoiceFlag = false;
    s.TrackingSelectPending = true;
    // Assumed open until TrackingDialogDone says otherwise. The branch without a dialog sets that
    // flag itself, so only the dialog can lead to the exit below.
    s.TrackingWindowOpened = true;
    if (s.ShowTrackingDialog && s.ShowTrackingOnOpen) {
      p.media().ShowCoverWindow();
      p.tracking().ShowSelectTrackingFileWindow();
      p.media().CloseCoverWindow();
      p.update();
    } else {
      if (s.ShowTrackingDialog) Trace(QStringLiteral("13b. About to Check Current Track File."));
      p.tracking().CheckCurrentTrackFile();
      s.TrackingDialogDone = true;
    }
    s.TrackingWindowOpened = !s.TrackingDialogDone;
    if (s.TrackingWindowOpened) {
      // Closing the dialog other than by its OK or Cancel button ends the program.
      p.QuickExitFlag = true;
      platform::host().Quit();
      return;
    }
  } else if (!s.TrackingFilePath.isEmpty() && s.TrackingFilePath.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0) {
    s.TrackingDialogDone = true;
    s.TrackingWindowOpened = false;
  }
  // From here on the path is either "None" or ends in TK4 in any case: "results.tk4" stays, while
  // an empty path or "results.txt" becomes "None". The menu rules below rely on this.
  if (s.TrackingFilePath.right(3).toUpper() != QLatin1String("TK4")) s.TrackingFilePath = QStringLiteral("None");

  // The File menu follows the tracking state.
  const bool none = s.TrackingFilePath.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0;
  // Tracking is on but has no file: item 3 alone is shown, and it stays disabled at this point.
  if (none && s.TrackingEnabled) {
    for (int i = 6; i >= 1; --i)
      if (!menu.mnuFile[i].Text().isEmpty()) menu.mnuFile[i].SetVisible(false);
    for (int i = 1; i <= 6; ++i) menu.mnuFile[i].SetEnabled(false);
    menu.mnuFile[3].SetVisible(true);
  } else if (none) {
    for (int i = 1; i <= 6; ++i) menu.mnuFile[i].SetVisible(false);
  } else {
    // Items without a text are left as they are, so no blank entries appear.
    for (int i = 6; i >= 1; --i)
      if (!menu.mnuFile[i].Text().isEmpty()) {
        menu.mnuFile[i].SetVisible(true);
        menu.mnuFile[i].SetEnabled(true);
      }
  }
  Trace(QStringLiteral("17. Enabled Tracking Menu items."));
  p.InitialResizeDone = true;
  p.LoadComplete = true;
  p.menus().Event_EnableMenuItems();
  Trace(QStringLiteral("18. Enabled Main Menu items."));
  s.KeyPollingOff = false;

  // The first page.
  if (s.OpenToPage >= 1) p.display().GoOpenToPage();
  Trace(QStringLiteral("19. About to load first page."));
  p.display().LoadPage();
  p.launch().ReadAuthorSettings();
  p.study().ReadSearchFile();
  if (!s.SearchIndex.isEmpty()) p.tfSearch->setVisible(true);
  // Has to come after the menu rules above, which hide item 1 when there is no tracking file;
  // saving as HTML switches that file off, yet its results still need a way to be viewed.
  if (s.SaveResultsAsHTML) {
    menu.mnuFile[1].SetText(QStringLiteral("View Results..."));
    menu.mnuFile[1].SetVisible(true);
  }
  p.efPage->SetLimitText(8);
  tracking::ActivityTracking(p, QStringLiteral("opened: ") + s.TitleID, QString());

  // Final steps.
  p.ppMenu->setVisible(true);
  p.Page->setVisible(true);
  p.iwToolBar->setVisible(true);
  p.buttonbar->setVisible(true);
  p.display().ShowNav(true);
  p.show();
  p.display().ResizeDisplayToFit();
  // Qt sends a resize event only when the size really changes, so the extra pixel makes sure that
  // one arrives. DoEvents lets it be handled before the window's top is recorded.
  p.resize(p.width(), p.height() + 1);
  App::DoEvents();
  p.OrgPageTop = p.y();
  Trace(QStringLiteral("21. Initial Load Complete."));
  if (p.conf_VLR_AutoLoadIPV || p.conf_VLR_AutoLoadIPW) p.hotspots().LoadPageHotSpots();
}

void BookStartup::Event_Close() {
  Settings& s = settings();
  Pages& p = pages_;
  if (s.AuthoringMode) {
    // Leaving the mode saves the author's work; the toggle must run while the mode is
    // still on, or it would switch the mode back on.
    p.authoring().SwitchbtnProcess();
    p.authoring().CloseHotList();
  }
  if (p.ShowingSendMessage) p.components().CloseSendMessageWindow();
  if (p.NotesOpen) p.study().CloseNotesWindow();
  if (!s.TitleID.isEmpty() && p.PlaySoundOpen) p.media().ClosePlaySoundWindow();
  // An empty TitleID means that no book was identified, so there are no author settings to write.
  if (!s.TitleID.isEmpty()) p.launch().WriteAuthorSettings();
  s.ShuttingDown = true;
  // A submission waiting for the network ends now, quietly (it stops on ShuttingDown).
  if (p.submission().SubmitInProgress()) p.submission().CancelSubmission();
  s.AuthoringMode = false;
  s.KeyPollingOff = false;
  if (s.VLPLaunched) AuthoringHandOff::WriteReturnAndReopen();
  // Also skipped when the tracking dialog was dismissed and ended the start, because
  // TrackingWindowOpened is then still true.
  if (!s.TitleID.isEmpty() && !s.TrackingWindowOpened) {
    p.media().CloseFlashRolvy();
    for (const QString& path : s.TempVideoFiles) {
      QFile f(path);
      if (f.exists()) {
        // Windows refuses to delete a read-only file, so write permission is added first.
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
        f.remove();
      }
    }
    s.TempVideoFiles.clear();
    p.launch().ShutDownAll();
    p.media().DelTempMediaFiles();
    DoEventsTwice();
    // A file that could not be deleted the first time gets a second try after pending events have
    // been handled.
    p.media().DelTempMediaFiles();
  }
}

// Must run after LoadDAT, which sets VLPStatus to 1 and would overwrite the 0 set here. Without a
// launch file the settings stay untouched. VLPLaunched later decides whether Event_Close hands
// back to the authoring tool.
void BookStartup::CheckVelmoraPubLaunchFile() {
  QString toolPath;
  if (AuthoringHandOff::ReadLaunchFile(&toolPath)) {
    settings().VLPLaunched = true;
    settings().VLPStatus = 0;
    settings().VLPLaunchPath = toolPath;
  }
}
