#pragma once
// One line of a page's hotspot file: a type code followed by "|"-separated Left, Top,
// Width, Height, Link and Stamp, each closed by "|". Reading and writing the line form is
// plain code shared by the loader and the hot-list editor.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace hotspots {

// What a record puts on the page, in the order the loader tests the codes. None is an
// empty or unknown type: the line is kept (it counts and is listed) but places nothing.
enum class RecordKind { ISU, SAV, QCM, TXT, TXTB, TXTC, CHK, CHKB, CHKC, HOT, KEY, IPVB, None };

// The kind of a type code, compared as a whole and without regard to letter case.
RecordKind KindOf(const QString& typeCode);
// The code as written ("ISU" …); empty for None.
QString KindCode(RecordKind kind);
// The four kinds that place an answer or message field.
bool IsAnswerField(RecordKind kind);

struct HotSpotRecord {
  static constexpr int kFieldCount = 7;

  // The fields exactly as read: nothing is trimmed or converted.
  QString Type;
  QString Left;
  QString Top;
  QString Width;
  QString Height;
  QString Link;
  QString Stamp;

  RecordKind Kind() const { return KindOf(Type); }
  // Type, Left, Top, Width, Height, Link, Stamp.
  QStringList Cells() const;
  static HotSpotRecord FromCells(const QStringList& cells);
  // The line form: every field followed by "|"; no line end.
  QString ToLine() const;
};

// A field may hold neither "|" nor a line break: either would split the record when the
// file is read back.
bool BreaksRecord(const QString& field);
// The same field with every "|", CR and LF replaced by a blank.
QString WithoutRecordBreaks(const QString& field);

// The text of a hotspot file: one line per record, each ended by CR LF; nothing for no
// records. Fields are written as they stand (the writer checks them first).
QString ComposeRecords(const QList<HotSpotRecord>& records);

// A line split at "|": a field the line lacks is empty, the eighth and later are ignored.
HotSpotRecord ParseRecordLine(const QString& line);

// The text of a hotspot file. Valid UTF-8 (as the hot-list editor writes) is read as
// UTF-8, a leading byte order mark dropped; anything else is taken as Mac Roman, the form
// of older books.
QString DecodeHotspotText(const QByteArray& bytes);

// Every line of a page file or volume entry is one record, blank lines included; an empty
// text is one empty record. Lines end at CR LF, LF or a lone CR.
QList<HotSpotRecord> ParseRecords(const QString& text);

// A page's section of the bulk hotspot file: the non-empty lines after the line equal to
// pageFileName ("page12.dat", case ignored), up to an empty line, the end, or the next
// line beginning "page" (any case). No header gives no records.
QList<HotSpotRecord> ParseBulkSection(const QString& text, const QString& pageFileName);

// Every page's section of a bulk hotspot file, read in one pass; Section gives what
// ParseBulkSection gives for the same text and name.
class BulkSections {
 public:
  BulkSections() = default;
  explicit BulkSections(const QString& text);
  QList<HotSpotRecord> Section(const QString& pageFileName) const;

 private:
  QString text_;  // kept for a name that is no page header
  // By header, case folded; the first of several equal headers counts.
  QHash<QString, QList<HotSpotRecord>> sections_;
};

// The leading number of a text as the platform reads it: blanks skipped, then an optional
// sign, digits, "." and an exponent; 0 when the text begins with no number.
double Val(const QString& text);
// A number made an integer by truncation toward zero, held within the integer range
// (geometry comes from book files and may be anything).
int Trunc(double value);

// A timed hotspot's link: a delay, "-", a page number and ".tmr" (case ignored).
struct TimedAdvance {
  int delayMs = 0;  // a delay below 100 counts in seconds
  int page = 0;
};
bool IsTimedLink(const QString& link);
std::optional<TimedAdvance> ParseTimedLink(const QString& link);

}  // namespace hotspots
