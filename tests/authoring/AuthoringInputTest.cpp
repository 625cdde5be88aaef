// Authoring as the author's keys and mouse reach it, sent where a real event lands: a row
// picked from each list of the hot-link editor stays picked through the list's closing and
// the window's re-activation, Return in its combo boxes, Down after a listing, its Tab
// order and the media box's menu; the link-kind picker that only OK closes; and the page
// mouse, where only the left button draws and the rubber band outlives the outline refresh.

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "AuthoringFixture.h"
#include "authoring/GetLink.h"
#include "authoring/GetLinkVLF.h"
#include "hotspots/HotspotLoader.h"
#include "window/Controls.h"
#include "window/HiddenList.h"

namespace {

class EditorInput : public AuthoringFixture {
 protected:
  void SetUp() override {
    AuthoringFixture::SetUp();
    AllLinkKindsOn();
    settings().KeyTermsLoadedFlag = true;
    host.host.messages.clear();
  }
  // The editor, opened and shown as the author sees it.
  GetLinkVLF& Open() {
    OpenEditor().show();
    editor->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    return *editor;
  }
  void WriteSecondaryBook(const QString& name) {
    QDir(book.path()).mkpath(name);
    QFile f(book.path() + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".vlf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QComboBox* BoxOf(int kind) {
    for (QComboBox* c : {editor->cbxSelect, editor->cbxSelectVideo, editor->cbxSelectIPV, editor->cbxSelectFlash,
                         editor->cbxSelectWav, editor->cbxSelectIIPVBox, editor->cbxYouTube, editor->cbxSelectQuiz,
                         editor->cbxSecondaryVLF, editor->cbxSelectImage, editor->cbxSelectMIDI})
      if (editor->KindOfControl(c) == kind) return c;
    return nullptr;
  }
};

TEST_F(EditorInput, ARowPickedFromEachListWithTheMouseOrTheKeysIsWhatContinueHandsBack) {
  for (const char* name : {"a.mp4", "b.mp4", "a.ipv", "b.ipv", "a.swf", "b.swf", "a.wav", "b.wav", "a.htm", "b.htm",
                           "a.qiz", "b.qiz", "a.png", "b.png"})
    book.WriteBookFile(QString::fromLatin1(name), "x");
  WriteSecondaryBook(QStringLiteral("Alpha"));
  WriteSecondaryBook(QStringLiteral("Beta"));
  p().lbDefs->AddRow({QStringLiteral("basalt"), QStringLiteral("a rock")});
  p().lbDefs->AddRow({QStringLiteral("granite"), QStringLiteral("another")});

  for (int kind : {2, 4, 5, 6, 21, 23, 24, 25, 30, 31}) {
    SCOPED_TRACE(kind);
    GetLinkVLF& g = Open();
    QComboBox* box = BoxOf(kind);
    ASSERT_NE(box, nullptr);
    g.SelectKind(kind);
    ASSERT_GE(box->count(), 2);
    // A listing leaves no row current: the first Down picks row 0.
    EXPECT_EQ(box->currentIndex(), -1);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->currentText(), box->itemText(0));

    // Row 1 picked from the open list survives the list's closing.
    const QString row1 = box->itemText(1);
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QPoint at = view->visualRect(view->model()->index(1, box->modelColumn())).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!view->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(box->currentText(), row1);
    // The window becoming active again keeps the row and the kind.
    QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &activated);
    EXPECT_EQ(box->currentText(), row1);
    EXPECT_EQ(g.LinkType, kind);
    g.pbOK->click();
    EXPECT_EQ(g.result(), QDialog::Accepted);
    EXPECT_TRUE(settings().HotLinkText.startsWith(row1)) << settings().HotLinkText.toStdString();
  }

  // A pick typed in stays when the window becomes active again, in a box and a field.
  GetLinkVLF& g = Open();
  g.SelectKind(21);
  QTest::keyClicks(g.cbxSelectWav, QStringLiteral("b.wav"));
  QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(g.cbxSelectWav, &activated);
  EXPECT_EQ(g.cbxSelectWav->currentText(), QStringLiteral("b.wav"));
  QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(g.efWebLink, &back);
  EXPECT_EQ(g.LinkType, 21);
  QTest::keyClick(g.cbxSelectWav, Qt::Key_Return);
  EXPECT_EQ(settings().HotLinkText, QStringLiteral("b.wav"));
}

TEST_F(EditorInput, TheVideoSiteKindKeepsItsTextWhileItsPagesAreListedAgain) {
  book.WriteBookFile(QStringLiteral("VLP_a.htm"), "x");
  book.WriteBookFile(QStringLiteral("yt1.htm"), "x");
  GetLinkVLF& g = Open();
  g.cbxYouTube->setEditText(QStringLiteral("yt3.htm"));
  g.SelectKind(24);
  EXPECT_EQ(g.cbxYouTube->currentText(), QStringLiteral("yt3.htm"));
  EXPECT_EQ(g.cbxYouTube->count(), 2);
  g.SelectKind(24);
  EXPECT_EQ(g.cbxYouTube->currentText(), QStringLiteral("yt3.htm"));
  g.cbxYouTube->setEditText(QString());
  g.SelectKind(24);
  EXPECT_TRUE(g.cbxYouTube->currentText().isEmpty());
  EXPECT_EQ(g.cbxYouTube->count(), 2);
  EXPECT_EQ(g.cbxYouTube->currentIndex(), -1);
}

TEST_F(EditorInput, ReturnInEachComboBoxPressesContinue) {
  book.WriteBookFile(QStringLiteral("stamp.png"), "x");
  const struct {
    const char* box;
    const char* text;
  } cases[] = {{"cbxSelectIPV", "a.ipv"},      {"cbxSelectIIPVBox", "a.mp4"}, {"cbxYouTube", "a.htm"},
               {"cbxSelectVideo", "a.mp4"},    {"cbxSelectQuiz", "a.qiz"},    {"cbxSelect", "basalt"},
               {"cbxSelectFlash", "a.swf"},    {"cbxSelectWav", "a.wav"},     {"cbxSecondaryVLF", "Alpha"},
               {"cbxSelectImage", "a.png"},    {"cbxStamp", "stamp.png"},     {"cbxSelectMIDI", "a.mid"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    GetLinkVLF& g = Open();
    auto* box = g.findChild<QComboBox*>(QString::fromLatin1(c.box));
    ASSERT_NE(box, nullptr);
    const int kind = g.KindOfControl(box);
    g.SelectKind(kind >= 0 ? kind : 1);
    box->setEditText(QString::fromLatin1(c.text));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(g.result(), QDialog::Accepted);
    if (kind >= 0)
      EXPECT_TRUE(settings().HotLinkText.startsWith(QString::fromLatin1(c.text))) << settings().HotLinkText.toStdString();
    else
      EXPECT_EQ(p().CurStampFile, QString::fromLatin1(c.text));
  }
}

TEST_F(EditorInput, TabFollowsTheDesignOrderWithContinueBeforeCancel) {
  GetLinkVLF& g = Open();
  // The first rows' controls in the design's order. The kind buttons of one container are
  // one stop, as the platform makes a group of radio buttons: the arrow keys move in it.
  const std::vector<QWidget*> order = {
      g.efLinkGotPage, g.efWebLink,      g.cbxSelectIPV,   g.cbxSelectIIPVBox, g.pbBrowse[1],   g.pbBrowse[4],
      g.pbBrowse[5],   g.rbLinkType[1],  g.rbLinkType[3],  g.rbLinkType[4],    g.rbLinkType[5], g.rbLinkType[23],
      g.pbBrowser,     g.cbxYouTube,     g.pbBrowse[7],    g.rbLinkType[24],   g.rbLinkType[25], g.pbBrowse[8],
      g.cbxSelectVideo, g.cbxSelectQuiz};
  auto place = [&order]() -> int {
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i]->hasFocus()) return int(i);
    return -1;
  };
  g.efLinkGotPage->setFocus();
  ASSERT_EQ(place(), 0);
  QList<int> visited{0};
  while (visited.size() < 12) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const int at = place();
    ASSERT_GT(at, visited.last()) << "after " << order[visited.last()]->objectName().toStdString() << " came "
                                  << QApplication::focusWidget()->objectName().toStdString();
    visited << at;
  }
  // Every stop up to there was visited, and one kind button of the group.
  int buttons = 0;
  for (int i = 0; i <= visited.last(); ++i) {
    if (qobject_cast<QRadioButton*>(order[i]))
      buttons += visited.contains(i);
    else
      EXPECT_TRUE(visited.contains(i)) << order[i]->objectName().toStdString() << " skipped";
  }
  EXPECT_GE(buttons, 1);
  // Continue comes before Cancel, and the order starts again at the first row.
  g.pbOK->setFocus();
  QTest::keyClick(g.pbOK, Qt::Key_Tab);
  EXPECT_TRUE(g.pbCancel->hasFocus());
  QTest::keyClick(g.pbCancel, Qt::Key_Tab);
  EXPECT_TRUE(g.efLinkGotPage->hasFocus());
}

TEST_F(EditorInput, TheMediaBoxsMenuCopiesAndCutsItsWholeText) {
  GetLinkVLF& g = Open();
  g.SelectKind(23);
  QLineEdit* edit = g.cbxSelectIIPVBox->lineEdit();
  // The author right-clicks the box's text and picks an entry of its menu with the mouse.
  auto pickFromMenu = [&](const QString& entry) {
    bool shown = false;
    QTimer::singleShot(50, &g, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      shown = true;
      for (QAction* a : menu->actions())
        if (a->text() == entry) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
      if (menu->isVisible()) menu->close();
    });
    QTest::mouseClick(g.windowHandle(), Qt::RightButton, {}, edit->mapTo(&g, edit->rect().center()));
    QTRY_VERIFY(shown);
  };
  g.cbxSelectIIPVBox->setEditText(QStringLiteral("clip.mp4"));
  host.host.clipboard.clear();
  pickFromMenu(QStringLiteral("Copy"));
  EXPECT_EQ(host.host.clipboard, QStringLiteral("clip.mp4"));
  EXPECT_EQ(g.cbxSelectIIPVBox->currentText(), QStringLiteral("clip.mp4"));
  host.host.clipboard.clear();
  edit->setSelection(0, 4);
  pickFromMenu(QStringLiteral("Cut"));
  EXPECT_EQ(host.host.clipboard, QStringLiteral("clip.mp4"));
  EXPECT_TRUE(g.cbxSelectIIPVBox->currentText().isEmpty());
}

TEST_F(EditorInput, ThePickerClosesOnlyThroughOK) {
  GetLink picker(p(), &p());
  picker.Event_Open();
  picker.show();
  picker.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
  QTest::keyClick(picker.cbxSelect, Qt::Key_Escape);
  QTest::keyClick(&picker, Qt::Key_Escape);
  EXPECT_TRUE(picker.isVisible());
  picker.close();
  EXPECT_TRUE(picker.isVisible());
  picker.cbxSelect->setEditText(QStringLiteral("basalt"));
  QTest::mouseClick(picker.pbOK, Qt::LeftButton);
  EXPECT_FALSE(picker.isVisible());
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(settings().HotLinkText, QStringLiteral("basalt"));
}

// The picker's design: every control where the design puts it, in window coordinates (a
// kind's caption may take more room than its design width in this system's font), and the
// focus chain from the link field to OK, the list and the kinds in index order.
TEST_F(EditorInput, ThePickersControlsStandWhereTheDesignPutsThemInTabOrder) {
  GetLink picker(p(), &p());
  EXPECT_EQ(picker.size(), QSize(726, 381));
  const auto at = [](const QWidget* w) { return QRect(WindowLeft(w), WindowTop(w), w->width(), w->height()); };
  const struct {
    const char* name;
    const QWidget* control;
    QRect place;
  } controls[] = {
      {"cnLinkTypes", picker.cnLinkTypes, {0, 0, 726, 209}},   {"efLink", picker.efLink, {15, 236, 459, 33}},
      {"pbOK", picker.pbOK, {387, 339, 87, 22}},               {"stPrompt", picker.stPrompt, {15, 216, 463, 17}},
      {"stPrompt1", picker.stPrompt1, {15, 275, 463, 32}},     {"stPrompt11", picker.stPrompt11, {15, 311, 463, 17}},
      {"cbxSelect", picker.cbxSelect, {55, 340, 288, 18}},     {"StaticText1", picker.StaticText1, {10, 15, 124, 18}},
      {"StaticText2", picker.StaticText2, {122, 15, 102, 18}}, {"StaticText3", picker.StaticText3, {243, 15, 124, 18}},
  };
  for (const auto& c : controls) EXPECT_EQ(at(c.control), c.place) << c.name;
  // The kinds in six columns: left, top and design width of each, all 16 high.
  const int kinds[23][3] = {{12, 45, 98},   {12, 73, 98},   {12, 101, 98},  {12, 129, 98},  {122, 45, 110},
                            {122, 73, 110}, {122, 101, 110}, {122, 129, 110}, {241, 45, 102}, {241, 73, 102},
                            {241, 101, 102}, {241, 129, 102}, {355, 47, 89},  {355, 75, 89},  {355, 103, 89},
                            {456, 47, 84},  {456, 75, 84},  {456, 103, 84}, {552, 47, 84},  {552, 75, 84},
                            {552, 103, 98}, {122, 157, 98}, {122, 185, 98}};
  for (int k = 0; k < 23; ++k) {
    const QRect r = at(picker.rbLinkType[k]);
    EXPECT_EQ(r.topLeft(), QPoint(kinds[k][0], kinds[k][1])) << "kind " << k;
    EXPECT_GE(r.width(), kinds[k][2]) << "kind " << k;
    EXPECT_EQ(r.height(), 16) << "kind " << k;
  }
  QMap<const QWidget*, QString> named{{picker.efLink, "efLink"}, {picker.pbOK, "pbOK"}, {picker.cbxSelect, "cbxSelect"}};
  for (int k = 0; k < 23; ++k) named.insert(picker.rbLinkType[k], QStringLiteral("kind %1").arg(k));
  QStringList chain{QStringLiteral("efLink")};
  for (QWidget* w = picker.efLink->nextInFocusChain(); w && w != picker.efLink && chain.size() < 200;
       w = w->nextInFocusChain())
    if (named.contains(w)) chain << named.value(w);
  QStringList expected{"efLink", "pbOK", "cbxSelect"};
  for (int k = 0; k < 23; ++k) expected << QStringLiteral("kind %1").arg(k);
  EXPECT_EQ(chain, expected);
}

// ---- The page mouse ----

class PageMouse : public AuthoringFixture {
 protected:
  void SetUp() override {
    AuthoringFixture::SetUp();
    AuthoringOnPage();
    p().authoring().AnswerLinkDialog = [this](GetLink& g) {
      ++asked;
      g.efLink->clear();
      g.cbxSelect->setEditText(QString());
      g.pbOK_Action();
    };
  }
  QList<HotspotLoader::Outline> Bands() {
    QList<HotspotLoader::Outline> red;
    for (const HotspotLoader::Outline& o : p().hotspots().Outlines())
      if (o.color == QColor(255, 0, 0)) red << o;
    return red;
  }
  int asked = 0;
};

TEST_F(PageMouse, OnlyTheLeftButtonDrawsAHotspot) {
  Settings& s = settings();
  const int rows = list().lbHot->ListCount();
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(int(button));
    s.ExistingHotLink = QStringLiteral("kept from before");
    QTest::mousePress(p().Page, button, {}, QPoint(100, 200));
    EXPECT_TRUE(s.ExistingHotLink.isEmpty());
    QTest::mouseMove(p().Page, QPoint(180, 260));
    p().authoring().tmrDrawHot_Action();
    QTest::mouseRelease(p().Page, button, {}, QPoint(180, 260));
    p().authoring().tmrDrawHot_Action();
    EXPECT_FALSE(s.DrawingHotSpot);
    EXPECT_EQ(s.DrawStartX, 0);
    EXPECT_EQ(s.DrawStartY, 0);
    EXPECT_FALSE(p().tmrDrawHot->IsRunning());
    EXPECT_TRUE(Bands().isEmpty());
  }
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(list().lbHot->ListCount(), rows);
  // The left button still draws, and asks for the link.
  QTest::mousePress(p().Page, Qt::LeftButton, {}, QPoint(100, 200));
  QTest::mouseMove(p().Page, QPoint(180, 260));
  QTest::mouseRelease(p().Page, Qt::LeftButton, {}, QPoint(180, 260));
  EXPECT_EQ(asked, 1);
}

TEST_F(PageMouse, TheRubberBandOutlivesTheOutlineRefreshUntilTheRelease) {
  QTest::mousePress(p().Page, Qt::LeftButton, {}, QPoint(100, 200));
  QTest::mouseMove(p().Page, QPoint(180, 260));
  for (int tick = 0; tick < 3; ++tick) {
    p().hotspots().ARefreshAllRectangles();  // what the half-second refresh does
    const QList<HotspotLoader::Outline> bands = Bands();
    ASSERT_EQ(bands.size(), 1);
    EXPECT_EQ(QSize(bands[0].width, bands[0].height), QSize(80, 60));
    EXPECT_EQ(p().hotspots().Outlines().size(), 2);  // the listed hotspot's and the band
  }
  // The drawing timer redraws it as it follows the pointer; one band only.
  p().authoring().tmrDrawHot_Action();
  EXPECT_EQ(Bands().size(), 1);
  QTest::mouseRelease(p().Page, Qt::LeftButton, {}, QPoint(180, 260));
  EXPECT_TRUE(Bands().isEmpty());
  EXPECT_EQ(asked, 1);
}

}  // namespace
