// The hot-list window's rows: choosing, key filters, the extension question, deleting and
// moving; in-place box rows and their link files; the answers shown in the page's fields;
// the drawing-state reset; the window's size and the authoring-mode switch.

#include <QWindow>

#include "AuthoringFixture.h"
#include "authoring/InPlaceLinks.h"
#include "display/PageDisplay.h"
#include "hotspots/HotspotLoader.h"
#include "window/ControlDesign.h"

namespace {

// Each test starts with page 4 listed in three rows, which the tests address by index: 0 is HOT, 1
// is TXT and 2 is IPVB.
class HotListWindow : public AuthoringFixture {
 protected:
  void SetUp() override {
    AuthoringFixture::SetUp();
    book.WriteConfig(QStringLiteral("TITLE|Fixture\r\nLASTPAGE|20\r\n"));
    // Column 0 of the table holds the row number, so the stored fields start at column 1: type,
    // left, top, width, height in columns 2 to 5, the link in 6 and the last field in 7.
    book.WriteBookFile(QStringLiteral("page4.dat"),
                       "HOT|10|10|50|20|12.pag||\r\nTXT|100|50|80|20|granite||\r\nIPVB|5|5|330|250|clip.MoV||\r\n");
    // The list is opened only after both files are written, as it takes its rows from them. The
    // messages are cleared last, so that a test counts only its own.
    list();
    host.host.messages.clear();
  }
  // Asks for the window each time and keeps no pointer, because some tests close the list and get
  // a new one.
  HotListTable& rows() { return *list().lbHot; }
  // Page 4 shown and the mode switched on from the toolbar, as an author does.
  void SwitchTheModeOnOverPage4() {
    Settings& s = settings();
    s.LoadDATFlag = true;
    s.AuthoringMode = false;
    // SetUp left a list open. It is closed here so that the window a test sees afterwards is the
    // one the switch opens.
    p().authoring().CloseHotList();
    p().LastPage = 20;
    book.WriteBookFile(QStringLiteral("page4.pag"), Png(QSize(300, 400)));
    // The same call switches the mode on and off, so AuthoringMode has to be false before it.
    p().authoring().SwitchbtnProcess();
  }
};

TEST_F(HotListWindow, TheOpenWindowListsThePageAndItsRowsCanBeMovedAndDeleted) {
  HotList& w = list();
  ASSERT_EQ(rows().ListCount(), 3);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("page4.dat"));
  EXPECT_FALSE(w.pbDeleteRow->isEnabled());

  // Rows are counted in two ways: the clicked row and SelectedHotSpot start at 0, curHotRow at 1.
  // A click on row 1 therefore gives 2 in the title and 1 in the settings.
  w.lbHot_CellClick(1, 0);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("curHotRow = 2"));
  EXPECT_TRUE(w.pbDeleteRow->isEnabled());
  EXPECT_EQ(settings().SelectedHotSpot, 1);
  EXPECT_EQ(rows().OpenEditor(), nullptr);  // never an editor on "#" or "Type"

  // The row changes places with the one above, column 0 is numbered afresh, and both the current
  // row and the selection follow the moved row, so that a second press goes on moving the same
  // one.
  w.pbMoveUp_Action();
  EXPECT_EQ(rows().Cell(0, 1), QStringLiteral("TXT"));
  EXPECT_EQ(rows().Cell(0, 0), QStringLiteral("1"));
  EXPECT_EQ(rows().Cell(1, 0), QStringLiteral("2"));
  EXPECT_EQ(w.curHotRow, 1);
  EXPECT_EQ(rows().SelectedRow(), 0);
  w.pbMoveUp_Action();  // the first row goes nowhere
  EXPECT_EQ(rows().Cell(0, 1), QStringLiteral("TXT"));
  // Moves wait for the next store.
  EXPECT_TRUE(ReadBookFile("page4.dat").startsWith("HOT|"));

  w.pbMoveDown_Action();
  w.pbMoveDown_Action();
  EXPECT_EQ(rows().Cell(2, 1), QStringLiteral("TXT"));
  w.pbMoveDown_Action();  // the last row goes nowhere
  EXPECT_EQ(w.curHotRow, 3);

  // A deletion stores the list at once and reloads the page from it.
  w.pbDeleteRow_Action();
  // The moves made before are stored together with the deletion. TXT had been taken to the end, so
  // HOT and IPVB remain in their first order.
  EXPECT_EQ(ReadBookFile("page4.dat"), QByteArray("HOT|10|10|50|20|12.pag||\r\nIPVB|5|5|330|250|clip.MoV||\r\n"));
  EXPECT_EQ(rows().ListCount(), 2);
  EXPECT_EQ(settings().HotSpotCount, 2);
  // No row is current after the reload. That is 0 for curHotRow, which counts from 1, and -1 for
  // SelectedHotSpot, which counts from 0.
  EXPECT_EQ(w.curHotRow, 0);
  EXPECT_EQ(settings().SelectedHotSpot, -1);
  w.pbDeleteRow_Action();  // no current row: nothing
  EXPECT_EQ(rows().ListCount(), 2);
}

// The handler returns true when it swallows the key and false when the cell may have it. Columns 0
// and 1 let the key through here.
TEST_F(HotListWindow, CellKeysFollowTheColumnsFilters) {
  HotList& w = list();
  // Both cells start one character short of full, so that the table tests the kind of key and not
  // the length.
  rows().SetCell(0, 2, QStringLiteral("1234"));
  rows().SetCell(0, 6, QString(50, QLatin1Char('a')));
  const struct {
    int column;
    const char* key;
    bool consumed;
  } cases[] = {{2, "5", false}, {2, "x", true},  {2, "-", true},  {2, "\b", false}, {6, "?", true},
               {6, "&", true},  {6, "^", false}, {6, "~", false}, {6, ":", false},  {7, " ", false},
               {0, "x", false}, {1, "x", false}};
  for (const auto& c : cases)
    EXPECT_EQ(w.lbHot_CellKeyDown(0, c.column, QString::fromLatin1(c.key)), c.consumed) << c.column << c.key;
  // Now both are full, at 5 digits and 51 characters, and keys that would otherwise pass are
  // swallowed.
  rows().SetCell(0, 2, QStringLiteral("12345"));
  rows().SetCell(0, 6, QString(51, QLatin1Char('a')));
  EXPECT_TRUE(w.lbHot_CellKeyDown(0, 2, QStringLiteral("6")));
  EXPECT_TRUE(w.lbHot_CellKeyDown(0, 6, QStringLiteral("b")));
  // Return stays and marks the row; the arrows step the mark past the ends.
  EXPECT_TRUE(w.lbHot_CellKeyDown(1, 3, QString(QChar(13))));
  EXPECT_EQ(settings().SelectedHotSpot, 1);
  // Up from row 0 gives -1, the same value as no selection, and down from row 2 gives 3, which is
  // no row of this table. Code that uses SelectedHotSpot as an index has to check it first.
  EXPECT_FALSE(w.lbHot_CellKeyDown(0, 3, QString(QChar(30))));
  EXPECT_EQ(settings().SelectedHotSpot, -1);
  EXPECT_FALSE(w.lbHot_CellKeyDown(2, 3, QString(QChar(31))));
  EXPECT_EQ(settings().SelectedHotSpot, 3);
}

TEST_F(HotListWindow, ALinkThatLosesItsExtensionIsQuestioned) {
  HotList& w = list();
  const struct {
    const char* edited;
    platform::Answer answer;
    const char* result;
    bool asked;
  } cases[] = {{"12", platform::Answer::Yes, "12.pag", true},
               {"12", platform::Answer::No, "12", true},
               {"12.PAG", platform::Answer::Yes, "12.PAG", false},
               {"12.htm", platform::Answer::Yes, "12.htm.pag", true}};
  for (const auto& c : cases) {
    host.host.messages.clear();
    rows().SetCell(0, 6, QStringLiteral("12.pag"));
    // The click comes before the edit because it is what remembers the old link; leaving the cell
    // compares the new text with it.
    w.lbHot_CellClick(0, 6);
    rows().SetCell(0, 6, QString::fromLatin1(c.edited));
    host.host.msgBoxAnswers = {c.answer};
    w.lbHot_CellLostFocus(0, 6);
    // Yes adds ".pag" to whatever was typed and does not replace another ending, so "12.htm"
    // becomes "12.htm.pag". An ending in capitals counts as kept and raises no question.
    EXPECT_EQ(rows().Cell(0, 6), QString::fromLatin1(c.result)) << c.edited;
    ASSERT_EQ(host.host.messages.size(), c.asked ? 1 : 0) << c.edited;
    if (c.asked) {
      EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("Preserve extension?"));
      EXPECT_EQ(host.host.messages[0].text,
                QStringLiteral("Goto Page HotLinks must use the extension .pag after the page number\n\nDo you want to "
                               "preserve the .pag extension on this HotLink"));
    }
  }
}

TEST_F(HotListWindow, LeavingAnInPlaceBoxRowRewritesItsLinkFile) {
  HotList& w = list();
  settings().IPSizingMode = 1;
  // Leaving any cell of the row tidies all its numbers: "0012" becomes 12, and sizing mode 1 draws
  // 330 x 250 to 320 x 240. The cells and the link file get the same values.
  rows().SetCell(2, 2, QStringLiteral("0012"));
  w.lbHot_CellLostFocus(2, 4);
  EXPECT_EQ(ReadBookFile("clip.ipv"), QByteArray("IPV|12|5|320|240|clip.MoV|"));
  EXPECT_EQ(rows().Cell(2, 2), QStringLiteral("12"));
  EXPECT_EQ(rows().Cell(2, 4), QStringLiteral("320"));
  EXPECT_EQ(settings().RedrawHotSpotRow, -2);

  // A stamp left from an earlier hot link does not spread to the edited row.
  p().CurStampFile = QStringLiteral("stale.png");
  QFile::setPermissions(BookPath("clip.ipv"), QFileDevice::ReadOwner);  // locked: replaced all the same
  rows().SetCell(2, 6, QStringLiteral("anim.kts"));
  w.lbHot_CellLostFocus(2, 6);
  // The link's ending picks both the tag and the file's ending, so .kts gives IPS and anim.ips
  // where .MoV gave IPV and clip.ipv.
  EXPECT_EQ(ReadBookFile("anim.ips"), QByteArray("IPS|12|5|320|240|anim.kts|"));
  EXPECT_TRUE(rows().Cell(2, 7).isEmpty());

  rows().SetCell(2, 6, QStringLiteral("http://example.org/a/b.htm"));
  w.lbHot_CellLostFocus(2, 6);
  // A web address has no file name of its own, so one is made from the page number and the
  // address, with its slashes turned into dashes.
  EXPECT_EQ(ReadBookFile("p4-example.org-a-b.htm.ipw"), QByteArray("IPW|12|5|320|240|http://example.org/a/b.htm|"));

  // A link that names a file outside the book folder writes nothing there.
  for (const char* link : {"../../escape.mov", "sub/../../x.mov", "/tmp/abs.mov"}) {
    host.host.messages.clear();
    rows().SetCell(2, 6, QString::fromLatin1(link));
    w.lbHot_CellLostFocus(2, 6);
    ASSERT_EQ(host.host.messages.size(), 1) << link;
    EXPECT_TRUE(host.host.messages[0].text.startsWith(QStringLiteral("Could not write file: "))) << link;
  }
  EXPECT_FALSE(QFile::exists(book.path() + QStringLiteral("/escape.ipv")));
  // An empty link writes nothing and says nothing.
  host.host.messages.clear();
  rows().SetCell(2, 6, QString());
  w.lbHot_CellLostFocus(2, 6);
  EXPECT_TRUE(host.host.messages.isEmpty());
}

// Sizing mode 1 snaps only when width and height are both less than 20 away from 320 x 240 or 640
// x 480: 339 x 259 snaps, but 340 x 250 and 320 x 260 stay. Modes 2 and 3 set those sizes whatever
// was drawn, and modes 0 and 7 change nothing.
TEST(InPlaceLinks, SizingKindsAndNames) {
  const struct {
    int mode, w, h, ew, eh;
  } sizes[] = {{1, 339, 259, 320, 240}, {1, 301, 221, 320, 240}, {1, 340, 250, 340, 250}, {1, 320, 260, 320, 260},
               {1, 659, 499, 640, 480}, {1, 660, 480, 660, 480}, {2, 100, 50, 320, 240},  {3, 100, 50, 640, 480},
               {0, 339, 259, 339, 259}, {7, 339, 259, 339, 259}};
  for (const auto& c : sizes) {
    // ApplyIPSizing changes its arguments in place, so it is given copies and the table keeps its
    // values for the message.
    int w = c.w, h = c.h;
    authoring::ApplyIPSizing(c.mode, w, h);
    EXPECT_EQ(QSize(w, h), QSize(c.ew, c.eh)) << c.mode << " " << c.w << "x" << c.h;
  }
  const struct {
    const char* link;
    const char* tag;
    const char* file;
  } kinds[] = {{"Clip.MoV", "IPV", "Clip.ipv"},       {"a.mp4", "IPV", "a.ipv"},
               {"anim.kts", "IPS", "anim.ips"},       {"movie.SWF", "IPS", "movie.ips"},
               {"https:///x/y", "IPW", "p12x-y.ipw"}, {"https://x.org/y", "IPW", "p12https%3A--x.org-y.ipw"},
               {"abc", "IPW", "p12abc.ipw"},          {"HTTP://a/b.htm", "IPW", "p12-a-b.htm.ipw"},
               {"HTTPS:///x", "IPW", "p12x.ipw"}};
  for (const auto& k : kinds) {
    const authoring::InPlaceLinkFile f = authoring::InPlaceFileFor(QString::fromLatin1(k.link), 12);
    EXPECT_EQ(f.tag, QLatin1String(k.tag)) << k.link;
    EXPECT_EQ(f.fileName, QLatin1String(k.file)) << k.link;
  }
}

TEST_F(HotListWindow, AnswersShowInTheirFieldsAtTheZoomAndScroll) {
  HotList& w = list();
  rows().DeleteAllRows();
  // Each answer type fills its own set of fields, counted separately, so the fourth row, "txt",
  // lands in txtAnswer[1]. Case is ignored but blanks are not trimmed.
  const char* types[] = {"TXT", "QCM", "TXTB", "txt", "HOT", "TXT "};
  for (const char* t : types) rows().AddRow({"", t, "100", "50", "80", "20", QStringLiteral("%1^A").arg(t), ""});
  p().LeftOffset = 30;
  p().PageOriginTop = WindowTop(p().Page);
  // Equal values here mean the page is not scrolled down, so only the left offset of 30 moves the
  // fields.
  p().TopOffset = p().PageOriginTop;
  w.ShowAnswersInTextBoxes();
  auto bounds = [](QWidget* f) { return QRect(WindowLeft(f), WindowTop(f), f->width(), f->height()); };
  const int top = WindowTop(p().Page);
  // Left is 100 + 30, top is 50 - 2, and the field is 1 wider and 2 higher than the stored 80 x
  // 20.
  EXPECT_EQ(bounds(p().txtAnswer[0]), QRect(130, top + 48, 81, 22));
  EXPECT_EQ(p().txtAnswer[0]->text(), QStringLiteral("TXT^A"));
  EXPECT_FALSE(p().txtQCM[0]->isHidden());
  EXPECT_FALSE(p().txtAnswerB[0]->isHidden());
  EXPECT_EQ(p().txtAnswer[1]->text(), QStringLiteral("txt^A"));
  EXPECT_TRUE(p().txtAnswer[2]->isHidden());  // "TXT " is no answer field
  settings().ZoomFactor = 2;
  w.ShowAnswersInTextBoxes();
  w.ShowAnswersInTextBoxes();  // a second run changes nothing
  // The zoom applies to the stored numbers only, not to the offset or the small corrections: 2 *
  // 100 + 30 = 230, 2 * 50 - 2 = 98, 2 * 80 + 1 = 161 and 2 * 20 + 2 = 42.
  EXPECT_EQ(bounds(p().txtAnswer[0]), QRect(230, top + 98, 161, 42));
  // Fields filled by an earlier run have to be hidden again when the list no longer has a row for
  // them.
  rows().DeleteAllRows();
  w.ShowAnswersInTextBoxes();
  EXPECT_TRUE(p().txtAnswer[0]->isHidden());
}

TEST_F(HotListWindow, TheDrawingStateResetsAndTheWindowKeepsItsWidth) {
  HotList& w = list();
  Settings& s = settings();
  s.HotLinkText = QStringLiteral("waiting.pag");
  s.DrawStartX = s.DrawWidth = 40;
  w.bbRedraw->setChecked(true);
  w.lbHot_CellClick(0, 2);
  // The first pass checks what the cell click reset, the second what StopRedrawHotSpot leaves when
  // there is nothing more to stop.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(s.HotLinkText.isEmpty());
    EXPECT_EQ(s.DrawStartX + s.DrawWidth + s.DrawHeight + s.DrawStartY, 0);
    EXPECT_EQ(s.HotListSelectedRow, -2);
    EXPECT_EQ(s.RedrawHotSpotRow, -2);
    EXPECT_FALSE(w.bbRedraw->isChecked());
    w.StopRedrawHotSpot();
  }
  EXPECT_FALSE(w.bbRedraw->isVisible());

  w.resize(300, 500);
  // The width has a lower limit of 365, so a request for 300 is not met.
  EXPECT_EQ(w.width(), 365);
  w.resize(500, 500);
  settings().AuthoringMode = false;
  p().authoring().CloseHotList();
  // Closing stores the width in the settings and the next window takes it from there. The height
  // is not carried over but follows the page window.
  EXPECT_EQ(s.HotListWindowWidth, 500);
  EXPECT_FALSE(p().authoring().HotListExists());
  HotList& again = list();
  EXPECT_EQ(again.width(), 500);
  EXPECT_EQ(again.height(), p().height());
}

TEST_F(HotListWindow, AnEditSavedOnLeavingTheModeShowsOnThePage) {
  Settings& s = settings();
  SwitchTheModeOnOverPage4();
  ASSERT_TRUE(s.AuthoringMode);
  HotList& w = list();
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(rows().ListCount(), 3);
  // The new value is only in the table so far. Leaving the mode has to store it, close the list
  // and then load the page from the file, or the hot spot would still stand at 10.
  rows().SetCell(0, 2, QStringLiteral("40"));
  p().authoring().SwitchbtnProcess();
  EXPECT_FALSE(s.AuthoringMode);
  EXPECT_FALSE(p().authoring().HotListExists());
  EXPECT_TRUE(ReadBookFile("page4.dat").startsWith("HOT|40|10|50|20|12.pag||\r\n"));
  EXPECT_EQ(p().HotSpot[0]->Tag, QStringLiteral("12.pag"));
  // The stored 40 is in page units, so it is scaled by the zoom before the offset is added.
  EXPECT_EQ(WindowLeft(p().HotSpot[0]), 40 * s.ZoomFactor + p().LeftOffset);
}

TEST_F(HotListWindow, TheWindowManagersCloseIsRefusedWhileTheModeIsOn) {
  Settings& s = settings();
  SwitchTheModeOnOverPage4();
  ASSERT_TRUE(s.AuthoringMode);
  HotList& w = list();
  ASSERT_TRUE(w.isVisible());
  rows().SetCell(0, 2, QStringLiteral("40"));
  // Closed as the window manager closes it (its close box, Alt+F4): it stays, with the rows.
  ASSERT_NE(w.windowHandle(), nullptr);
  // QWindow::close returns false when the window refuses the close event.
  EXPECT_FALSE(w.windowHandle()->close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(s.AuthoringMode);
  // The same address shows that the old window survived and that list() did not quietly open a new
  // one, which would have lost the unsaved 40.
  EXPECT_EQ(&list(), &w);
  EXPECT_EQ(rows().Cell(0, 2), QStringLiteral("40"));
  EXPECT_TRUE(host.host.messages.isEmpty());
  // Leaving the mode still closes it, saving the page.
  p().authoring().SwitchbtnProcess();
  EXPECT_FALSE(p().authoring().HotListExists());
  EXPECT_TRUE(ReadBookFile("page4.dat").startsWith("HOT|40|10|50|20|12.pag||\r\n"));
}

}  // namespace
