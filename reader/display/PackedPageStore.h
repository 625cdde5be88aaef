#pragma once
// The packed page store: all page pictures of a book in one file, a plain run of records
// numbered from 1, each a signed 32-bit big-endian length followed by that many bytes of
// PNG. In the secured form (".zrs") each stored length is three times the real one.
// The lengths come from a file and are checked: a length below zero or past the end of
// the file ends the walk, and nothing after it is read.

#include <QByteArray>
#include <QImage>
#include <QIODevice>
#include <QSize>
#include <QVector>

#include "platform/FolderItem.h"

namespace pagestore {

enum class WalkResult {
  Found,     // the record is there: offset and length give its picture bytes
  NotFound,  // the file ended before the record (page 0, past the last record, empty file)
  Damaged,   // a length field below zero, cut short, or reaching past the end
};

struct RecordPlace {
  qint64 offset = 0;  // of the picture bytes, from the start of the file
  qint64 length = 0;
};

// Walks the length fields from the device's start (seeking over the records before the
// one asked for) to record pageNumber.
WalkResult FindRecord(QIODevice& in, int pageNumber, bool secured, RecordPlace* place);

// The picture bytes of record pageNumber; empty when there is none or the walk stopped.
QByteArray ReadRecord(QIODevice& in, int pageNumber, bool secured, WalkResult* result = nullptr);

// The places of every record of a store, found by one walk over its length fields. Find
// gives what FindRecord would give for the same file, without walking it again.
class RecordIndex {
 public:
  RecordIndex() = default;
  static RecordIndex Build(QIODevice& in, bool secured);
  WalkResult Find(int pageNumber, RecordPlace* place) const;
  int Count() const { return int(places_.size()); }

 private:
  QVector<RecordPlace> places_;
  // What the walk met after the last good record: the end of the file, or damage.
  WalkResult end_ = WalkResult::NotFound;
};

// Decodes a page or interface picture (PNG whatever its name) within a size the reader
// can hold; a null picture when the bytes are no picture or announce an unreasonable size.
QImage DecodePicture(const QByteArray& bytes);
// The same within a largest size of the caller's (a page is never far beyond twice the
// cover); an empty maxSize leaves only the general limits.
QImage DecodePicture(const QByteArray& bytes, const QSize& maxSize);
// The size of the picture that DecodePicture would decode from the bytes, read from its
// header alone; invalid where DecodePicture gives no picture at the header.
QSize PictureSize(const QByteArray& bytes);
// The largest page picture the reader decodes for a book whose cover has that size:
// twice the cover with a quarter more for margins; empty when the cover is not known.
QSize PageDecodeLimit(const QSize& cover);

// Draws the picture of record pageNumber onto target at (0, 0) at its own size; a larger
// picture is cut off at the target's edges. Leaves target as it was when the file cannot
// be opened, has no such record, is damaged, or the bytes are no picture. Returns whether
// a picture was drawn.
bool DrawPageFromPackedFile(int pageNumber, QImage& target, const platform::FolderItem& packedFile, bool secured);

// Builds a store from page pictures in order (the book-making tool and test fixtures).
QByteArray PackRecords(const QList<QByteArray>& pictures, bool secured);

}  // namespace pagestore
