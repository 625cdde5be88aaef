// The reader window's controls as its nine control groups make them: complete control
// arrays, parents, places in window coordinates, and the events reaching their handlers.

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/App.h"
#include "hotspots/HotspotActions.h"
#include "window/Controls.h"
#include "window/Pages.h"

namespace {

// Builds a new reader window for each test and reads its controls directly, to check what
// construction leaves behind, how the layout answers a resize and which handlers an event reaches.
// SetUp resets the shared application settings and then makes the window; ShowPage is the extra
// step before tests send real pointer or key events to the page. Start values and places are read
// from the unshown window, and the hint test calls the event handlers itself.
class ControlGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings belong to the application object and outlive the fixture, so without this reset
    // a ShowToolTips changed by one test would reach the next. A reset after the window is built
    // would wipe whatever construction had stored there.
    AppObject().settings = Settings();
    pages = std::make_unique<Pages>();
  }
  void TearDown() override { pages.reset(); }

  // Shows the page panel on the page, so that pointer and key events reach the page's
  // controls as they would in use.
  void ShowPage() {
    Pages& p = *pages;
    // SetValue counts panels from 0 while Panel() counts from 1, so value 1 brings up Panel(2),
    // the parent of Page.
    p.ppMenu->SetValue(1);
    p.ppMenu->setVisible(true);
    p.Page->setVisible(true);
    p.iwToolBar->setVisible(true);
    p.buttonbar->setVisible(true);
    p.show();
    QApplication::processEvents();
  }

  std::unique_ptr<Pages> pages;
};

struct ArrayCase {
  const char* name;
  std::function<std::vector<QWidget*>(Pages&)> elements;
  size_t count;
};

// The range constructor converts each pointer to QWidget*, which lets arrays of different control
// types share one table. Only pointers are copied.
template <class A>
std::vector<QWidget*> Widgets(const A& array) {
  return std::vector<QWidget*>(array.begin(), array.end());
}

TEST_F(ControlGroupsTest, EveryControlArrayHoldsExactlyItsIndexes) {
  const std::vector<ArrayCase> cases = {
      {"HotSpot", [](Pages& p) { return Widgets(p.HotSpot); }, 46},
      {"txtAnswer", [](Pages& p) { return Widgets(p.txtAnswer); }, 20},
      {"txtAnswerB", [](Pages& p) { return Widgets(p.txtAnswerB); }, 20},
      {"txtAnswerC", [](Pages& p) { return Widgets(p.txtAnswerC); }, 20},
      {"txtQCM", [](Pages& p) { return Widgets(p.txtQCM); }, 20},
      {"Issues", [](Pages& p) { return Widgets(p.Issues); }, 10},
      {"rbYes", [](Pages& p) { return Widgets(p.rbYes); }, 10},
      {"rbNo", [](Pages& p) { return Widgets(p.rbNo); }, 10},
      {"rbNotsure", [](Pages& p) { return Widgets(p.rbNotsure); }, 10},
      {"lstKeyTermsA", [](Pages& p) { return Widgets(p.lstKeyTermsA); }, 3},
      // Arrays whose member 0 comes with the window and whose others come at run time.
      {"cnFlashM", [](Pages& p) { return Widgets(p.cnFlashM); }, 1},
      {"IP_FlashM", [](Pages& p) { return Widgets(p.IP_FlashM); }, 1},
      {"cnFlashWinM", [](Pages& p) { return Widgets(p.cnFlashWinM); }, 1},
      {"IP_FlashWinM", [](Pages& p) { return Widgets(p.IP_FlashWinM); }, 1},
      {"GIFCanvas", [](Pages& p) { return Widgets(p.GIFCanvas); }, 1},
      {"cnIcon", [](Pages& p) { return Widgets(p.cnIcon); }, 1},
  };
  for (const ArrayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<QWidget*> elements = c.elements(*pages);
    // A wrong size or a null element ends the whole test, leaving the later rows unchecked,
    // whereas a wrong name or index is noted and the loop goes on.
    ASSERT_EQ(elements.size(), c.count);
    for (size_t i = 0; i < elements.size(); ++i) {
      ASSERT_NE(elements[i], nullptr) << "index " << i;
      EXPECT_EQ(elements[i]->objectName(), QLatin1String(c.name));
      // The cast gives null for a control that does not also derive from ControlInfo, and its
      // index is then not checked.
      if (auto* info = dynamic_cast<ControlInfo*>(elements[i])) EXPECT_EQ(info->Index, int(i));
    }
  }
  // Code that walks the hotspot labels up to the highest index reaches each one.
  EXPECT_EQ(settings().MaxHotSpotIndex, int(pages->HotSpot.size()) - 1);
}

TEST_F(ControlGroupsTest, PageAreaControlsLieOnThePageCanvasOfTheSecondPanel) {
  Pages& p = *pages;
  ASSERT_EQ(p.ppMenu->count(), 2);
  EXPECT_EQ(p.ppMenu->Value(), 0);
  EXPECT_EQ(p.Cover->parentWidget(), p.ppMenu->Panel(1));
  EXPECT_EQ(p.Page->parentWidget(), p.ppMenu->Panel(2));
  // The frame is a sibling of Page and not its child, so it can lie over the page's fields; the
  // click test at the end depends on that.
  EXPECT_EQ(p.recBorder->parentWidget(), p.ppMenu->Panel(2));

  std::vector<QWidget*> onPage = {p.cmdCheck, p.cmdCheckB, p.cmdCheckC, p.cmdSave, p.recInPlace, p.lbDefs,
                                  p.cnFlash, p.recVideoBackground, p.cnVideoControls, p.cnFlashM[0], p.IP_FlashM[0]};
  for (auto* w : p.HotSpot) onPage.push_back(w);
  for (const auto* array : {&p.txtAnswer, &p.txtAnswerB, &p.txtAnswerC, &p.txtQCM})
    for (auto* w : *array) onPage.push_back(w);
  for (auto* w : p.Issues) onPage.push_back(w);
  for (auto* w : p.lstKeyTermsA) onPage.push_back(w);
  for (QWidget* w : onPage) EXPECT_EQ(w->parentWidget(), p.Page) << w->objectName().toStdString();

  // These sit one level deeper, on the video strip, so that moving the strip moves them too.
  for (QWidget* w : std::initializer_list<QWidget*>{p.slMovie, p.cnPause, p.cnStart})
    EXPECT_EQ(w->parentWidget(), p.cnVideoControls) << w->objectName().toStdString();
  // Until the hotspot loader hands each triple to its canvas, all wait in the first.
  for (int i = 0; i < 10; ++i)
    for (QWidget* w : std::initializer_list<QWidget*>{p.rbYes[i], p.rbNo[i], p.rbNotsure[i]})
      EXPECT_EQ(w->parentWidget(), p.Issues[0]);
}

// The expected places are relative to the window, while Qt's own pos() is relative to the parent.
// The field txtAnswer[9] at (420, 384) lies on Page at (24, 29), so its pos() is (396, 355).
TEST_F(ControlGroupsTest, PlacesAreWindowCoordinatesWhateverTheParent) {
  Pages& p = *pages;
  struct Place {
    QWidget* control;
    QRect rect;
  };
  // The row for HotSpot[29] takes its left and top from the control itself, so it checks only the
  // size, 27 by 20.
  const std::vector<Place> places = {
      {p.ppMenu, {4, 21, 633, 456}},       {p.Page, {24, 29, 555, 404}},
      {p.txtAnswer[9], {420, 384, 80, 22}}, {p.txtAnswerC[19], {276, 69, 80, 22}},
      {p.HotSpot[37], {180, 229, 28, 20}},  {p.HotSpot[29], {WindowLeft(p.HotSpot[29]), WindowTop(p.HotSpot[29]), 27, 20}},
      {p.txtQCM[15], {330, 406, 80, 22}},   {p.slMovie, {385, 50, 94, 18}},
      {p.efPage, {402, 0, 38, 22}},         {p.btnNext, {550, 0, 79, 22}},
      {p.vScroll, {1015, 204, 17, 101}},    {p.IP_FlashWinM[0], {519, 116, 108, 122}},
      {p.mp, {825, -151, 80, 62}},
  };
  for (const Place& pl : places) {
    SCOPED_TRACE(pl.control->objectName().toStdString());
    EXPECT_EQ(QRect(WindowLeft(pl.control), WindowTop(pl.control), pl.control->width(), pl.control->height()), pl.rect);
  }

  // Parking the video strip takes its three controls along, at the same offsets.
  SetWindowTop(p.cnVideoControls, p.HideMP - 500);
  // With the strip at 359, slMovie goes from 385 to 395, which is 36 to the right of the strip;
  // cnStart and cnPause stand 2 and 20 to the right. Vertically slMovie stays 1 below the strip's
  // top.
  SetWindowLeft(p.cnVideoControls, 359);
  EXPECT_EQ(WindowTop(p.cnVideoControls), p.HideMP - 500);
  EXPECT_EQ(WindowTop(p.slMovie), p.HideMP - 499);
  EXPECT_EQ(WindowLeft(p.slMovie), 395);
  EXPECT_EQ(WindowLeft(p.cnStart), 361);
  EXPECT_EQ(WindowLeft(p.cnPause), 379);
}

TEST_F(ControlGroupsTest, ConstructionLeavesTheWindowAtRest) {
  Pages& p = *pages;
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(p.content()->size(), QSize(1032, 508));
  ASSERT_NE(p.menuWidget(), nullptr);
  EXPECT_FALSE(p.menuWidget()->actions().isEmpty());

  // The toolbar is hidden as a whole although its navigation controls are flagged visible.
  EXPECT_FALSE(p.btnNext->isVisible());
  // isVisible() is false while any ancestor is hidden; isVisibleTo() asks whether the control
  // would show once the button bar does, which brings out its own flag.
  EXPECT_TRUE(p.btnNext->isVisibleTo(p.buttonbar));
  EXPECT_FALSE(p.btnSpeak->isVisibleTo(p.buttonbar));
  EXPECT_EQ(p.efPage->maxLength(), 5);
  EXPECT_EQ(p.tfSearch->text(), QStringLiteral("Search..."));
  EXPECT_EQ(p.tfSearch->maxLength(), 255);

  // Answer fields hidden and empty; hotspot labels and check buttons shown on the page.
  EXPECT_TRUE(p.txtAnswerB[13]->isHidden());
  EXPECT_TRUE(p.txtQCM[12]->text().isEmpty());
  // isHidden() reads the control's own flag, so a label can count as not hidden although the
  // window has not been shown.
  EXPECT_FALSE(p.HotSpot[44]->isHidden());
  EXPECT_EQ(p.HotSpot[44]->text(), QStringLiteral("HS"));
  EXPECT_TRUE(p.HotSpot[26]->Transparent);
  EXPECT_FALSE(p.HotSpot[25]->Transparent);
  EXPECT_EQ(p.cmdCheckB->text(), QStringLiteral("cmdCheck"));
  EXPECT_FALSE(p.cmdCheckB->isHidden());
  EXPECT_TRUE(p.TIpText->isHidden());
  EXPECT_FALSE(p.slMovie->isEnabled());
  EXPECT_EQ(p.lbDefs->ColumnCount, 3);
  EXPECT_EQ(p.lbDefs->ListCount(), 0);

  // Four timers run from the start; the others wait to be switched on.
  for (Timer* t : {p.PollTimer, p.ClipTimer, p.CheckExitTimer, p.tmrVideoUpdate})
    EXPECT_TRUE(t->IsRunning()) << t->objectName().toStdString();
  for (Timer* t : {p.tmrMacRefresh, p.tmrRefreshPages, p.QueryTimer, p.tmrDrawHot, p.tmrVideoUpdate1,
                   p.tmrAutoAdvance, p.tmrSubmitBackup})
    EXPECT_FALSE(t->IsRunning()) << t->objectName().toStdString();
  EXPECT_EQ(p.QueryTimer->Period(), 10000);
  // Nothing goes to the network or loads media while the window is built.
  EXPECT_FALSE(p.HTTPSocket1->HasManager());
  EXPECT_FALSE(p.mp->HasMovie());
  EXPECT_FALSE(p.IP_Flash->HasView());
}

TEST_F(ControlGroupsTest, AClaimedPressDeliversItsReleaseWithTheLabelsIndex) {
  ShowPage();
  Pages& p = *pages;
  // The click sends a press and then a release at the same point. The built-in handler claims the
  // press, and the release carries coordinates counted from the label's corner, not the window's.
  QTest::mouseClick(p.HotSpot[37], Qt::LeftButton, {}, QPoint(5, 6));
  EXPECT_EQ(p.activation().lastRelease.index, 37);
  EXPECT_EQ(p.activation().lastRelease.x, 5);
  EXPECT_EQ(p.activation().lastRelease.y, 6);

  // A press that its handler does not claim sends no release.
  p.activation().lastRelease = {};
  p.HotSpot[12]->events.MouseDown = [](int, int) { return false; };
  QTest::mouseClick(p.HotSpot[12], Qt::LeftButton, {}, QPoint(3, 3));
  // The record was cleared after the first click, and -1 is the index of an empty one, so a stray
  // release would show as 12.
  EXPECT_EQ(p.activation().lastRelease.index, -1);
}

TEST_F(ControlGroupsTest, AKeyTheHandlerSwallowsNeverReachesTheField) {
  ShowPage();
  Pages& p = *pages;
  EditFieldTag* field = p.txtAnswer[4];
  field->setVisible(true);
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("ab"));
  EXPECT_EQ(field->text(), QStringLiteral("ab"));

  QString seen;
  field->events.KeyDown = [&seen](const QString& key) {
    seen = key;
    return true;
  };
  QTest::keyClick(field, Qt::Key_C);
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->text(), QStringLiteral("ab"));
  // Only the latest key is kept, and Backspace reaches the handler as the single character with
  // code 8.
  EXPECT_EQ(seen, QString(QChar(8)));
}

TEST_F(ControlGroupsTest, ToolbarHintsShowBelowTheControlAndGoOnExit) {
  Pages& p = *pages;
  QLabel* tip = p.TIpText;
  const QColor blue(0, 0, 255), grey(25, 25, 25);
  auto colour = [tip] { return tip->palette().color(QPalette::WindowText); };
  // A hint is expected flush with the control's left edge and starting at its bottom edge; a
  // control at (600, 0) and 22 high puts it at (600, 22).
  auto below = [](QWidget* c) { return QPoint(WindowLeft(c), WindowTop(c) + c->height()); };

  // With hints off only the cursor changes, except for the speech button's hint.
  settings().ShowToolTips = false;
  p.btnGlossary->events.MouseEnter();
  EXPECT_TRUE(tip->isHidden());
  EXPECT_EQ(p.cursor().shape(), Qt::PointingHandCursor);
  p.btnSpeak->events.MouseEnter();
  EXPECT_FALSE(tip->isHidden());
  EXPECT_EQ(tip->text(), QStringLiteral("Click or press Ctrl+Space to start/stop speech."));
  EXPECT_EQ(colour(), grey);
  EXPECT_EQ(tip->width(), 500);
  EXPECT_EQ(QPoint(WindowLeft(tip), WindowTop(tip)), below(p.btnSpeak));
  p.btnSpeak->events.MouseExit();
  EXPECT_TRUE(tip->isHidden());
  EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);

  // The handlers look at this setting at the moment of hovering, so the change works on the window
  // already built.
  settings().ShowToolTips = true;
  struct Hint {
    Canvas* control;
    const char* text;
  };
  for (const Hint& h : {Hint{p.btnNext, "Next Page"}, Hint{p.btnFinal, "Test"}, Hint{p.btnMidterm, "Test"},
                        Hint{p.btnProcess, "HotLinks"}, Hint{p.btnGoBack, "Jump back"}}) {
    SCOPED_TRACE(h.text);
    SetWindowLeft(h.control, 600);  // wherever the toolbar layout has put the control
    h.control->events.MouseEnter();
    EXPECT_FALSE(tip->isHidden());
    EXPECT_EQ(tip->text(), QLatin1String(h.text));
    EXPECT_EQ(colour(), blue);
    EXPECT_EQ(QPoint(WindowLeft(tip), WindowTop(tip)), below(h.control));
    h.control->events.MouseExit();
    EXPECT_TRUE(tip->isHidden());
  }

  // The page field shows the I-beam, and leaving it hands the keys back to the polling.
  settings().FocusedFieldCode = 99;
  p.efPage->events.MouseEnter();
  EXPECT_EQ(tip->text(), QStringLiteral("Enter page number"));
  EXPECT_EQ(p.cursor().shape(), Qt::IBeamCursor);
  p.efPage->events.MouseExit();
  // The value 99 was put there beforehand, so finding 0 proves that the exit handler wrote it.
  EXPECT_EQ(settings().FocusedFieldCode, 0);
  EXPECT_TRUE(tip->isHidden());
}

TEST_F(ControlGroupsTest, TheToolbarStretchesWithTheWindowAndTheScrollBarKeepsToTheRightEdge) {
  Pages& p = *pages;
  // The sizes are taken after the first showing, so that layout work done on opening does not
  // count as growth.
  p.show();
  QApplication::processEvents();
  const QSize before = p.content()->size();
  const int toolbarWidth = p.iwToolBar->width(), barWidth = p.buttonbar->width();
  const int scrollLeft = WindowLeft(p.vScroll), scrollHeight = p.vScroll->height();
  const int nextLeft = WindowLeft(p.btnNext);

  p.resize(p.width() + 100, p.height() + 50);
  QTest::qWait(20);
  // If the window system grants a different size, the sums below mean nothing, so the test stops
  // here.
  ASSERT_EQ(p.content()->size(), before + QSize(100, 50));
  EXPECT_EQ(p.iwToolBar->width(), toolbarWidth + 100);
  EXPECT_EQ(p.buttonbar->width(), barWidth + 100);
  EXPECT_EQ(WindowLeft(p.btnNext), nextLeft);
  EXPECT_EQ(WindowLeft(p.vScroll), scrollLeft + 100);
  EXPECT_EQ(p.vScroll->height(), scrollHeight + 50);
}

TEST_F(ControlGroupsTest, ClosingTheWindowRaisesNoHandlerOfTheGoneComponents) {
  ShowPage();
  Pages& p = *pages;
  int calls = 0;
  EditFieldTag* field = p.txtAnswer[3];
  field->setVisible(true);
  // Only a field in an active window has the real focus; without it the destruction would cause no
  // loss of focus to count.
  p.activateWindow();
  field->setFocus();
  QApplication::processEvents();
  field->events.LostFocus = [&calls] { ++calls; };
  // From here p and field dangle and only calls may be read.
  pages.reset();
  EXPECT_EQ(calls, 0);
}

}  // namespace

// The page's frame lies above the page canvas, so a click inside it must reach the field
// under it.
TEST_F(ControlGroupsTest, AClickInsideThePageFrameReachesTheFieldUnderIt) {
  ShowPage();
  Pages& p = *pages;
  EditFieldTag* field = p.txtAnswer[0];
  const QRect frame(WindowLeft(p.recBorder), WindowTop(p.recBorder), p.recBorder->width(), p.recBorder->height());
  SetWindowBounds(field, frame.left() + 5, frame.top() + 5, 30, 20);
  field->show();
  QApplication::processEvents();
  const QPoint centre = field->mapToGlobal(QPoint(15, 10));
  // widgetAt gives the widget that would receive the pointer at a screen point; it would be the
  // frame if the frame took clicks there.
  EXPECT_EQ(QApplication::widgetAt(centre), field);
}
