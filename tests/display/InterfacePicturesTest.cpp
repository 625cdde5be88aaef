// The book's interface pictures: the cover sets the window's first geometry, every button
// takes its picture's width, optional pictures only when present, and the title list.

#include <gtest/gtest.h>

#include "DisplayFixture.h"
#include "LoopbackServer.h"

namespace {

// Writes plain coloured PNGs into a book folder, has the display load them, and compares the
// resulting control widths, positions and window geometry. SetUp supplies the button pictures;
// Load then adds a cover, sets the screen size and runs CheckScreenRes before LoadGraphics. The
// web test skips Load and serves its pictures from a loopback server instead. A second fixture
// covers the title list, read from titles.dat into rows of cells.
class InterfacePictures : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    p().vScroll->resize(15, 300);
    for (const char* name : {"buttonbar.png", "btnPrev.png", "btnGoToPage.png", "btnGoToPageText.png", "btnGoBack.png"})
      WriteBookFile(QLatin1String(name), Png(QSize(30, 22), Qt::darkBlue));
    // Wider than the other buttons' 30, so a width check tells whose picture a button took.
    WriteBookFile(QStringLiteral("btnNext.png"), Png(QSize(79, 22), Qt::darkBlue));
  }
  void Load(const QSize& cover, int screenWidth, int screenHeight = 1024) {
    WriteBookFile(QStringLiteral("cover.png"), Png(cover, Qt::darkGreen));
    host.host.setScreenGeometry(QRect(0, 0, screenWidth, screenHeight), QRect(0, 0, screenWidth, screenHeight));
    d().CheckScreenRes();
    d().LoadGraphics();
  }
};

TEST_F(InterfacePictures, TheCoverGivesTheWindowItsFirstGeometry) {
  // The scroll bar is 15 wide, from SetUp. Narrow cover: page 50 + 768 = 818, window 818 + 15 =
  // 833, least pages width 768 + 15 = 783. Screen-filling cover: the control is cut to the
  // screen's 1000, the window height is 900 - 50 = 850 and the least pages width 1000 - 50 = 950.
  const struct {
    const char* name;
    QSize cover;
    int screenWidth;
    int screenHeight;
    int coverLeft;
    int coverWidth;
    int pageWidth;
    int windowWidth;
    int windowHeight;
    int minPagesWidth;
  } cases[] = {
      // Below 800: room for three scroll-bar widths, then the margin on both sides.
      {"narrow cover", QSize(768, 994), 1280, 1024, 50, 768, 818, 833, 994, 783},
      {"wide cover", QSize(900, 600), 1280, 1024, 50, 900, 950, 965, 600, 915},
      // As wide as the screen: no margin; as high: the window keeps to the screen.
      {"cover filling the screen", QSize(1200, 1100), 1000, 900, 0, 1000, 1200, 1215, 850, 950},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that no case starts from the width the one before it left; the first two share a
    // 1280 screen.
    p().LastScreenResHorizontal = 0;
    Load(c.cover, c.screenWidth, c.screenHeight);
    EXPECT_EQ(WindowLeft(p().Cover), c.coverLeft);
    EXPECT_EQ(p().Cover->width(), c.coverWidth);
    EXPECT_EQ(p().Cover->height(), c.cover.height());
    EXPECT_EQ(p().Page->width(), c.pageWidth);
    EXPECT_EQ(p().Page->height(), c.cover.height());
    EXPECT_EQ(d().WindowWidth(), c.windowWidth);
    EXPECT_EQ(d().WindowHeight(), c.windowHeight);
    EXPECT_EQ(p().MinPagesWidth, c.minPagesWidth);
    // These keep the picture's own size even where the control is cut: 1200 here against a Cover
    // width of 1000 in the last case.
    EXPECT_EQ(p().CoverWidth, c.cover.width());
    EXPECT_EQ(p().CoverHeight, c.cover.height());
    EXPECT_EQ(d().WindowBackdrop().size(), c.cover);
  }
}

TEST_F(InterfacePictures, ButtonsTakeTheirPicturesWidthAndOptionalOnesOnlyWhenPresent) {
  WriteBookFile(QStringLiteral("btnSpeak.png"), Png(QSize(33, 22), Qt::red));  // without annotations: not read
  // Differs from the picture's 33, so an unchanged width shows that the picture was not used.
  p().btnSpeak->resize(79, 22);
  p().btnZoom->setVisible(true);
  settings().ZoomFactor = 2;
  Load(QSize(768, 994), 1280);
  // Picture widths are multiplied by the zoom factor: 79 * 2 = 158, and 30 * 2 = 60 below.
  EXPECT_EQ(p().btnNext->width(), 158);
  EXPECT_EQ(p().btnGoBack->width(), 60);
  EXPECT_EQ(p().btnSpeak->width(), 79);
  EXPECT_FALSE(p().btnZoom->isHidden());  // no zoom picture: its visibility is left alone
  EXPECT_EQ(p().curPagename, QStringLiteral("btnPauseSound.png"));

  // With the annotations picture the speech picture is read too; no quiz or test pictures
  // put the annotations button at the left edge.
  WriteBookFile(QStringLiteral("btnAnnotations.png"), Png(QSize(40, 22), Qt::red));
  settings().ZoomFactor = 1;
  p().btnGlossary->setVisible(false);  // the layout would move the annotations off its place
  Load(QSize(768, 994), 1280);
  EXPECT_EQ(p().btnSpeak->width(), 33);
  EXPECT_EQ(WindowLeft(p().btnAnnotations), 0);
  // Speech starts where the annotations button ends: 0 + 40.
  EXPECT_EQ(WindowLeft(p().btnSpeak), 40);
}

TEST_F(InterfacePictures, AWebBookFetchesOnlyThePicturesItMustAlwaysRead) {
  LoopbackServer server;
  QDir(dir.path()).mkpath(QStringLiteral("served"));
  for (const char* name : {"cover.png", "btnNext.png", "btnNotes.png"}) {
    QFile f(dir.path() + QStringLiteral("/served/") + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The QFile is destroyed at the end of each pass, which flushes and closes it before the
    // server has to read it.
    f.write(Png(QSize(700, 500), Qt::yellow));
  }
  server.ServeFolder(QStringLiteral("/b/"), dir.path() + QStringLiteral("/served"));
  settings().PageLoc = server.Url(QStringLiteral("/b/"));
  settings().TempFolderWritable = true;
  // SetUp left a 79 wide copy here. With it gone the picture has to be fetched, and the width of
  // 700 below proves the served one was used.
  QFile::remove(BookPath(QStringLiteral("btnNext.png")));
  d().CheckScreenRes();
  d().LoadGraphics();
  EXPECT_EQ(server.Requests(QStringLiteral("/b/cover.png")), 1);
  EXPECT_EQ(server.Requests(QStringLiteral("/b/btnNext.png")), 1);
  // The server does have this picture, so zero requests means it was not asked for, not that it
  // was missing.
  EXPECT_EQ(server.Requests(QStringLiteral("/b/btnNotes.png")), 0);
  EXPECT_EQ(p().CoverWidth, 700);
  EXPECT_EQ(p().btnNext->width(), 700);
  EXPECT_TRUE(QFile::exists(BookPath(QStringLiteral("cover.png"))));
}

class TitleList : public DisplayFixture {};

TEST_F(TitleList, EveryLineIsARowOfTabSeparatedCells) {
  // CR, LF and CR LF each end a line. A final line end adds no row, but a blank line before it
  // does, and an empty file still gives one row with one empty cell.
  const struct {
    const char* name;
    QByteArray text;
    QList<QStringList> rows;
  } cases[] = {
      {"one line", "Book.vlf\n", {{"Book.vlf"}}},
      {"without its line end", "Book.vlf", {{"Book.vlf"}}},
      {"empty file", "", {{""}}},
      {"a blank line after", "Book.vlf\r\n\r\n", {{"Book.vlf"}, {""}}},
      {"three fields, then one", "a\tb\tc\rd\r", {{"a", "b", "c"}, {"d"}}},
      {"byte order mark and letters outside ASCII", "\xEF\xBB\xBF" "G\xC3\xA9ologie.vlf\n", {{"G\u00e9ologie.vlf"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile f(dir.path() + QStringLiteral("/titles.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.text);
    f.close();
    d().LoadTitles();
    ASSERT_EQ(p().lbTitles.ListCount(), c.rows.size());
    for (int r = 0; r < c.rows.size(); ++r) EXPECT_EQ(p().lbTitles.Row(r), c.rows[r]);
    EXPECT_EQ(p().curPagename, QStringLiteral("titles.dat"));
  }
  // A missing file gives no rows at all, unlike the empty file above, which gives one.
  QFile::remove(dir.path() + QStringLiteral("/titles.dat"));
  d().LoadTitles();
  EXPECT_EQ(p().lbTitles.ListCount(), 0);
}

}  // namespace
