// The indexes that replace walking a book's files on every turn give what the walk gives:
// the packed store's record index over every page of the sample stores and over damaged
// stores, and the bulk hotspot file's sections over every page of the sample book.

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "display/PackedPageStore.h"
#include "hotspots/HotSpotRecord.h"
#include "platform/TextEncodings.h"

using namespace pagestore;

namespace {

QByteArray lengthField(qint32 v) {
  const quint32 u = quint32(v);
  const char bytes[4] = {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
  return QByteArray(bytes, 4);
}
QByteArray record(qint32 stored, int bytes, char fill) { return lengthField(stored) + QByteArray(bytes, fill); }

// For every page from 0 to two past the last record, the index answers as the walk does.
void ExpectIndexMatchesWalk(QIODevice& in, bool secured, const char* name) {
  const RecordIndex index = RecordIndex::Build(in, secured);
  for (int page = 0; page <= index.Count() + 2; ++page) {
    RecordPlace walked, indexed;
    const WalkResult w = FindRecord(in, page, secured, &walked);
    const WalkResult i = index.Find(page, &indexed);
    EXPECT_EQ(i, w) << name << " page " << page;
    if (w == WalkResult::Found) {
      EXPECT_EQ(indexed.offset, walked.offset) << name << " page " << page;
      EXPECT_EQ(indexed.length, walked.length) << name << " page " << page;
    }
  }
}

TEST(PageIndexes, TheStoreIndexGivesTheWalksRecordsForEverySamplePageAndEveryDamage) {
  const QString folder = QStringLiteral(VELMORA_BIN_DIR "/../books/packed/packed/");
  for (const char* file : {"packed.zra", "packed@2.zrs"}) {
    QFile f(folder + QLatin1String(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    EXPECT_EQ(RecordIndex::Build(f, false).Count(), 12) << file;
    ExpectIndexMatchesWalk(f, false, file);
  }
  const struct {
    const char* name;
    QByteArray file;
    bool secured;
  } stores[] = {
      {"plain", record(10, 10, 'a') + record(20, 20, 'b') + record(30, 30, 'c'), false},
      {"secured, 31 gives 10", record(30, 10, 'a') + record(31, 10, 'b') + record(60, 20, 'c'), true},
      {"empty", QByteArray(), false},
      {"negative length", record(10, 10, 'a') + lengthField(-5) + QByteArray(40, 'x'), false},
      {"length past the end", record(10, 10, 'a') + record(1000, 5, 'b') + record(1, 1, 'c'), false},
      {"last record runs past the end", record(10, 10, 'a') + record(50, 20, 'b'), false},
      {"length field cut short", record(10, 10, 'a') + QByteArray(2, '\0'), false},
      {"huge length", lengthField(0x7fffffff) + QByteArray(8, 'x'), false},
      {"zero-length records", record(0, 0, 'a') + record(0, 0, 'b') + record(3, 3, 'c'), false},
  };
  for (const auto& s : stores) {
    QBuffer in;
    in.setData(s.file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ExpectIndexMatchesWalk(in, s.secured, s.name);
  }
}

QList<QStringList> CellsOf(const QList<hotspots::HotSpotRecord>& records) {
  QList<QStringList> cells;
  for (const hotspots::HotSpotRecord& r : records) cells << r.Cells();
  return cells;
}

TEST(PageIndexes, TheBulkSectionsGiveTheWalksRecordsForEveryPageOfTheSampleBook) {
  // A bulk file made of the sample book's own page files, page by page, with the forms the
  // walk must still meet: a header in capitals, a header given twice (the first counts), a
  // section ended by an empty line with records after it, and text before the first header.
  const QDir book(QStringLiteral(VELMORA_BIN_DIR "/sample"));
  QString text = QStringLiteral("notes before any page\r\nHOT|1|1|1|1|stray||\r\n");
  int pagesWithRecords = 0;
  for (int page = 1; page <= 12; ++page) {
    QFile f(book.filePath(QStringLiteral("page%1.dat").arg(page)));
    if (!f.open(QIODevice::ReadOnly)) continue;
    ++pagesWithRecords;
    text += (page == 4 ? QStringLiteral("PAGE4.DAT") : QStringLiteral("page%1.dat").arg(page)) + QStringLiteral("\r\n");
    for (const QString& line : platform::SplitLines(hotspots::DecodeHotspotText(f.readAll())))
      if (!line.isEmpty()) text += line + QStringLiteral("\r\n");
    if (page == 6) text += QStringLiteral("\r\nHOT|9|9|9|9|after the blank line||\r\n");
  }
  text += QStringLiteral("page3.dat\r\nHOT|0|0|0|0|second header for page 3||\r\npagelast\r\n");
  ASSERT_GE(pagesWithRecords, 8);

  const hotspots::BulkSections sections(text);
  QStringList names;
  for (int page = 0; page <= 14; ++page) names << QStringLiteral("page%1.dat").arg(page);
  names << QStringLiteral("Page7.DAT") << QStringLiteral("pagelast") << QStringLiteral("notes before any page")
        << QString();
  int nonEmpty = 0;
  for (const QString& name : names) {
    const QList<hotspots::HotSpotRecord> walked = hotspots::ParseBulkSection(text, name);
    EXPECT_EQ(CellsOf(sections.Section(name)), CellsOf(walked)) << name.toStdString();
    nonEmpty += !walked.isEmpty();
  }
  EXPECT_GE(nonEmpty, pagesWithRecords);
}

}  // namespace
