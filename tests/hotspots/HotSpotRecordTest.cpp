// The hotspot file's line form: kinds by type code, fields by position, files by line,
// the bulk file's sections, the text decoding, numbers as the book writes them, and the
// timed-advance link.

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include "hotspots/HotSpotRecord.h"

using namespace hotspots;

namespace {

TEST(HotSpotRecord, TypeCodesSelectTheirKindWholeAndWithoutCase) {
  const struct {
    const char* code;
    RecordKind kind;
  } cases[] = {
      {"ISU", RecordKind::ISU},   {"SAV", RecordKind::SAV},   {"QCM", RecordKind::QCM},   {"TXT", RecordKind::TXT},
      {"TXTB", RecordKind::TXTB}, {"txtc", RecordKind::TXTC}, {"CHK", RecordKind::CHK},   {"ChkB", RecordKind::CHKB},
      {"CHKC", RecordKind::CHKC}, {"hot", RecordKind::HOT},   {"KEY", RecordKind::KEY},   {"IPVB", RecordKind::IPVB},
      // No prefix or padded match: these place nothing.
      {"", RecordKind::None},     {"HOTX", RecordKind::None}, {" HOT", RecordKind::None}, {"TX", RecordKind::None},
      {"IPW", RecordKind::None},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOf(QLatin1String(c.code)), c.kind) << c.code;
  EXPECT_EQ(KindCode(RecordKind::TXTB), QStringLiteral("TXTB"));
  EXPECT_TRUE(KindCode(RecordKind::None).isEmpty());
}

TEST(HotSpotRecord, ALineGivesSevenFieldsAsWrittenWhateverItsShape) {
  const struct {
    const char* line;
    QStringList cells;
  } cases[] = {
      {"HOT|100|200|50|20|ch2.pag|star.png|", {"HOT", "100", "200", "50", "20", "ch2.pag", "star.png"}},
      {"HOT|1|2|3|4|x.pag|s.png", {"HOT", "1", "2", "3", "4", "x.pag", "s.png"}},
      // A short line leaves the missing fields empty; fields after the seventh are ignored.
      {"TXT|10|20", {"TXT", "10", "20", "", "", "", ""}},
      {"A|1|2|3|4|5|6|7|8|9", {"A", "1", "2", "3", "4", "5", "6"}},
      // Nothing is trimmed.
      {" hot | 1 |2|3|4| x |", {" hot ", " 1 ", "2", "3", "4", " x ", ""}},
      {"", {"", "", "", "", "", "", ""}},
      // Malformed lines are kept as they read; they place nothing and cannot break anything.
      {"garbage without separators", {"garbage without separators", "", "", "", "", "", ""}},
      {"||||||||||||", {"", "", "", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    const HotSpotRecord r = ParseRecordLine(QString::fromUtf8(c.line));
    EXPECT_EQ(r.Cells(), c.cells) << c.line;
  }
  const HotSpotRecord r = ParseRecordLine(QStringLiteral("QCM|10|20|30|40|answer|star.png|"));
  EXPECT_EQ(r.ToLine(), QStringLiteral("QCM|10|20|30|40|answer|star.png|"));
  EXPECT_EQ(ParseRecordLine(QStringLiteral("A|1")).ToLine(), QStringLiteral("A|1||||||"));
}

TEST(HotSpotRecord, EveryLineOfAFileIsARecordWhateverItsLineEnds) {
  const struct {
    const char* text;
    int rows;
  } cases[] = {
      {"", 1},                           // an empty file is one empty record
      {"HOT|1|2|3|4|a.pag||", 1},        // no final line end
      {"HOT|1|2|3|4|a.pag||\r\n", 1},    // the final line end adds nothing
      {"A|\r\n\r\nB|\r\n", 3},           // a blank line between counts
      {"A|\r\nB|\r\n\r\n", 3},           // and so does a trailing blank line
      {"A|\rB|\rC|", 3},                 // lone CR, as old files have them
      {"A|\nB|", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRecords(QString::fromUtf8(c.text)).size(), c.rows) << c.text;
  const QList<HotSpotRecord> r = ParseRecords(QStringLiteral("ISU|1|2|3|4||\r\n\r\nhot|5|6|7|8|9.pag|s.png|"));
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[1].Kind(), RecordKind::None);
  EXPECT_EQ(r[2].Kind(), RecordKind::HOT);
  EXPECT_EQ(r[2].Stamp, QStringLiteral("s.png"));
}

TEST(HotSpotRecord, ABulkFileSectionRunsFromItsHeaderToABlankLineTheEndOrTheNextPage) {
  const QString bulk = QStringLiteral(
      "page11.dat\r\nHOT|0|0|1|1|a.pag||\r\n"
      "PAGE12.DAT\r\nHOT|1|1|1|1|b.pag||\r\nTXT|2|2|2|2|x||\r\npage13.dat\r\nHOT|3|3|3|3|c.pag||\r\n"
      "page14.dat\r\nKEY|1|1|1|1||\r\n\r\nHOT|9|9|9|9|after blank||\r\n"
      "page15.dat\r\nSAV|1|1|1|1||");
  const struct {
    const char* page;
    QStringList links;
  } cases[] = {
      {"page12.dat", {"b.pag", "x"}},  // header matched without case; ends before page13.dat
      {"page14.dat", {""}},            // ends at the blank line
      {"page15.dat", {""}},            // ends at the end of the file
      {"page16.dat", {}},              // no header: no records
  };
  for (const auto& c : cases) {
    QStringList links;
    for (const HotSpotRecord& r : ParseBulkSection(bulk, QLatin1String(c.page))) links << r.Link;
    EXPECT_EQ(links, c.links) << c.page;
  }
}

TEST(HotSpotRecord, FilesAreReadAsUtf8WhenTheyAreAndAsMacRomanOtherwise) {
  EXPECT_EQ(DecodeHotspotText(QByteArray("TXT|1|2|3|4|caf\xC3\xA9||")), QStringLiteral("TXT|1|2|3|4|caf\u00e9||"));
  EXPECT_EQ(DecodeHotspotText(QByteArray("\xEF\xBB\xBFHOT|")), QStringLiteral("HOT|"));
  // 0x8E is e-acute in Mac Roman and no valid UTF-8 on its own.
  EXPECT_EQ(DecodeHotspotText(QByteArray("TXT|1|2|3|4|caf\x8E||")), QStringLiteral("TXT|1|2|3|4|caf\u00e9||"));
  // A file of arbitrary bytes still decodes to something.
  QByteArray noise;
  for (int i = 0; i < 512; ++i) noise.append(char((i * 37) & 0xff));
  EXPECT_FALSE(ParseRecords(DecodeHotspotText(noise)).isEmpty());
}

TEST(HotSpotRecord, NumbersAreTheLeadingNumberOfTheCellAndTruncateTowardZero) {
  const struct {
    const char* text;
    double value;
    int truncated;
  } cases[] = {
      {"100", 100, 100},  {"10.6", 10.6, 10}, {"-3.5", -3.5, -3},  {"  12px", 12, 12}, {".5", 0.5, 0},
      {"+7", 7, 7},       {"1e2", 100, 100},  {"1e", 1, 1},        {"abc", 0, 0},      {"", 0, 0},
      {"-", 0, 0},        {"25.TMR", 25, 25}, {"1e300", 1e300, 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Val(QLatin1String(c.text)), c.value) << c.text;
    EXPECT_EQ(Trunc(Val(QLatin1String(c.text))), c.truncated) << c.text;
  }
}

TEST(HotSpotRecord, ATimedLinkGivesItsDelayAndPage) {
  const struct {
    const char* link;
    bool timed;
    int delayMs;
    int page;
  } cases[] = {
      {"3-12.tmr", true, 3000, 12},      {"3000-12.tmr", true, 3000, 12}, {"10-25.TMR", true, 10000, 25},
      {"1500-7.TMR", true, 1500, 7},     {"99-3.tmr", true, 99000, 3},    {"3-0.tmr", true, 3000, 0},
      {"0-5.tmr", true, 0, 5},           {"x-y.tmr", true, 0, 0},         {".tmr", true, 0, 0},
      {"12.pag", false, 0, 0},           {"song.tmra", false, 0, 0},
  };
  for (const auto& c : cases) {
    const auto t = ParseTimedLink(QLatin1String(c.link));
    ASSERT_EQ(t.has_value(), c.timed) << c.link;
    if (!t) continue;
    EXPECT_EQ(t->delayMs, c.delayMs) << c.link;
    EXPECT_EQ(t->page, c.page) << c.link;
  }
}

}  // namespace

namespace {

// The sample book's hotspot files hold every kind of record the pages place, each line
// one the loader knows.
TEST(SampleBookHotspots, EveryKindOfRecordIsThereAndEveryLineIsKnown) {
  const QDir book(QStringLiteral(VELMORA_BIN_DIR "/sample"));
  QSet<RecordKind> kinds;
  bool stamp = false, timed = false;
  const QStringList files = book.entryList({QStringLiteral("page*.dat")}, QDir::Files);
  EXPECT_GE(files.size(), 4);
  for (const QString& name : files) {
    QFile f(book.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    for (const HotSpotRecord& r : ParseRecords(DecodeHotspotText(f.readAll()))) {
      EXPECT_NE(r.Kind(), RecordKind::None) << name.toStdString() << ": " << r.ToLine().toStdString();
      kinds.insert(r.Kind());
      if (!r.Stamp.isEmpty()) {
        stamp = true;
        EXPECT_TRUE(book.exists(r.Stamp)) << r.Stamp.toStdString();
      }
      timed = timed || IsTimedLink(r.Link);
    }
  }
  for (RecordKind k : {RecordKind::ISU, RecordKind::SAV, RecordKind::QCM, RecordKind::TXT, RecordKind::TXTB,
                       RecordKind::CHK, RecordKind::CHKB, RecordKind::HOT, RecordKind::KEY, RecordKind::IPVB})
    EXPECT_TRUE(kinds.contains(k)) << KindCode(k).toStdString();
  EXPECT_TRUE(stamp);
  EXPECT_TRUE(timed);
}

}  // namespace
