/*
 * Walks, reads and builds a run of length-prefixed PNG records and decodes their pictures under
 * size limits. One step function checks each length field; FindRecord repeats it from the start up
 * to a single record, while RecordIndex::Build walks once and keeps the places, so Find needs no
 * device. ReadRecord turns a place into bytes, and DrawPageFromPackedFile passes those through
 * DecodePicture and paints the result.
 */
#include "PackedPageStore.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace pagestore {

namespace {

// Pages are drawn at most at twice the cover's size; anything far beyond is damage.
constexpr int kMaxPictureSide = 16384;
// A second bound beside the side limit: 16384 by 16384 pixels at four bytes each would need 1024
// MB, so a picture within the side limit can still be refused.
constexpr int kAllocationLimitMB = 512;

}  // namespace

namespace {

// One step of the walk: the record whose length field starts at pos. Found gives its place;
// NotFound means the file ends at pos.
WalkResult stepAt(QIODevice& in, qint64 size, qint64 pos, bool secured, RecordPlace* place) {
  if (pos >= size) return WalkResult::NotFound;
  // One to three leftover bytes are a cut length field and count as damage; only a stop exactly at
  // the end is NotFound.
  if (size - pos < 4 || !in.seek(pos)) return WalkResult::Damaged;
  char field[4];
  if (in.read(field, 4) != 4) return WalkResult::Damaged;
  // Each byte passes through quint8 because a char of 0x80 or more may be negative and would smear
  // its sign over the higher bytes. The bytes 00 00 01 2C give 300, a length of 300 plain or 100
  // secured.
  const qint32 stored = qint32((quint32(quint8(field[0])) << 24) | (quint32(quint8(field[1])) << 16) |
                               (quint32(quint8(field[2])) << 8) | quint32(quint8(field[3])));
  // The secured form divides in double precision and truncates toward zero.
  const qint64 length = secured ? qint64(double(stored) / 3.0) : qint64(stored);
  pos += 4;
  // Comparing with the bytes left keeps pos inside the file, so the walks always move forward and
  // end. Zero is a valid length and gives an empty record.
  if (length < 0 || length > size - pos) return WalkResult::Damaged;
  *place = RecordPlace{pos, length};
  return WalkResult::Found;
}

}  // namespace

WalkResult FindRecord(QIODevice& in, int pageNumber, bool secured, RecordPlace* place) {
  if (pageNumber < 1) return WalkResult::NotFound;
  const qint64 size = in.size();
  qint64 pos = 0;
  for (int record = 1;; ++record) {
    RecordPlace here;
    const WalkResult r = stepAt(in, size, pos, secured, &here);
    if (r != WalkResult::Found) return r;
    if (record == pageNumber) {
      if (place) *place = here;
      return WalkResult::Found;
    }
    pos = here.offset + here.length;
  }
}

RecordIndex RecordIndex::Build(QIODevice& in, bool secured) {
  RecordIndex index;
  const qint64 size = in.size();
  qint64 pos = 0;
  for (;;) {
    RecordPlace here;
    const WalkResult r = stepAt(in, size, pos, secured, &here);
    if (r != WalkResult::Found) {
      // Answers for every page past the last good record: with three good records and a broken
      // fourth field, pages 4 and 9 both give Damaged.
      index.end_ = r;
      return index;
    }
    index.places_.append(here);
    pos = here.offset + here.length;
  }
}

WalkResult RecordIndex::Find(int pageNumber, RecordPlace* place) const {
  if (pageNumber < 1) return WalkResult::NotFound;
  if (pageNumber > places_.size()) return end_;
  if (place) *place = places_[pageNumber - 1];
  return WalkResult::Found;
}

QByteArray ReadRecord(QIODevice& in, int pageNumber, bool secured, WalkResult* result) {
  RecordPlace place;
  WalkResult r = FindRecord(in, pageNumber, secured, &place);
  QByteArray bytes;
  if (r == WalkResult::Found) {
    if (in.seek(place.offset)) bytes = in.read(place.length);
    if (bytes.size() != place.length) {
      bytes.clear();
      r = WalkResult::Damaged;
    }
  }
  if (result) *result = r;
  return bytes;
}

QImage DecodePicture(const QByteArray& bytes) { return DecodePicture(bytes, QSize()); }

namespace {
// The header's size when it is one the reader decodes.
QSize AcceptedSize(QImageReader& reader) {
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return QSize();
  return size;
}
}  // namespace

QImage DecodePicture(const QByteArray& bytes, const QSize& maxSize) {
  if (bytes.isEmpty()) return QImage();
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  reader.setAllocationLimit(kAllocationLimitMB);
  const QSize size = AcceptedSize(reader);
  if (!size.isValid()) return QImage();
  // An oversized picture is refused from its header, before any pixels are decoded; it is not
  // scaled down.
  if (!maxSize.isEmpty() && (size.width() > maxSize.width() || size.height() > maxSize.height())) return QImage();
  return reader.read();
}

QSize PictureSize(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QSize();
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  return AcceptedSize(reader);
}

QSize PageDecodeLimit(const QSize& cover) {
  if (cover.width() <= 0 || cover.height() <= 0) return QSize();
  // Multiplies in 64 bits before halving: a side of 601 gives 1502, and from 6554 on the cap of
  // 16384 applies.
  const auto side = [](int v) { return int(std::min<qint64>(kMaxPictureSide, qint64(v) * 5 / 2)); };
  return QSize(side(cover.width()), side(cover.height()));
}

bool DrawPageFromPackedFile(int pageNumber, QImage& target, const platform::FolderItem& packedFile, bool secured) {
  if (packedFile.IsNull()) return false;
  QFile f(packedFile.Path());
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = ReadRecord(f, pageNumber, secured);
  f.close();
  const QImage picture = DecodePicture(bytes);
  if (picture.isNull() || target.isNull()) return false;
  QPainter g(&target);
  g.drawImage(0, 0, picture);
  return true;
}

QByteArray PackRecords(const QList<QByteArray>& pictures, bool secured) {
  QByteArray out;
  for (const QByteArray& p : pictures) {
    // Reverses the division in stepAt: a 100-byte picture is stored as 300.
    const quint32 stored = quint32(secured ? p.size() * 3 : p.size());
    out.append(char(stored >> 24));
    out.append(char(stored >> 16));
    out.append(char(stored >> 8));
    out.append(char(stored));
    out.append(p);
  }
  return out;
}

}  // namespace pagestore
