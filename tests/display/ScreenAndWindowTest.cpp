// The screen check through the host's screen size, fitting the display, the scroll bars,
// the navigation's visibility and enabling, and the reader window's own events.

#include <gtest/gtest.h>

#include "media/MediaWindows.h"
#include "authoring/AuthoringMode.h"
#include "authoring/HotList.h"

#include "DisplayFixture.h"
#include "app/App.h"

namespace {

// These tests set the host's screen, the settings and the widgets by hand, call one method of the
// display, then read the results back from the widgets, the settings and the host's recorded
// messages.
class ScreenAndWindow : public DisplayFixture {
 protected:
  // Both rectangles handed to the host are the same, so a test does not depend on which of them
  // the display code reads.
  void Screen(int width, int left = 0, int height = 1024) {
    host.host.setScreenGeometry(QRect(left, 0, width, height), QRect(left, 0, width, height));
  }
};

// The messages are compared whole, so the two spaces before "restart" are part of what is
// expected.
const QString kRestart = QStringLiteral("Select a higher resolution setting, then  restart the program.");
const QString kChanged = QStringLiteral(
    "To make sure the menus and controls are correctly displayed, please click OK to close the program, then restart "
    "the program to continue.");

// Each row starts from a recorded width and a screen width. Rows that arrive at or leave 800 from
// another recorded width end the program under the book's title; rows below a minimum end it under
// "Program must exit".
TEST_F(ScreenAndWindow, TheScreenCheckEndsTheProgramBelowTheMinimumAndAtChangesToOrFrom800) {
  settings().BookTitle = QStringLiteral("Earth Science");
  const QString A1024 = QStringLiteral("Detected unsupported video resultion less than 1024 pixels in width.\n") + kRestart;
  const QString B = QStringLiteral("You have reduced your computer\u2019s screen resolution  to 800 pixels in width.\n") + kChanged;
  const QString C =
      QStringLiteral("You have increased your computer\u2019s screen resolution from 800 pixels in width.\n") + kChanged;
  // The floor of 800 holds even for a book that asks for less: the last row has a minimum of 600
  // and a width of 700, and still gets this text.
  const QString D = QStringLiteral("Detected unsupported video resultion less than 800 pixels in width.\n") + kRestart;
  const struct {
    const char* name;
    int minimum;
    int last;  // the width seen at the previous check
    int width;
    QString message;  // empty: the program goes on
    QString caption;
    // A change that ends the program leaves the old width recorded (800 to 1024 keeps 800), while
    // the first check at 700 records 700 although it ends the program too.
    int lastAfter;
    bool maximized;
  } cases[] = {
      {"first check at 800 maximises", 800, 0, 800, {}, {}, 800, true},
      {"800 again does nothing", 800, 800, 800, {}, {}, 800, false},
      {"800 to 1024", 800, 800, 1024, C, QStringLiteral("Earth Science"), 800, false},
      {"1280 to 1024 only records", 800, 1280, 1024, {}, {}, 1024, false},
      {"1280 to 800", 800, 1280, 800, B, QStringLiteral("Earth Science"), 1280, false},
      {"below the book's minimum", 1024, 1280, 1000, A1024, QStringLiteral("Program must exit"), 1280, false},
      {"a new width below 800", 600, 0, 700, D, QStringLiteral("Program must exit"), 700, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.host.messages.clear();
    host.host.quitCount = 0;
    // The rows share one reader window. A row that ends the program leaves this flag set, and the
    // quiet row after it expects it clear.
    p().QuickExitFlag = false;
    p().setWindowState(Qt::WindowNoState);
    settings().MinScreenWidth = c.minimum;
    p().LastScreenResHorizontal = c.last;
    // The left of 3 and the height of 900 differ from the defaults of Screen, so the checks below
    // prove that the host's values were taken over.
    Screen(c.width, 3, 900);
    EXPECT_EQ(d().CheckScreenRes(), c.message.isEmpty());
    EXPECT_EQ(settings().ScreenAvailWidth, c.width);
    EXPECT_EQ(settings().ScreenAvailLeft, 3);
    EXPECT_EQ(settings().ScreenAvailHeight, 900);
    EXPECT_EQ(p().LastScreenResHorizontal, c.lastAfter);
    EXPECT_EQ(bool(p().windowState() & Qt::WindowMaximized), c.maximized);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(host.host.messages.isEmpty());
      EXPECT_FALSE(p().QuickExitFlag);
      // A quiet row has no message, so the checks below would fail for it.
      continue;
    }
    // ASSERT rather than EXPECT, because the next lines index the first message and must not run
    // on an empty list.
    ASSERT_EQ(host.host.messages.size(), 1);  // one message, then the program ends
    EXPECT_EQ(host.host.messages[0].text, c.message);
    EXPECT_EQ(host.host.messages[0].caption, c.caption);
    EXPECT_EQ(host.host.messages[0].icon, platform::Icon::Stop);
    EXPECT_TRUE(p().QuickExitFlag);
    EXPECT_EQ(host.host.quitCount, 1);
  }
}

TEST_F(ScreenAndWindow, AFatalScreenCheckInAuthoringModeSavesTheListAndLeavesTheMode) {
  settings().AuthoringMode = true;
  p().CurPage = 3;
  // The first column is the row's own number and does not reach the file. The other seven are each
  // followed by a bar, so the empty last one gives the second bar after "5.pag".
  p().authoring().HotListWindow().lbHot->AddRow({"1", "HOT", "1", "2", "3", "4", "5.pag", ""});
  Screen(700);
  EXPECT_FALSE(d().CheckScreenRes());
  EXPECT_FALSE(settings().AuthoringMode);
  QFile saved(BookPath(QStringLiteral("page3.dat")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("HOT|1|2|3|4|5.pag||\r\n"));
  // The close that follows is not refused.
  EXPECT_FALSE(d().Event_CancelClose());
}

TEST_F(ScreenAndWindow, TheCloseIsRefusedInAuthoringModeOnly) {
  settings().AuthoringMode = true;
  EXPECT_TRUE(d().Event_CancelClose());
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].text,
            QStringLiteral("Please click the HotLinks button to exit authoring mode before exiting the program."));
  // A refused close must leave sound and video playing; only the accepted close below stops them,
  // and does so once.
  EXPECT_EQ(p().media().StopSoundVideoCount(), 0);
  settings().AuthoringMode = false;
  EXPECT_FALSE(d().Event_CancelClose());
  EXPECT_EQ(p().media().StopSoundVideoCount(), 1);
}

// The page is centred in the whole window as long as it stays clear of the 15 wide bar. At 829 the
// left is 29 / 2 = 14 and the page ends at 814, where the bar begins; at 828 it would end one past
// the bar's place of 813, so it goes to 0.
TEST_F(ScreenAndWindow, FittingCentresThePageOrPutsItAtZero) {
  p().vScroll->resize(15, 300);
  p().Page->resize(800, 600);
  p().FirstPageLoaded = true;
  const struct {
    int width;
    int left;
  } cases[] = {{1000, 100}, {829, 14}, {828, 0}, {815, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // A left that no fitting would give, so that the 0 expected at 815 can only come from the
    // call.
    SetWindowLeft(p().hScroll, 77);
    d().SetWindowSize(c.width, 700);
    d().ResizeDisplayToFit();
    EXPECT_EQ(WindowLeft(p().Page), c.left);
    EXPECT_EQ(p().LeftOffset, c.left);
    EXPECT_EQ(WindowLeft(p().vScroll), c.width - 15);
    // The page is 600 high in a window of 700, and the range must still not turn negative.
    EXPECT_GE(p().vScroll->maximum(), 0);
    if (c.width == 815) EXPECT_EQ(WindowLeft(p().hScroll), 0);
  }
}

// The cover and the bar together need 800 + 15 = 815. A screen of just that width maximises the
// window; from 830 on, the panel no longer takes the screen's left of 7 but sits at 0.
TEST_F(ScreenAndWindow, FittingTheOpeningPanelFollowsTheScreenAgainstTheCover) {
  p().vScroll->resize(15, 300);
  p().Cover->resize(800, 500);
  d().SetWindowSize(900, 700);
  const struct {
    int screen;
    bool maximized;
    int panelLeft;
    int coverWidth;
  } cases[] = {{815, true, 7, 815}, {829, false, 7, 898}, {830, false, 0, 898}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    p().setWindowState(Qt::WindowNoState);
    // Fitting widens the cover, and the next row is measured against it, so each row puts back the
    // 800.
    p().Cover->resize(800, 500);
    // Zero stands for no earlier check, so no row counts as a change of resolution from the row
    // before.
    p().LastScreenResHorizontal = 0;
    Screen(c.screen, 7, 1000);
    d().ResizeDisplayToFit();
    EXPECT_EQ(bool(p().windowState() & Qt::WindowMaximized), c.maximized);
    EXPECT_EQ(WindowLeft(p().ppMenu), c.panelLeft);
    EXPECT_EQ(p().Cover->width(), c.coverWidth);
  }
}

TEST_F(ScreenAndWindow, TheScrollBarsShowWhatThePageNeedsAndNeverHide) {
  p().vScroll->resize(15, 300);
  p().MinPagesWidth = 1000;
  d().SetWindowSize(900, 700);
  // The range is measured against the page panel, which ends at the vertical bar's place
  // (885), so that the page's last columns can be scrolled into view.
  for (const auto& [pageWidth, maximum] : {std::pair{1200, 315}, std::pair{600, 285}}) {
    p().Page->resize(pageWidth, 500);
    // Both bars start hidden, so a bar seen afterwards was shown by the call.
    p().hScroll->setVisible(false);
    p().vScroll->setVisible(false);
    d().ShowScrollBars();
    EXPECT_FALSE(p().hScroll->isHidden());
    // The range is the difference between page and panel in either direction: 1200 - 885 = 315 for
    // the wide page, 885 - 600 = 285 for the narrow one.
    EXPECT_EQ(p().hScroll->maximum(), maximum) << pageWidth;
    EXPECT_EQ(WindowTop(p().hScroll), 700 - p().hScroll->height());
    EXPECT_EQ(p().hScroll->width(), 885);
    EXPECT_TRUE(p().vScroll->isHidden());  // the page is lower than the window
  }
  // At 800 high the page exceeds the window's 700, so the vertical bar is needed now.
  p().Page->resize(600, 800);
  d().ShowScrollBars();
  EXPECT_FALSE(p().vScroll->isHidden());
  EXPECT_EQ(WindowLeft(p().vScroll), 885);
}

TEST_F(ScreenAndWindow, ShowingAndEnablingTheNavigation) {
  Settings& s = settings();
  s.GlossaryEnabled = true;
  s.ShowNotes = false;
  d().ShowNav(false);
  for (QWidget* w : {static_cast<QWidget*>(p().efPage), static_cast<QWidget*>(p().btnNext),
                     static_cast<QWidget*>(p().btnGlossary), static_cast<QWidget*>(p().btnZoom)})
    EXPECT_TRUE(w->isHidden());
  d().ShowNav(true);
  EXPECT_FALSE(p().efPage->isHidden());
  EXPECT_FALSE(p().btnGoBack->isHidden());
  EXPECT_FALSE(p().btnGlossary->isHidden());
  EXPECT_TRUE(p().btnNotes->isHidden());
  EXPECT_TRUE(p().btnNext->isHidden());  // page turning decides these
  EXPECT_TRUE(p().btnZoom->isHidden());  // no double-size store

  // A hidden second-row button keeps its state while the rest are switched off, and comes
  // back on with the rest.
  p().btnMidterm->setVisible(false);
  p().btnMidterm->setEnabled(true);
  p().btnNotes->setVisible(true);
  d().EnableNav(false);
  EXPECT_TRUE(p().btnMidterm->isEnabled());
  EXPECT_FALSE(p().btnNotes->isEnabled());
  // This button is hidden as well and is switched off all the same: being hidden does not by
  // itself keep a button's state.
  EXPECT_FALSE(p().btnNext->isEnabled());
  // Hidden before the navigation is switched on again, to show that enabling does not pass over
  // hidden buttons.
  p().btnNotes->setVisible(false);
  d().EnableNav(true);
  EXPECT_TRUE(p().btnNotes->isEnabled());
  EXPECT_TRUE(p().btnNext->isEnabled());
  EXPECT_TRUE(p().efPage->isEnabled());
}

TEST_F(ScreenAndWindow, TheBookMenuButtonGoesBackToTheCoverWithTheNavigationHidden) {
  p().ppMenu->SetValue(1);
  p().vScroll->setVisible(true);
  p().Cover->resize(640, 480);
  p().ppMenu->resize(900, 700);
  d().ShowNav(true);
  // ShowNav leaves this button hidden, so it is shown by hand; otherwise the check below would
  // pass without the menu action doing anything.
  p().btnNext->setVisible(true);
  const int stops = p().media().StopSoundVideoCount();
  d().Menu_Action();
  for (QWidget* w : std::initializer_list<QWidget*>{p().efPage, p().btnGoToPage, p().btnGoBack, p().btnNext,
                                                    p().btnGlossary, p().btnNotes})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_EQ(p().media().StopSoundVideoCount(), stops + 1);
  EXPECT_EQ(p().ppMenu->Value(), 0);
  EXPECT_TRUE(p().vScroll->isHidden());
  EXPECT_EQ(p().ppMenu->size(), QSize(640, 480));
}

TEST_F(ScreenAndWindow, TheHotLinksButtonTakesThePictureOfTheModeAtTheZoom) {
  WriteBookFile(QStringLiteral("btnProcess2.png"), Png(QSize(40, 22), Qt::green));
  settings().ZoomFactor = 2;
  d().LoadProcessButton();
  EXPECT_EQ(p().btnProcess->width(), 80);
  EXPECT_EQ(p().btnProcess->Backdrop.toImage().pixelColor(1, 1), QColor(Qt::green));
  // Authoring mode's picture is missing: the button keeps what it shows.
  settings().AuthoringMode = true;
  // At this zoom a loaded picture of 40 would make the button 40 wide. The 80 checked below shows
  // that it was left alone, although the page name has already moved on to the missing file.
  settings().ZoomFactor = 1;
  d().LoadProcessButton();
  EXPECT_EQ(p().curPagename, QStringLiteral("btnProcess.png"));
  EXPECT_EQ(p().btnProcess->width(), 80);
}

TEST_F(ScreenAndWindow, WindowEventsOfTheReader) {
  WritePages(2);
  p().CurPage = 1;
  p().PageOriginTop = 24;
  // Wheel: three steps move the page 300 down; a sideways wheel does nothing.
  p().vScroll->setMaximum(5000);
  d().Event_MouseWheel(0, 0, 0, 3);
  EXPECT_EQ(p().vScroll->value(), 300);
  d().Event_MouseWheel(0, 0, 4, 0);
  EXPECT_EQ(p().vScroll->value(), 300);

  // Maximising on a very wide screen is undone; at 4800 it stays.
  p().setWindowState(Qt::WindowMaximized);
  settings().ScreenAvailWidth = 4801;
  d().Event_Maximize();
  EXPECT_FALSE(p().windowState() & Qt::WindowMaximized);
  p().setWindowState(Qt::WindowMaximized);
  settings().ScreenAvailWidth = 4800;
  d().Event_Maximize();
  EXPECT_TRUE(p().windowState() & Qt::WindowMaximized);
  p().setWindowState(Qt::WindowNoState);

  // A completed resize clamps the width and fits the height to the cover and the toolbar.
  p().FirstPageLoaded = true;
  p().InitialResizeDone = true;
  p().Cover->resize(800, 700);
  p().iwToolBar->resize(p().iwToolBar->width(), 40);
  // Both sizes lie beyond what is allowed: the width comes down to 4800, and the height to the
  // cover's 700 plus the toolbar's 40.
  d().SetWindowSize(5000, 900);
  d().Event_Resized();
  EXPECT_EQ(d().WindowWidth(), 4800);
  EXPECT_EQ(d().WindowHeight(), 740);
  EXPECT_FALSE(p().ppMenu->isHidden());

  // With the opening panel shown, the panel comes back after the resize.
  p().FirstPageLoaded = false;
  d().Event_Resized();
  EXPECT_FALSE(p().ppMenu->isHidden());
}

}  // namespace
