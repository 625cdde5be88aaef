// The page's hotspot file as the hot-list window writes it and the page display reads it
// back: every record kind, exact bytes, empty lists, stamps sized by their pictures, the
// hotspot volume and the read-only packed file, and cells that would split a record.

#include "AuthoringFixture.h"
#include "hotspots/HotspotLoader.h"
#include "platform/Volume.h"

namespace {

// Each test starts from a 20-page book. SetUp calls list() before it clears the message log, so
// anything logged while the window is first reached cannot count towards the tests that expect no
// message or exactly one.
class HotspotFile : public AuthoringFixture {
 protected:
  void SetUp() override {
    AuthoringFixture::SetUp();
    book.WriteConfig(QStringLiteral("TITLE|Fixture\r\nLASTPAGE|20\r\n"));
    list();
    host.host.messages.clear();
  }
  HotListTable& rows() { return *list().lbHot; }
  // Column 0 takes the row number, one more than the rows already there, so the seven given cells
  // land in columns 1 to 7: the type in 1, width and height in 4 and 5, the link in 6 and the
  // stamp in 7.
  void Row(const QStringList& cells) { rows().AddRow(QStringList{QString::number(rows().ListCount() + 1)} + cells); }
};

TEST_F(HotspotFile, EveryRecordKindIsWrittenAndThePageDisplayReadsItBack) {
  const QList<QStringList> records = {
      {"HOT", "120", "45", "200", "30", "", "star.png"},
      {"TXT", "100", "50", "80", "20", "granite^Granite", ""},
      {"TXTB", "1", "2", "3", "4", "b", ""},
      {"TXTC", "1", "2", "3", "4", "c", ""},
      {"QCM", "5", "6", "7", "8", "Did you read it?", ""},
      {"ISU", "100", "200", "150", "24", "Q1NA", ""},
      {"SAV", "10", "10", "90", "24", "", ""},
      {"CHK", "1", "1", "1", "1", "Quick check 1", ""},
      {"CHKB", "1", "1", "1", "1", "Quick check 2", ""},
      {"CHKC", "1", "1", "1", "1", "Quick check 3", ""},
      {"KEY", "0", "300", "600", "200", "", ""},
      {"IPVB", "10", "20", "320", "240", "clip.mp4", "AutoIPW"},
      {"HOT", "0", "0", "10", "10", "Ünïcode term.def", ""},
  };
  for (const QStringList& r : records) Row(r);
  ASSERT_TRUE(list().SaveHotListData());

  const QByteArray bytes = ReadBookFile(QStringLiteral("page4.dat"));
  // The row number is not written, and an empty cell still keeps its separator, so HOT with no
  // link gives "30||star.png|" and the stamp stays the seventh field.
  EXPECT_TRUE(bytes.startsWith("HOT|120|45|200|30||star.png|\r\nTXT|100|50|80|20|granite^Granite||\r\n"));
  EXPECT_TRUE(bytes.endsWith("|\r\n"));
  EXPECT_EQ(bytes.count("\r\n"), records.size());

  // The loader of page display reads the same rows back, numbered afresh.
  rows().DeleteAllRows();
  // While authoring mode is on, the loader fills the hot-list table; the same call further down,
  // with the mode off, places controls on the page instead.
  p().hotspots().LoadPageHotSpots();
  ASSERT_EQ(rows().ListCount(), records.size());
  for (int r = 0; r < records.size(); ++r) {
    EXPECT_EQ(rows().Cell(r, 0), QString::number(r + 1));
    for (int c = 0; c < 7; ++c) EXPECT_EQ(rows().Cell(r, c + 1), records[r][c]) << r << "," << c;
  }
  // And outside authoring mode the page places them.
  settings().AuthoringMode = false;
  p().hotspots().LoadPageHotSpots();
  EXPECT_EQ(settings().HotSpotCount, records.size());
  EXPECT_EQ(p().txtAnswer[0]->Tag, QStringLiteral("granite^Granite"));
  EXPECT_EQ(p().cmdCheckC->Tag, QStringLiteral("Quick check 3"));
  // The thirteenth record sits in HotSpot[12] although it is only the second HOT record, so the
  // label index follows the record's position in the file.
  EXPECT_EQ(p().HotSpot[12]->Tag, QStringLiteral("Ünïcode term.def"));
}

// A save with nothing to write removes the page's file rather than leaving an empty one, and a row
// without a type counts as nothing.
TEST_F(HotspotFile, AnEmptyListLeavesNoFileAndUntypedRowsAreNotWritten) {
  Row({"HOT", "1", "2", "3", "4", "5.pag", ""});
  ASSERT_TRUE(list().SaveHotListData());
  ASSERT_TRUE(QFile::exists(BookPath("page4.dat")));
  rows().SetCell(0, 1, QString());  // a row whose type was never chosen
  Row({"", "9", "9", "9", "9", "manual", ""});
  EXPECT_TRUE(list().SaveHotListData());
  EXPECT_FALSE(QFile::exists(BookPath("page4.dat")));
  EXPECT_TRUE(list().SaveHotListData());  // nothing to delete the second time
  EXPECT_TRUE(host.host.messages.isEmpty());
}

TEST_F(HotspotFile, PictureStampsGiveTheirRowsThePictureSize) {
  book.WriteBookFile("photo.JPEG", QByteArray());
  {
    QImage img(33, 21, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(BookPath("photo.JPEG"), "JPEG");
    img.save(BookPath("photo.jpe"), "JPEG");
  }
  book.WriteBookFile("badge.png", Png(QSize(196, 26)));
  book.WriteBookFile("broken.png", "not a picture");
  // Each row starts at 5 by 6, so an expected "5", "6" means the size was left alone. That holds
  // for an absent file, bytes that are no picture, the word AutoIPW, a stamp with a folder part
  // even though it leads to a real picture, and photo.jpe although its image is the one in
  // photo.JPEG.
  const struct {
    const char* stamp;
    const char* width;
    const char* height;
  } cases[] = {{"photo.JPEG", "33", "21"}, {"photo.jpe", "5", "6"}, {"badge.png", "196", "26"},
               {"AutoIPW", "5", "6"},      {"gone.png", "5", "6"},  {"broken.png", "5", "6"},
               {"../Book/badge.png", "5", "6"}};
  for (const auto& c : cases) Row({"HOT", "1", "1", "5", "6", "x.pag", c.stamp});
  ASSERT_TRUE(list().SaveHotListData());
  for (int r = 0; r < int(std::size(cases)); ++r) {
    EXPECT_EQ(rows().Cell(r, 4), QLatin1String(cases[r].width)) << cases[r].stamp;
    EXPECT_EQ(rows().Cell(r, 5), QLatin1String(cases[r].height)) << cases[r].stamp;
  }
  EXPECT_TRUE(ReadBookFile("page4.dat").contains("HOT|1|1|196|26|x.pag|badge.png|\r\n"));
}

TEST_F(HotspotFile, TheVolumeTakesTheRecordsAndThePackedFileRefusesThem) {
  p().BulkDAT = true;
  Row({"HOT", "1", "2", "3", "4", "5.pag", ""});
  // With BulkDAT set and no hotspot volume, the save fails with one message and must not fall back
  // to a loose page4.dat.
  EXPECT_FALSE(list().SaveHotListData());
  EXPECT_EQ(Texts(), QStringList{"Saving updated .DAT files not supported if editing using .dtx file!"});
  EXPECT_FALSE(QFile::exists(BookPath("page4.dat")));

  // With the volume as well, the volume is written and nothing is said.
  host.host.messages.clear();
  Settings& s = settings();
  // BulkDAT is still true here, so this shows that the volume takes precedence over the packed
  // file.
  s.HotLinksFileExists = true;
  s.HotLinksFile = platform::FolderItem(BookPath("Hotlinks.dat"));
  s.HotSpotPageName = QStringLiteral("page4.dat");
  {
    // Opening with true creates the volume. The block ends this object before the save opens the
    // same file.
    platform::Volume v;
    ASSERT_TRUE(v.Open(s.HotLinksFile.Path(), true));
  }
  EXPECT_TRUE(list().SaveHotListData());
  EXPECT_TRUE(host.host.messages.isEmpty());
  platform::Volume v;
  ASSERT_TRUE(v.Open(s.HotLinksFile.Path()));
  EXPECT_EQ(v.Read("page4.dat").value_or("<none>"), QByteArray("HOT|1|2|3|4|5.pag||\r\n"));
  v.Close();
  rows().DeleteAllRows();
  // An empty list removes the page's entry from the volume, just as it removes the loose file.
  EXPECT_TRUE(list().SaveHotListData());
  ASSERT_TRUE(v.Open(s.HotLinksFile.Path()));
  EXPECT_FALSE(v.Exists("page4.dat"));
}

TEST_F(HotspotFile, ACellThatWouldSplitItsRecordIsRefused) {
  Row({"HOT", "1", "2", "3", "4", "5.pag", ""});
  HotListModel& model = rows().model();
  // A "|" would add fields and a line break would start a new record, with or without the carriage
  // return. Each try must leave the old link in the cell and give one message.
  for (const char* text : {"a|HOT|0|0|9|9|x.lab", "a\r\nLAB|0|0|1|1|run.lab|", "two\nlines"}) {
    host.host.messages.clear();
    EXPECT_FALSE(model.setData(model.index(0, 6), QString::fromUtf8(text), Qt::EditRole));
    EXPECT_EQ(rows().Cell(0, 6), QStringLiteral("5.pag"));
    EXPECT_EQ(host.host.messages.size(), 1);
  }
  EXPECT_TRUE(model.setData(model.index(0, 6), QStringLiteral("6.pag"), Qt::EditRole));

  // Text that reached a row another way is written as one record and the row is named.
  host.host.messages.clear();
  // SetCell goes past the check in setData, so the save has to guard the record itself: each "|"
  // in the cell becomes a space and the record keeps its seven fields.
  rows().SetCell(0, 7, QStringLiteral("x|LAB|0|0|1|1|run.lab"));
  ASSERT_TRUE(list().SaveHotListData());
  EXPECT_EQ(ReadBookFile("page4.dat"), QByteArray("HOT|1|2|3|4|6.pag|x LAB 0 0 1 1 run.lab|\r\n"));
  ASSERT_EQ(host.host.messages.size(), 1);
  // Rows are named from 1, and the space after the number keeps a "rows 10" from matching.
  EXPECT_TRUE(host.host.messages[0].text.contains("rows 1 "));
}

TEST_F(HotspotFile, AFailedWriteIsReportedAndTheOldFileStays) {
  Row({"HOT", "1", "2", "3", "4", "5.pag", ""});
  ASSERT_TRUE(list().SaveHotListData());
  rows().SetCell(0, 6, QStringLiteral("a-much-longer-link-than-before.pag"));
  {
    // The limit holds only inside this block, so the read below is not affected by it. The old
    // record must come back whole, which rules out a save that empties the file before the new
    // bytes are written.
    const FileSizeLimit limit(12);
    EXPECT_FALSE(list().SaveHotListData());
  }
  EXPECT_EQ(ReadBookFile("page4.dat"), QByteArray("HOT|1|2|3|4|5.pag||\r\n"));
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_TRUE(host.host.messages[0].text.startsWith("Could not write file: "));
}

}  // namespace
