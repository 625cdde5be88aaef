// The packed page store read with good, truncated and lying lengths, and a record drawn
// into the page picture.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include "BookFixture.h"
#include "DisplayFixture.h"
#include "app/PageStoreCheck.h"
#include "display/PackedPageStore.h"

using namespace pagestore;

namespace {

// Builds packed page stores in memory and in temporary files, then reads them back. A record is a
// four-byte length, highest byte first, followed by its data; the helpers here write that layout
// by hand so that a test can make the length lie. FindRecord walks from length to length,
// ReadRecord returns the bytes found, and DecodePicture and DrawPageFromPackedFile turn them into
// pixels. The last test reads the sample book's stores from disk.
QByteArray lengthField(qint32 v) {
  // Unsigned, so that the shifts split a negative length by its bit pattern: -5 becomes FF FF FF
  // FB.
  const quint32 u = quint32(v);
  const char bytes[4] = {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
  // The size is given because small lengths begin with zero bytes, which would otherwise end the
  // string at once.
  return QByteArray(bytes, 4);
}

// The chunk checksum of PNG.
quint32 crc32(const QByteArray& bytes) {
  quint32 c = 0xffffffffu;
  for (char ch : bytes) {
    // Without the cast a byte of 0x80 or more could be sign-extended and flip the upper 24 bits
    // too.
    c ^= quint8(ch);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xffffffffu;
}

// The stored length and the real byte count are separate: record(1000, 5, 'b') claims 1000 bytes
// and holds five.
QByteArray record(qint32 stored, int bytes, char fill) { return lengthField(stored) + QByteArray(bytes, fill); }

TEST(PackedPageStore, TheWalkFindsRecordsAndStopsAtLyingLengths) {
  // Data starts at 4, then 4 + 10 + 4 = 18, then 18 + 20 + 4 = 42.
  const QByteArray plain = record(10, 10, 'a') + record(20, 20, 'b') + record(30, 30, 'c');
  // Secured: stored lengths are three times the real ones, truncated (31 / 3 is 10).
  const QByteArray secured = record(30, 10, 'a') + record(31, 10, 'b') + record(60, 20, 'c');
  // Offsets point past the length field, at the data. A walk that ends exactly on a record border
  // is NotFound; a length that cannot be true is Damaged. In the row with stored length 40 the
  // file has 48 bytes but only 30 remain after the field, so comparing with the file size alone
  // would miss it. The huge length would overflow a 32-bit sum with the field's four bytes.
  const struct {
    const char* name;
    QByteArray file;
    bool secured;
    int page;
    WalkResult result;
    qint64 offset;
    qint64 length;
  } cases[] = {
      {"first", plain, false, 1, WalkResult::Found, 4, 10},
      {"third starts at byte 42", plain, false, 3, WalkResult::Found, 42, 30},
      {"page 0", plain, false, 0, WalkResult::NotFound, 0, 0},
      {"past the last record", plain, false, 4, WalkResult::NotFound, 0, 0},
      {"empty file", QByteArray(), false, 1, WalkResult::NotFound, 0, 0},
      {"secured, 31 gives 10", secured, true, 3, WalkResult::Found, 32, 20},
      {"negative length", record(10, 10, 'a') + lengthField(-5) + QByteArray(40, 'x'), false, 3,
       WalkResult::Damaged, 0, 0},
      {"length past the end", record(10, 10, 'a') + record(1000, 5, 'b') + record(1, 1, 'c'), false, 3,
       WalkResult::Damaged, 0, 0},
      {"the asked record itself runs past the end", record(10, 10, 'a') + record(50, 20, 'b'), false, 2,
       WalkResult::Damaged, 0, 0},
      {"longer than what is left, shorter than the file", record(10, 10, 'a') + record(40, 30, 'b'), false, 2,
       WalkResult::Damaged, 0, 0},
      {"huge length", lengthField(0x7fffffff) + QByteArray(8, 'x'), false, 1, WalkResult::Damaged, 0, 0},
      {"length field cut short", record(10, 10, 'a') + QByteArray(2, '\0'), false, 2, WalkResult::Damaged, 0, 0},
      {"earlier records are fine when a later one lies", record(10, 10, 'a') + lengthField(-1), false, 1,
       WalkResult::Found, 4, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QBuffer in;
    // Must come before open: QBuffer ignores setData while it is open.
    in.setData(c.file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    RecordPlace place;
    EXPECT_EQ(FindRecord(in, c.page, c.secured, &place), c.result);
    // The zeros in the other rows are only fillers and are not compared.
    if (c.result == WalkResult::Found) {
      EXPECT_EQ(place.offset, c.offset);
      EXPECT_EQ(place.length, c.length);
    }
  }
  QBuffer in;
  in.setData(plain);
  in.open(QIODevice::ReadOnly);
  // Read twice from one open device, so the result must not depend on where the first read left
  // the position.
  EXPECT_EQ(ReadRecord(in, 2, false), QByteArray(20, 'b'));
  // The same page twice reads the same bytes.
  EXPECT_EQ(ReadRecord(in, 2, false), QByteArray(20, 'b'));
}

TEST(PackedPageStore, ARecordIsDrawnAtItsOwnSizeAndBadBytesDrawNothing) {
  const QByteArray red = DisplayFixture::Png(QSize(4, 3), Qt::red);
  const QByteArray blue = DisplayFixture::Png(QSize(10, 10), Qt::blue);
  for (bool secured : {false, true}) {
    QTemporaryFile f;
    ASSERT_TRUE(f.open());
    f.write(PackRecords({red, QByteArray("not a picture"), blue}, secured));
    // Flushes the records to disk before the store is opened by name; the file itself stays until
    // f is destroyed.
    f.close();
    const platform::FolderItem store(f.fileName());

    QImage target(6, 6, QImage::Format_ARGB32);
    target.fill(Qt::white);
    EXPECT_TRUE(DrawPageFromPackedFile(1, target, store, secured));
    // The 4 by 3 picture covers x 0 to 3 and y 0 to 2, so this is its last pixel and the next two
    // checks lie just outside it.
    EXPECT_EQ(target.pixelColor(3, 2), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(4, 2), QColor(Qt::white));  // a smaller picture leaves the rest
    EXPECT_EQ(target.pixelColor(0, 3), QColor(Qt::white));

    QImage untouched(6, 6, QImage::Format_ARGB32);
    untouched.fill(Qt::white);
    // QImage shares its pixels until one copy is written to, so a stray draw into untouched would
    // still leave this copy white.
    const QImage before = untouched;
    EXPECT_FALSE(DrawPageFromPackedFile(2, untouched, store, secured));  // no PNG
    EXPECT_FALSE(DrawPageFromPackedFile(7, untouched, store, secured));  // no record
    EXPECT_FALSE(DrawPageFromPackedFile(1, untouched, platform::FolderItem(f.fileName() + "x"), secured));
    EXPECT_EQ(untouched, before);

    // A larger picture is cut off at the target's edges.
    EXPECT_TRUE(DrawPageFromPackedFile(3, target, store, secured));
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::blue));
  }
  // A picture that announces an absurd size is refused before anything is allocated.
  QByteArray ihdr("IHDR");
  // At three bytes a pixel this header announces 200000 * 200000 * 3 bytes, about 120 GB.
  ihdr += lengthField(200000) + lengthField(200000) + QByteArray("\x08\x02\x00\x00\x00", 5);
  // A PNG checksum covers the chunk type and data but not the length field. It has to be right, or
  // the header could be refused for its checksum instead of its size.
  const quint32 crc = crc32(ihdr);
  const QByteArray huge = QByteArray("\x89PNG\r\n\x1a\n", 8) + lengthField(13) + ihdr + lengthField(qint32(crc));
  EXPECT_TRUE(DecodePicture(huge).isNull());
  EXPECT_TRUE(DecodePicture(QByteArray("\x89PNG\r\n\x1a\n", 8)).isNull());
  EXPECT_FALSE(DecodePicture(red).isNull());
}

}  // namespace

namespace {

// The packed variant of the sample book: every page in the store and, at twice the size, in
// the zoom's copy, and a check file that start-up accepts.
TEST(PackedSampleBook, EveryPageIsInBothStoresAndTheCheckFileMatches) {
  const QString folder = QStringLiteral(VELMORA_BIN_DIR "/../books/packed/packed/");
  const struct {
    const char* file;
    QSize size;
  } stores[] = {{"packed.zra", QSize(768, 994)}, {"packed@2.zrs", QSize(1536, 1988)}};
  for (const auto& s : stores) {
    QFile f(folder + QLatin1String(s.file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << s.file;
    for (int page = 1; page <= 12; ++page)
      EXPECT_EQ(DecodePicture(ReadRecord(f, page, false)).size(), s.size) << s.file << " page " << page;
    // NotFound rather than Damaged also shows that the twelfth record ends exactly at the end of
    // the file. Only the result matters, so no place is asked for.
    EXPECT_EQ(FindRecord(f, 13, false, nullptr), WalkResult::NotFound);
  }
  // Bound before the check file is compared; if binding fails the test stops here.
  ASSERT_TRUE(BookFixture::BindCipher());
  EXPECT_TRUE(PageCheckFileMatches(platform::FolderItem(folder + QStringLiteral("packed.zra")),
                                   platform::FolderItem(folder + QStringLiteral("packed.zrh"))));
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("page1.pag")));
}

}  // namespace
