// A page's hotspot records placed as controls: answer fields, issue triples, check and
// save buttons, hotspot labels, timed advances, key-term lists and in-page media boxes;
// the three stores; clearing and parking; outlines in authoring mode.

#include <QApplication>
#include <QFile>
#include <QPainter>

#include <QRadioButton>

#include <gtest/gtest.h>

#include "../display/DisplayFixture.h"
#include "authoring/AuthoringMode.h"
#include "authoring/HotList.h"
#include "hotspots/HotspotLoader.h"
#include "platform/Volume.h"
#include "tracking/GetInstructorID.h"
#include "tracking/TrackingData.h"
#include "window/ControlDesign.h"

namespace {

// Drives the loader that turns a page's hotspot lines into controls, then checks their position,
// size, font, tag and visibility. A test writes lines into a book file with Records, calls Load,
// and reads the controls back from the page object p(); settings() supplies the zoom, the
// authoring mode and the record source. The control arrays belong to the page and are reused, so a
// second Load in a test also shows what the first one left behind. Zoom, offsets and mode have to
// be set before Load.
class HotspotLoading : public DisplayFixture {
 protected:
  // The base class comes first, since p() is used right after it. Page 12 matches the default file
  // name in Records, and the unequal offsets 30 and 60 make a swapped left and top show up.
  void SetUp() override {
    DisplayFixture::SetUp();
    p().CurPage = 12;
    p().LeftOffset = 30;
    p().TopOffset = 60;
  }
  // The last line gets its CR LF too; that final line end adds no record, so n lines give n
  // records.
  void Records(const QStringList& lines, const QString& name = QStringLiteral("page12.dat")) {
    WriteBookFile(name, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
  }
  void Load() { p().hotspots().LoadPageHotSpots(); }
  // Window coordinates, because pos() is relative to the parent and would give another origin for
  // a control inside a canvas.
  static QRect Bounds(const QWidget* w) { return QRect(WindowLeft(w), WindowTop(w), w->width(), w->height()); }
};

// The rectangles follow from left * zoom + LeftOffset, top * zoom + TopOffset - 2, width * zoom +
// 1 and height * zoom + 2. At zoom 1 that is 100 + 30, 50 + 60 - 2, 80 + 1 and 20 + 2.
TEST_F(HotspotLoading, AnswerFieldsStandOverTheirRecordsAtTheZoom) {
  Records({"TXT|100|50|80|20|granite^Granite||"});
  Load();
  EditFieldTag* f = p().txtAnswer[0];
  EXPECT_EQ(Bounds(f), QRect(130, 108, 81, 22));
  EXPECT_EQ(f->font().pixelSize(), 15);
  EXPECT_EQ(f->Tag, QStringLiteral("granite^Granite"));
  EXPECT_FALSE(f->isHidden());
  EXPECT_TRUE(f->text().isEmpty());  // the reader types here

  // Zoom doubles the record's numbers but not the offsets or the small corrections: left is 200 +
  // 30 = 230, top 100 + 60 - 2 = 158. The same widget is checked again, so a new load starts over
  // at field 0.
  settings().ZoomFactor = 2;
  Load();
  EXPECT_EQ(Bounds(f), QRect(230, 158, 161, 42));
  EXPECT_EQ(f->font().pixelSize(), 28);

  // Each array counts on its own, in file order; fractions truncate; no number reads as 0.
  settings().ZoomFactor = 1;
  p().LeftOffset = 0;
  Records({"TXT|10.6|0|1|1|a||", "QCM|-3.5|0|1|1|b||", "TXT|x|y|z|w|c||", "TXTB|0|0|0|9|d||"});
  Load();
  EXPECT_EQ(WindowLeft(p().txtAnswer[0]), 10);
  EXPECT_EQ(WindowLeft(p().txtQCM[0]), -3);
  // With every cell read as 0, the fixed part of the sum remains: 0 + 60 - 2 for the top, 0 + 1
  // and 0 + 2 for the size.
  EXPECT_EQ(Bounds(p().txtAnswer[1]), QRect(0, 58, 1, 2));
  EXPECT_EQ(p().txtAnswer[1]->font().pixelSize(), 3);
  EXPECT_EQ(p().txtAnswerB[0]->height(), 11);
  EXPECT_EQ(p().txtAnswerB[0]->font().pixelSize(), 4);
  EXPECT_EQ(p().txtQCM[0]->Tag, QStringLiteral("b"));
  EXPECT_TRUE(p().txtAnswer[2]->isHidden());

  // The 21st record of a kind gets no field.
  QStringList many;
  // 25 records meet 20 fields. The last five still count in HotSpotCount, and a19 in the last
  // field shows that they did not overwrite it.
  for (int i = 0; i < 25; ++i) many << QStringLiteral("TXT|%1|0|10|10|a%1||").arg(i);
  Records(many);
  Load();
  for (EditFieldTag* field : p().txtAnswer) EXPECT_FALSE(field->isHidden());
  EXPECT_EQ(p().txtAnswer[19]->Tag, QStringLiteral("a19"));
  EXPECT_EQ(settings().HotSpotCount, 25);
}

// The size is not a plain ratio and not even monotonic: height 10 gives 5, but 11 gives 4. From 19
// up the listed sizes equal two thirds of the height rounded up, so 20 gives 14. The floor of 3
// also covers zero and negative heights, for which QFont would accept no pixel size.
TEST_F(HotspotLoading, FieldTextSizeFollowsTheHeight) {
  const struct {
    int height;
    int size;
  } cases[] = {{-4, 3}, {0, 3}, {9, 3}, {10, 5}, {11, 4}, {12, 5}, {13, 7}, {18, 7},
               {19, 13}, {20, 14}, {22, 15}, {24, 16}, {30, 20}, {42, 28}};
  for (const auto& c : cases) EXPECT_EQ(CalcFieldTextSize(c.height), c.size) << c.height;
}

TEST_F(HotspotLoading, AuthoringModeListsEveryRecordAndShowsWhatEachFieldExpects) {
  settings().AuthoringMode = true;
  // A selection left over from another page; Load has to reset it to -1, or it would point at an
  // unrelated record.
  settings().SelectedHotSpot = 4;
  QStringList lines = {"TXT|1|1|10|10|first||", "QCM|1|1|10|10|message||", "TXT|1|1|10|10|second||"};
  // Three field records plus 3 to 49 make 50, and i equals the zero-based row, so row 49 shows
  // 49.pag. Column 0 counts from 1.
  for (int i = 3; i < 50; ++i) lines << QStringLiteral("HOT|%1|5|5|5|%1.pag||").arg(i);
  Records(lines);
  Load();
  EXPECT_EQ(p().txtAnswer[0]->text(), QStringLiteral("first"));
  EXPECT_EQ(p().txtAnswer[1]->text(), QStringLiteral("second"));
  EXPECT_EQ(p().txtQCM[0]->text(), QStringLiteral("message"));
  // Every record is listed, also those beyond the hotspot labels, which are not placed.
  const HotListTable& list = *p().authoring().HotListWindow().lbHot;
  ASSERT_EQ(list.ListCount(), 50);
  EXPECT_EQ(list.Cell(0, 0), QStringLiteral("1"));
  EXPECT_EQ(list.Cell(49, 6), QStringLiteral("49.pag"));
  EXPECT_EQ(settings().HotSpotCount, 50);
  EXPECT_EQ(settings().SelectedHotSpot, -1);
  EXPECT_EQ(p().authoring().HotListWindow().windowTitle(), QStringLiteral("page12.dat"));
  // Labels are parked in authoring mode.
  for (StaticTextTag* h : p().HotSpot) EXPECT_EQ(WindowTop(h), p().HideMP);
}

// Button widths depend on the font, so the checks are relations: a caption fits its button, a
// button ends before the next one starts, and the last ends inside its canvas.
TEST_F(HotspotLoading, EveryIssueTripleShowsItsWholeCaptionsSideBySide) {
  QStringList lines;
  for (int i = 0; i < 10; ++i) lines << QStringLiteral("ISU|99|%1|180|30|Q%2NA||").arg(40 * i).arg(i);
  Records(lines);
  Load();
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    QRadioButton* const triple[] = {p().rbYes[i], p().rbNo[i], p().rbNotsure[i]};
    for (int k = 0; k < 3; ++k) {
      QRadioButton* b = triple[k];
      SCOPED_TRACE(b->text().toStdString());
      EXPECT_EQ(b->parentWidget(), p().Issues[i]);
      // The design size where the room up to the next button allows (the button widens
      // first), and never below 9 px; "Not Sure" has room at its design size.
      EXPECT_LE(b->font().pixelSize(), 12);
      EXPECT_GE(b->font().pixelSize(), 9);
      if (k == 2) EXPECT_EQ(b->font().pixelSize(), 12);
      EXPECT_GE(b->width(), b->sizeHint().width());
      // QRect::right() is the last pixel inside, left + width - 1, hence the - 1 here and in the
      // next check.
      EXPECT_LE(b->geometry().right(), p().Issues[i]->width() - 1);
      if (k < 2) EXPECT_LE(b->geometry().right(), triple[k + 1]->x() - 1);
    }
  }
}

// The kinds use different margins. A canvas sits at top + TopOffset - 2 and gains 6 in width and
// height, so 150 by 24 becomes 156 by 30. A button sits at top + TopOffset - 1 and gains 1 in
// width and 2 in height.
TEST_F(HotspotLoading, IssueTriplesAndTheCheckAndSaveButtons) {
  p().LeftOffset = 20;
  QStringList lines = {"ISU|100|200|150|24|Q1NA||", "CHKB|1|1|1|1|first||", "SAV|10|10|90|24|ignored||",
                       "CHKB|5|6|7|8|second||"};
  for (int i = 0; i < 10; ++i) lines << QStringLiteral("ISU|0|0|10|10|x||");
  Records(lines);
  Load();
  EXPECT_EQ(Bounds(p().Issues[0]), QRect(120, 258, 156, 30));
  for (CanvasTag* c : p().Issues) EXPECT_FALSE(c->isHidden());  // the 11th found none free
  // CHKB has a single control, so the later record wins: 5 + 20, 6 + 60 - 1, 7 + 1 and 8 + 2 come
  // from the second line, as does the tag.
  EXPECT_EQ(Bounds(p().cmdCheckB), QRect(25, 65, 8, 10));
  EXPECT_EQ(p().cmdCheckB->Tag, QStringLiteral("second"));
  EXPECT_EQ(Bounds(p().cmdSave), QRect(30, 69, 91, 26));
  EXPECT_TRUE(p().cmdSave->Tag.isEmpty());
  EXPECT_TRUE(p().cmdCheck->isHidden());

  settings().ZoomFactor = 2;
  Records({"CHK|100|200|80|20|Quick check 1||", "ISU|100|200|150|24|Q||"});
  Load();
  EXPECT_EQ(Bounds(p().cmdCheck), QRect(220, 459, 161, 42));
  EXPECT_EQ(p().cmdCheck->Tag, QStringLiteral("Quick check 1"));
  EXPECT_TRUE(p().cmdCheck->text().isEmpty());
  EXPECT_TRUE(p().cmdCheck->isEnabled());
  EXPECT_FALSE(p().cmdCheck->isHidden());
  // The triple keeps its place and size inside the grown canvas.
  EXPECT_EQ(p().rbYes[0]->parentWidget(), p().Issues[0]);
  // pos() is relative to the canvas, so the page offsets do not enter these numbers.
  EXPECT_EQ(p().rbYes[0]->pos(), QPoint(1, 2));
  EXPECT_EQ(p().rbYes[0]->height(), 20);
  EXPECT_GE(p().rbYes[0]->width(), 40);  // widened to its caption where this font needs it
  EXPECT_EQ(p().rbNotsure[0]->pos(), QPoint(97, 2));
  EXPECT_FALSE(p().rbNo[0]->isHidden());
  EXPECT_TRUE(p().Issues[1]->isHidden());

  // The next page starts with no answer chosen.
  p().rbNo[0]->setChecked(true);
  p().hotspots().ClearHotspots();
  // Radio buttons with one parent are auto-exclusive by default in Qt, which then ignores
  // setChecked(false) on the checked one. Clearing has to get past that, or the answer would carry
  // over.
  EXPECT_FALSE(p().rbNo[0]->isChecked() || p().rbYes[0]->isChecked() || p().rbNotsure[0]->isChecked());
}

// Labels take the record without a margin: 100 + 30, 200 + 60, 50 and 20. A link such as
// 1500-7.TMR is split into a delay for the timer and a page for AutoPage.
TEST_F(HotspotLoading, HotspotLabelsCarryTheirLinksAndTimedOnesArmTheAdvance) {
  Records({"HOT|100|200|50|20|ch2.pag||", "hot|10.7|0|1|1|1500-7.TMR||"});
  Load();
  EXPECT_EQ(Bounds(p().HotSpot[0]), QRect(130, 260, 50, 20));
  EXPECT_EQ(p().HotSpot[0]->Tag, QStringLiteral("ch2.pag"));
  EXPECT_TRUE(p().HotSpot[0]->isEnabled());
  EXPECT_FALSE(p().HotSpot[0]->isHidden());
  EXPECT_EQ(WindowLeft(p().HotSpot[1]), 40);
  EXPECT_EQ(p().AutoPage, 7);
  EXPECT_EQ(p().tmrAutoAdvance->Period(), 1500);
  EXPECT_TRUE(p().tmrAutoAdvance->IsRunning());

  settings().ZoomFactor = 2;
  // Stops the timer that the first load started; otherwise the check that page 0 arms nothing
  // would read the old state.
  p().tmrAutoAdvance->SetMode(0);
  Records({"HOT|100|200|50|20|ch2.pag||", "HOT|0|0|1|1|5-0.tmr||"});
  Load();
  EXPECT_EQ(Bounds(p().HotSpot[0]), QRect(230, 460, 100, 40));
  EXPECT_EQ(p().AutoPage, 0);
  EXPECT_FALSE(p().tmrAutoAdvance->IsRunning());  // page 0 arms nothing

  settings().AuthoringMode = true;
  // The link names a real page this time, so it is authoring mode that keeps the timer still.
  Records({"HOT|0|0|1|1|10-25.tmr||"});
  Load();
  EXPECT_FALSE(p().tmrAutoAdvance->IsRunning());
}

TEST_F(HotspotLoading, KeyTermListsAndInPageMediaBoxes) {
  p().LeftOffset = 0;
  p().TopOffset = 0;
  // Page 12 lies in chapter 1, whose key terms fill the lists once they are placed.
  settings().ChapterList = {0, 1};
  WriteBookFile(QStringLiteral("ch01terms.dat"), "osmosis, 4\r\ndiffusion, 5\r\n");
  // The three lists stand side by side, each 10 narrower than a third of the scaled record: 300 /
  // 3 - 10 = 90, then 600 / 3 - 10 = 190. The top is one pixel higher and the height two more than
  // the scaled values.
  for (int zoom : {1, 2}) {
    settings().ZoomFactor = zoom;
    Records({"KEY|100|200|300|400|||"});
    Load();
    const int w = zoom == 1 ? 90 : 190, h = zoom == 1 ? 402 : 802, top = zoom == 1 ? 199 : 399;
    const int left = 100 * zoom;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Bounds(p().lstKeyTermsA[i]), QRect(left + i * w, top, w, h)) << zoom;
    EXPECT_FALSE(p().lstKeyTermsA[0]->isHidden());
    // Still 2 on the second pass, so a load refills the lists instead of adding to them.
    EXPECT_EQ(p().lstKeyTermsA[0]->count(), 2);
  }
  settings().ChapterList.clear();

  settings().ZoomFactor = 1;
  const QStringList boxes = {"IPVB|100|200|300|400|intro.MP4||", "IPVB|1|2|3|4|notes.htm||",
                             "IPVB|1|2|3|4|notes.HTML||", "IPVB|1|2|3|4|page.shtml||", "IPVB|1|2|3|4|anim.ips||"};
  Records(boxes);
  Load();
  // The book does not start them.
  EXPECT_TRUE(p().mp->isHidden());
  // Entry 0 exists before any web box is opened, so boxes made from records start at index 1.
  EXPECT_EQ(p().cnFlashWinM.size(), 1u);
  p().conf_VLR_AutoLoadIPV = true;
  p().conf_VLR_AutoLoadIPW = true;
  Load();
  EXPECT_FALSE(p().mp->isHidden());
  EXPECT_EQ(p().curPagename.isEmpty(), false);
  // One web box for each page ending in ".htm" or "html", none for the video or the
  // animation box.
  ASSERT_EQ(p().cnFlashWinM.size(), 4u);
  EXPECT_TRUE(p().IP_FlashWinM[1]->LastUrl().toLocalFile().endsWith(QStringLiteral("/notes.htm")));
  EXPECT_TRUE(p().IP_FlashWinM[2]->LastUrl().toLocalFile().endsWith(QStringLiteral("/notes.HTML")));
  EXPECT_TRUE(p().IP_FlashWinM[3]->LastUrl().toLocalFile().endsWith(QStringLiteral("/page.shtml")));
}

// One source supplies the records and the others are left alone: the volume if HotLinksFileExists
// is set, else the bulk file if BulkDAT is set, else the page's own file.
TEST_F(HotspotLoading, RecordsComeFromTheVolumeTheBulkFileOrThePageFile) {
  Records({"HOT|1|1|1|1|from page file||"});
  Load();
  EXPECT_EQ(p().HotSpot[0]->Tag, QStringLiteral("from page file"));
  EXPECT_EQ(settings().HotSpotPageName, QStringLiteral("page12.dat"));

  // The bulk file's section for the page; unknown and empty types still count and stamp.
  WriteBookFile(QStringLiteral("Book.dtx"),
                "page11.dat\r\nHOT|0|0|1|1|eleven||\r\nPAGE12.DAT\r\nODD|1|2|3|4|x|odd.png|\r\nHOT|1|1|1|1|twelve||\r\n"
                "page13.dat\r\nHOT|0|0|1|1|thirteen||\r\n");
  p().BulkDAT = true;
  p().BulkDATFile = platform::FolderItem(BookPath(QStringLiteral("Book.dtx")));
  Load();
  EXPECT_EQ(settings().HotSpotCount, 2);
  // Labels are indexed by record position, not counted per kind like the answer fields. ODD is
  // record 0, so twelve lands in HotSpot[1] and label 0 stays hidden.
  EXPECT_EQ(p().HotSpot[1]->Tag, QStringLiteral("twelve"));
  EXPECT_TRUE(p().HotSpot[0]->isHidden());
  // A stamp entry has a bar in front and none at the end, unlike ToLine. The HOT record has an
  // empty stamp cell and adds no entry.
  EXPECT_EQ(p().StampArray, QStringList{"|ODD|1|2|3|4|x|odd.png"});

  // With a volume in the book folder, it alone is read, even without the page in it.
  platform::Volume volume;
  const QString volumePath = BookPath(QStringLiteral("Hotlinks.dat"));
  ASSERT_TRUE(volume.Open(volumePath, true));
  ASSERT_TRUE(volume.Write(QStringLiteral("page11.dat"), "HOT|1|1|1|1|eleven||"));
  volume.Close();
  settings().HotLinksFileExists = true;
  settings().HotLinksFile = platform::FolderItem(volumePath);
  Load();
  // The page file and the bulk section for page 12 both still exist, so 0 shows that there is no
  // fallback from the volume.
  EXPECT_EQ(settings().HotSpotCount, 0);
  p().CurPage = 11;
  Load();
  EXPECT_EQ(p().HotSpot[0]->Tag, QStringLiteral("eleven"));

  // An empty page file is one empty record.
  settings().HotLinksFileExists = false;
  p().BulkDAT = false;
  WriteBookFile(QStringLiteral("page11.dat"), QByteArray());
  Load();
  EXPECT_EQ(settings().HotSpotCount, 1);
  EXPECT_TRUE(p().StampArray.isEmpty());
}

// The files change on disk without any notice to the loader, so whatever it keeps between loads
// must be checked against the file, or old records would come back.
TEST_F(HotspotLoading, RecordsReadOnceAreReadAgainWhenTheirFileChanges) {
  // The page file, as the hot-list editor rewrites it between two loads.
  Records({"HOT|1|1|1|1|first||"});
  Load();
  EXPECT_EQ(p().HotSpot[0]->Tag, QStringLiteral("first"));
  Records({"HOT|1|1|1|1|second||", "HOT|1|1|1|1|and more||"});
  Load();
  EXPECT_EQ(settings().HotSpotCount, 2);
  EXPECT_EQ(p().HotSpot[0]->Tag, QStringLiteral("second"));
  ASSERT_TRUE(QFile::remove(BookPath(QStringLiteral("page12.dat"))));
  Load();
  // A missing page file gives no record, while an empty one gives one.
  EXPECT_EQ(settings().HotSpotCount, 0);

  // The bulk file, read once for the book, and again once it changed.
  p().BulkDAT = true;
  p().BulkDATFile = platform::FolderItem(BookPath(QStringLiteral("Book.dtx")));
  WriteBookFile(QStringLiteral("Book.dtx"), "page12.dat\r\nHOT|0|0|1|1|bulk one||\r\n");
  Load();
  EXPECT_EQ(p().HotSpot[0]->Tag, QStringLiteral("bulk one"));
  p().CurPage = 13;
  Load();
  EXPECT_EQ(settings().HotSpotCount, 0);
  // Both versions of Book.dtx have the same length, so comparing sizes alone would not notice the
  // rewrite.
  WriteBookFile(QStringLiteral("Book.dtx"), "page13.dat\r\nHOT|0|0|1|1|bulk two||\r\n");
  Load();
  EXPECT_EQ(p().HotSpot[0]->Tag, QStringLiteral("bulk two"));
  p().CurPage = 12;
  Load();
  // Page 12 stood in the first version; its section must go when the new version is read.
  EXPECT_EQ(settings().HotSpotCount, 0);
  ASSERT_TRUE(QFile::remove(BookPath(QStringLiteral("Book.dtx"))));
  p().CurPage = 13;
  Load();
  EXPECT_EQ(settings().HotSpotCount, 0);
}

TEST_F(HotspotLoading, ClearingFreesEveryControlAndParkingMovesThemOutOfSight) {
  Records({"TXT|1|1|10|10|a||", "TXT|1|1|10|10|b||", "CHK|1|1|1|1|t||", "HOT|1|1|1|1|x.pag||",
           "ISU|1|1|1|1|q||", "KEY|1|1|30|30|||"});
  Load();
  p().txtAnswer[1]->setText(QStringLiteral("typed"));
  design::SetBackColour(p().txtAnswer[1], Qt::red);
  // The second round shows that clearing controls that are already free leaves the same state.
  for (int twice = 0; twice < 2; ++twice) p().hotspots().ClearHotspots();
  for (EditFieldTag* f : p().txtAnswer) {
    EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(f->text().isEmpty() && f->Tag.isEmpty());
  }
  EXPECT_EQ(p().txtAnswer[1]->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_TRUE(p().cmdCheck->isHidden() && !p().cmdCheck->isEnabled());
  // HOT was the fourth record, hence label 3.
  EXPECT_TRUE(p().HotSpot[3]->isHidden() && p().HotSpot[3]->Tag.isEmpty());
  EXPECT_TRUE(p().Issues[0]->isHidden() && p().lstKeyTermsA[0]->isHidden());

  // The next page's first field is field 0 again.
  Records({"TXT|5|5|10|10|next||"});
  Load();
  EXPECT_EQ(p().txtAnswer[0]->Tag, QStringLiteral("next"));
  EXPECT_TRUE(p().txtAnswer[1]->isHidden());

  const QPoint button = p().cmdCheck->pos(), radio = p().rbYes[0]->pos();
  // Made visible by hand, so the checks can tell moving from hiding: parking sets the top to -8000
  // and leaves visibility alone.
  p().HotSpot[7]->setVisible(true);
  p().hotspots().MoveHotSpots();
  EXPECT_EQ(WindowTop(p().HotSpot[7]), -8000);
  EXPECT_FALSE(p().HotSpot[7]->isHidden());
  EXPECT_EQ(WindowTop(p().txtQCM[19]), -8000);
  EXPECT_EQ(WindowTop(p().Issues[9]), -8000);
  EXPECT_EQ(WindowTop(p().lstKeyTermsA[2]), -8000);
  // The check button is not parked, and the radio button keeps its place within a canvas that
  // moves as a whole.
  EXPECT_EQ(p().cmdCheck->pos(), button);
  EXPECT_EQ(p().rbYes[0]->pos(), radio);
}

TEST_F(HotspotLoading, AuthoringOutlinesColourTheRecordsAndMarkTheSelectedOne) {
  HotListTable& list = *p().authoring().HotListWindow().lbHot;
  // Fills the hot list directly, without a load, since the outlines are built from its rows. The
  // columns are number, type, left, top, width, height, link and stamp.
  auto row = [&list](const char* type, int l, int t, int w, int h) {
    list.AddRow(QStringList{QString::number(list.ListCount() + 1), QLatin1String(type), QString::number(l),
                            QString::number(t), QString::number(w), QString::number(h), "", ""});
  };
  row("HOT", 10, 10, 5, 8);
  row("ipvb", 0, 0, 100, 50);
  row("TXT", 0, 0, 1, 1);
  row("QCM", 0, 0, 1, 1);
  row("QCM", 0, 0, 1, 1);
  row("QCM", 0, 0, 1, 1);
  row("IPVB", 1, 1, 2, 2);
  HotspotLoader& h = p().hotspots();
  h.ARefreshAllRectangles();
  EXPECT_TRUE(h.Outlines().isEmpty());  // outside authoring mode nothing is drawn

  settings().AuthoringMode = true;
  settings().PermRectMode = 1;
  settings().SelectedHotSpot = 5;  // the third QCM row
  h.ARefreshAllRectangles();
  // HOT and both IPVB rows give outlines. The TXT and QCM rows give none; a selected field is
  // marked by its text colour instead.
  ASSERT_EQ(h.Outlines().size(), 3);
  // Halves are whole numbers: 10 + 5 / 2 = 12 and 10 + 8 / 2 = 14.
  EXPECT_EQ(h.Outlines()[0].centreX, 12);
  EXPECT_EQ(h.Outlines()[0].centreY, 14);
  EXPECT_EQ(h.Outlines()[0].color, QColor(255, 255, 0));
  EXPECT_EQ(h.Outlines()[0].borderWidth, 1);
  EXPECT_EQ(h.Outlines()[1].color, QColor(1, 118, 16));
  const QColor red(255, 0, 0), black(0, 0, 0);
  auto text = [](EditFieldTag* f) { return f->palette().color(QPalette::Text); };
  // Row 5 is the third QCM row, so its field is txtQCM[2]: the index counts earlier rows of that
  // kind.
  EXPECT_EQ(text(p().txtQCM[2]), red);
  EXPECT_EQ(text(p().txtQCM[0]), black);
  EXPECT_EQ(text(p().txtAnswer[0]), black);

  settings().SelectedHotSpot = 6;
  settings().PermRectMode = 2;
  h.ARefreshAllRectangles();
  EXPECT_EQ(h.Outlines()[2].color, QColor(53, 253, 79));
  EXPECT_EQ(h.Outlines()[2].borderWidth, 2);
  // The field selected before returns to black, so a refresh has to reset colours as well as set
  // them.
  EXPECT_EQ(text(p().txtQCM[2]), black);

  // The outlines are painted over the page with its picture.
  QImage canvas(120, 60, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    // The painter has its own block because it must end before another one opens the same image.
    QPainter g(&canvas);
    h.PaintOutlines(g);
  }
  // This pixel lies on the top edge of the unselected ipvb row, which starts at 0, 0 and is 100
  // wide.
  EXPECT_EQ(canvas.pixelColor(50, 0), QColor(1, 118, 16));
  // No refresh follows the switch, yet painting must now leave the canvas white.
  settings().AuthoringMode = false;
  canvas.fill(Qt::white);
  {
    QPainter g(&canvas);
    h.PaintOutlines(g);
  }
  EXPECT_EQ(canvas.pixelColor(50, 0), QColor(Qt::white));
}

}  // namespace

TEST_F(HotspotLoading, EveryDesignFontSizeIsPixels) {
  Records({"TXT|100|50|80|20|a||", "TXTB|0|0|10|40|b||"});
  Load();
  p().display().SetButtonFontSize();
  TrackingData identity(nullptr);
  GetInstructorID instructor(nullptr);
  const struct {
    const char* name;
    const QWidget* control;
    int pixels;
  } cases[] = {
      {"answer field, 22 high", p().txtAnswer[0], 15},
      {"answer field B, 42 high", p().txtAnswerB[0], 28},
      {"key-term list", p().lstKeyTermsA[0], 11},
      {"key-term list, last", p().lstKeyTermsA.back(), 11},
      {"identity hint", identity.stID1, 9},
      {"instructor prompt", instructor.stInfo, 10},
      {"instructor hint", instructor.stID1, 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.control->font().pixelSize(), c.pixels) << c.name;
    // QFont reports a negative point size when its size was set in pixels. Point sizes would vary
    // with the screen's resolution while the layout is in pixels.
    EXPECT_LT(c.control->font().pointSizeF(), 0) << c.name;  // no point size beside it
  }
}
