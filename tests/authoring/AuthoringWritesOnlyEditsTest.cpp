// Authoring mode writes what the author changed and nothing else: switching it on and off
// leaves the book file and every page's hotspot file byte for byte, and one edited record
// changes that record alone, keeping every other line as stored (extra fields, comments,
// blank lines, line ends, the Mac Roman text).

#include "AuthoringFixture.h"
#include "display/PageDisplay.h"
#include "hotspots/HotSpotRecord.h"

namespace {

// A book file as an author's tool may leave it: keys in capitals, a comment, a blank line.
const QString kBook = QStringLiteral(
    "TITLE|Fixture\r\nTITLEID|FIX\r\nFMPAGES|2\r\nOPENTOPAGE|3\r\nLASTPAGE|20\r\n# settings below\r\n\r\n"
    "ALLOWBOOKMARKS|TRUE\r\nCHAP1|Rocks|1\r\nCHAP2|Minerals|5\r\nCHAP3|Soils|9\r\n");

// A page file with lines a save must keep: twelve fields, a comment, a blank line, LF line
// ends and a Mac Roman "é" (0x8E).
const QByteArray kPage9(
    "HOT|10|10|50|20|12.pag|stamp.png|x1|x2|x3|x4|x5|\n# comment\n\nHOT|60|60|50|20|Caf\x8E au lait.msg||\n"
    "TXT|100|50|80|20|granite||\n");

class AuthoringWritesOnlyEdits : public AuthoringFixture {
 protected:
  void SetUp() override {
    AuthoringFixture::SetUp();
    book.WriteConfig(kBook);
    for (int n : {9, 12}) book.WriteBookFile(QStringLiteral("page%1.pag").arg(n), Png(QSize(600, 800)));
    book.WriteBookFile(QStringLiteral("page9.dat"), kPage9);
    book.WriteBookFile(QStringLiteral("page12.dat"), "HOT|1|2|3|4|5.pag||\r\n");
    Settings& s = settings();
    s.LoadDATFlag = true;
    s.VLPLaunched = false;
    p().LastPage = 20;
    host.host.messages.clear();
  }
  void Toggle(int page) {
    p().CurPage = page;
    p().authoring().SwitchbtnProcess();
    ASSERT_TRUE(settings().AuthoringMode);
    p().authoring().SwitchbtnProcess();
    ASSERT_FALSE(settings().AuthoringMode);
  }
};

TEST_F(AuthoringWritesOnlyEdits, SwitchingTheModeOnAndOffWritesNothing) {
  const QByteArray bookBefore = BookBytes();
  const QByteArray page12 = ReadBookFile(QStringLiteral("page12.dat"));
  Toggle(12);
  Toggle(9);
  EXPECT_EQ(BookBytes(), bookBefore);
  EXPECT_EQ(ReadBookFile(QStringLiteral("page9.dat")), kPage9);
  EXPECT_EQ(ReadBookFile(QStringLiteral("page12.dat")), page12);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(AuthoringWritesOnlyEdits, EveryEncodingOfAPageFileStaysByteForByteAndShowsAsStored) {
  const struct {
    const char* name;
    QByteArray bytes;
    QString link;  // the second record's link as the hot list shows it
  } cases[] = {
      {"UTF-8 with a byte order mark",
       QByteArray("\xEF\xBB\xBFHOT|10|10|50|20|12.pag||\r\nHOT|60|60|50|20|Caf\xC3\xA9 au lait.msg||\r\n"),
       QStringLiteral("Caf\u00E9 au lait.msg")},
      {"UTF-8 name", QByteArray("HOT|10|10|50|20|12.pag||\r\nHOT|60|60|50|20|riv\xC3\xA9.ipv||\r\n"),
       QStringLiteral("riv\u00E9.ipv")},
      {"Mac Roman", QByteArray("HOT|10|10|50|20|12.pag||\nHOT|60|60|50|20|riv\x8E.ipv||\n"),
       QStringLiteral("riv\u00E9.ipv")},
  };
  book.WriteBookFile(QStringLiteral("page10.pag"), Png(QSize(600, 800)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    book.WriteBookFile(QStringLiteral("page9.dat"), c.bytes);
    const QByteArray bookBefore = BookBytes();
    for (int round = 0; round < 2; ++round) {
      p().CurPage = 9;
      p().authoring().SwitchbtnProcess();
      ASSERT_TRUE(settings().AuthoringMode);
      // What the list shows is what the file holds.
      ASSERT_GE(list().lbHot->ListCount(), 2);
      EXPECT_EQ(list().lbHot->Cell(1, 6), c.link);
      // A page turn there and back writes nothing either.
      p().display().GoToNextPage();
      p().display().GoToPrevPage();
      p().authoring().SwitchbtnProcess();
      ASSERT_FALSE(settings().AuthoringMode);
      EXPECT_EQ(ReadBookFile(QStringLiteral("page9.dat")), c.bytes) << "round " << round;
    }
    EXPECT_EQ(BookBytes(), bookBefore);
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(AuthoringWritesOnlyEdits, OneEditedRecordChangesThatRecordAlone) {
  p().CurPage = 9;
  p().authoring().SwitchbtnProcess();
  ASSERT_TRUE(settings().AuthoringMode);
  HotListTable& rows = *list().lbHot;
  // Row 4 is the answer field (the list has a row per line, the blank one included).
  ASSERT_EQ(rows.Cell(4, 1), QStringLiteral("TXT"));
  rows.SetCell(4, 6, QStringLiteral("basalt"));
  // The first record's extra fields stay when its link is edited.
  ASSERT_EQ(rows.Cell(0, 1), QStringLiteral("HOT"));
  rows.SetCell(0, 6, QStringLiteral("13.pag"));
  ASSERT_TRUE(list().SaveHotListData());
  EXPECT_EQ(ReadBookFile(QStringLiteral("page9.dat")),
            QByteArray("HOT|10|10|50|20|13.pag|stamp.png|x1|x2|x3|x4|x5|\n# comment\n\nHOT|60|60|50|20|Caf\x8E au "
                       "lait.msg||\nTXT|100|50|80|20|basalt||\n"));

  // One book setting changed: that record alone, in the spelling the settings write.
  const QString before = BookText();
  list().efDefaultPage->setText(QStringLiteral("4"));
  ASSERT_TRUE(list().UpdateVLFFile());
  QString expected = before;
  expected.replace(QStringLiteral("OPENTOPAGE|3"), QStringLiteral("OpenToPage|4"));
  EXPECT_EQ(BookText(), expected);
}

TEST(MergedHotspotFile, KeepsWhatWasNotEditedAndAddsInTheFilesForm) {
  using hotspots::HotSpotRecord;
  const auto rec = [](const char* line) { return hotspots::ParseRecordLine(QString::fromLatin1(line)); };
  struct Case {
    const char* name;
    QByteArray original;
    QList<HotSpotRecord> records;
    QByteArray merged;
    bool changed;
  } cases[] = {
      {"nothing edited", "A|1|||||x|extra|\r\n\r\nB|2||||||\r\n", {rec("A|1|||||x"), rec("B|2")},
       "A|1|||||x|extra|\r\n\r\nB|2||||||\r\n", false},
      {"a record removed", "A|1||||||\nB|2||||||\nC|3||||||\n", {rec("A|1"), rec("C|3")},
       "A|1||||||\nC|3||||||\n", true},
      {"a record added, in the file's line end, after a last line without one", "A|1||||||", {rec("A|1"), rec("B|2")},
       "A|1||||||\r\nB|2||||||\r\n", true},
      {"records swapped", "A|1||||||\nB|2||||||\n", {rec("B|2"), rec("A|1")}, "B|2||||||\nA|1||||||\n", true},
      {"a new page file", "", {rec("A|1")}, "A|1||||||\r\n", true},
  };
  for (const Case& c : cases) {
    bool changed = false;
    EXPECT_EQ(HotList::MergedHotspotFile(c.original, c.records, &changed), c.merged) << c.name;
    EXPECT_EQ(changed, c.changed) << c.name;
  }
  // A Mac Roman file gets its new lines in Mac Roman.
  bool changed = false;
  const QList<HotSpotRecord> accented{hotspots::ParseRecordLine(QStringLiteral("A|Caf\u00e9")),
                                      hotspots::ParseRecordLine(QStringLiteral("B|\u00e9"))};
  EXPECT_EQ(HotList::MergedHotspotFile("A|Caf\x8E||||||\n", accented, &changed),
            QByteArray("A|Caf\x8E||||||\nB|\x8E||||||\n"));
}

}  // namespace
