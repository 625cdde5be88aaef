#include "PackedPageStore.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace pagestore {

namespace {

// Pages are drawn at most at twice the cover's size; anything far beyond is damage.
constexpr int kMaxPictureSide = 16384;
constexpr int kAllocationLimitMB = 512;

}  // namespace

WalkResult FindRecord(QIODevice& in, int pageNumber, bool secured, RecordPlace* place) {
  if (pageNumber < 1) return WalkResult::NotFound;
  const qint64 size = in.size();
  qint64 pos = 0;
  for (int record = 1;; ++record) {
    if (pos >= size) return WalkResult::NotFound;
    if (size - pos < 4 || !in.seek(pos)) return WalkResult::Damaged;
    char field[4];
    if (in.read(field, 4) != 4) return WalkResult::Damaged;
    const qint32 stored = qint32((quint32(quint8(field[0])) << 24) | (quint32(quint8(field[1])) << 16) |
                                 (quint32(quint8(field[2])) << 8) | quint32(quint8(field[3])));
    // The secured form divides in double precision and truncates toward zero.
    const qint64 length = secured ? qint64(double(stored) / 3.0) : qint64(stored);
    pos += 4;
    if (length < 0 || length > size - pos) return WalkResult::Damaged;
    if (record == pageNumber) {
      if (place) *place = RecordPlace{pos, length};
      return WalkResult::Found;
    }
    pos += length;
  }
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

QImage DecodePicture(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QImage();
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  reader.setAllocationLimit(kAllocationLimitMB);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return QImage();
  return reader.read();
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
