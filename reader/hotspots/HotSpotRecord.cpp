/*
 * Turns hotspot file text into records and back, and reads the numbers their fields hold. Decoded
 * text is cut into lines, each line is split at "|" and FromCells lays the pieces into the named
 * fields; writing goes the other way through Cells, ToLine and ComposeRecords. A bulk text holds
 * many pages' lines, which are found by header, either by a walk or through an index built once.
 * Fields stay text throughout: Val and Trunc make a number only when one is asked for, as
 * ParseTimedLink does.
 */
#include "HotSpotRecord.h"

#include <QStringDecoder>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/TextEncodings.h"

namespace hotspots {

namespace {

struct KindCodeEntry {
  RecordKind kind;
  const char* code;
};

// Serves both directions, code to kind and kind to code. None has no row on purpose, so a lookup
// that finds nothing falls through to None or to an empty code.
constexpr KindCodeEntry kKinds[] = {
    {RecordKind::ISU, "ISU"},   {RecordKind::SAV, "SAV"},   {RecordKind::QCM, "QCM"},   {RecordKind::TXT, "TXT"},
    {RecordKind::TXTB, "TXTB"}, {RecordKind::TXTC, "TXTC"}, {RecordKind::CHK, "CHK"},   {RecordKind::CHKB, "CHKB"},
    {RecordKind::CHKC, "CHKC"}, {RecordKind::HOT, "HOT"},   {RecordKind::KEY, "KEY"},   {RecordKind::IPVB, "IPVB"},
};

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

RecordKind KindOf(const QString& typeCode) {
  for (const KindCodeEntry& e : kKinds)
    if (typeCode.compare(QLatin1String(e.code), Qt::CaseInsensitive) == 0) return e.kind;
  // The code is compared untrimmed, so "hot" is HOT but "HOT " with a trailing blank ends here as
  // None.
  return RecordKind::None;
}

QString KindCode(RecordKind kind) {
  for (const KindCodeEntry& e : kKinds)
    if (e.kind == kind) return QLatin1String(e.code);
  return QString();
}

bool IsAnswerField(RecordKind kind) {
  return kind == RecordKind::QCM || kind == RecordKind::TXT || kind == RecordKind::TXTB || kind == RecordKind::TXTC;
}

QStringList HotSpotRecord::Cells() const { return {Type, Left, Top, Width, Height, Link, Stamp}; }

HotSpotRecord HotSpotRecord::FromCells(const QStringList& cells) {
  HotSpotRecord r;
  // The order must match Cells(), or a record written and read back would have its fields
  // exchanged.
  QString* fields[kFieldCount] = {&r.Type, &r.Left, &r.Top, &r.Width, &r.Height, &r.Link, &r.Stamp};
  // Stops at the shorter of the two lists. "HOT|10|20|30|40|a.htm|s|" splits into eight pieces,
  // the last one empty after the closing "|", and that eighth is dropped.
  for (int i = 0; i < kFieldCount && i < cells.size(); ++i) *fields[i] = cells[i];
  return r;
}

QString HotSpotRecord::ToLine() const {
  QString line;
  for (const QString& f : Cells()) line += f + QLatin1Char('|');
  return line;
}

bool BreaksRecord(const QString& field) {
  return field.contains(QLatin1Char('|')) || field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'));
}

QString WithoutRecordBreaks(const QString& field) {
  QString f = field;
  for (QChar& c : f)
    if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  return f;
}

QString ComposeRecords(const QList<HotSpotRecord>& records) {
  QString text;
  for (const HotSpotRecord& r : records) text += r.ToLine() + QStringLiteral("\r\n");
  return text;
}

HotSpotRecord ParseRecordLine(const QString& line) {
  return HotSpotRecord::FromCells(line.split(QLatin1Char('|')));
}

QString DecodeHotspotText(const QByteArray& bytes) { return platform::DecodeUtf8OrMacRoman(bytes); }

QList<HotSpotRecord> ParseRecords(const QString& text) {
  QList<HotSpotRecord> records;
  for (const QString& line : platform::SplitLines(text)) records.append(ParseRecordLine(line));
  return records;
}

QList<HotSpotRecord> ParseBulkSection(const QString& text, const QString& pageFileName) {
  QList<HotSpotRecord> records;
  bool inSection = false;
  for (const QString& line : platform::SplitLines(text)) {
    if (!inSection) {
      // The header itself begins with "page", so it must be consumed here, before the end test
      // below could take it for the next section.
      inSection = line.compare(pageFileName, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (line.isEmpty() || line.left(4).compare(QLatin1String("page"), Qt::CaseInsensitive) == 0) break;
    records.append(ParseRecordLine(line));
  }
  return records;
}

namespace {

bool isPageLine(const QString& line) { return line.left(4).compare(QLatin1String("page"), Qt::CaseInsensitive) == 0; }

}  // namespace

BulkSections::BulkSections(const QString& text) : text_(text) {
  const QStringList lines = platform::SplitLines(text);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (!isPageLine(lines[i])) continue;
    const QString header = lines[i].toCaseFolded();
    if (sections_.contains(header)) continue;
    // The entry is made even when no line follows the header, so an empty first section still
    // hides a later one with an equal header, just as the walk stops at its first match.
    QList<HotSpotRecord>& records = sections_[header];
    // Leaves i alone: the outer loop passes over these lines again and skips them, and the "page"
    // line that ends this section is then indexed as a header of its own.
    for (qsizetype j = i + 1; j < lines.size() && !lines[j].isEmpty() && !isPageLine(lines[j]); ++j)
      records.append(ParseRecordLine(lines[j]));
  }
}

QList<HotSpotRecord> BulkSections::Section(const QString& pageFileName) const {
  // Only a line beginning "page" is indexed; any other name takes the walk.
  if (!isPageLine(pageFileName)) return ParseBulkSection(text_, pageFileName);
  return sections_.value(pageFileName.toCaseFolded());
}

double Val(const QString& text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && isBlank(text[i])) ++i;
  const qsizetype start = i;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  // Counts digits on both sides of the point, so ".5" is a number while "-" or "." alone gives 0.
  qsizetype digits = 0;
  while (i < n && isDigit(text[i])) ++i, ++digits;
  if (i < n && text[i] == QLatin1Char('.')) {
    ++i;
    while (i < n && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  // An exponent counts only when digits follow it ("1e" is 1).
  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    qsizetype j = i + 1;
    if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) ++j;
    if (j < n && isDigit(text[j])) {
      while (j < n && isDigit(text[j])) ++j;
      i = j;
    }
  }
  bool ok = false;
  const double v = text.mid(start, i - start).toDouble(&ok);
  return ok ? v : 0.0;
}

int Trunc(double value) {
  // NaN passes neither range test below, and casting it or an out-of-range value to int is
  // undefined. So 1e12 is held at INT_MAX, and -3.7 becomes -3.
  if (std::isnan(value)) return 0;
  if (value >= double(INT_MAX)) return INT_MAX;
  if (value <= double(INT_MIN)) return INT_MIN;
  return int(std::trunc(value));
}

bool IsTimedLink(const QString& link) { return link.right(4).compare(QLatin1String(".tmr"), Qt::CaseInsensitive) == 0; }

// "5-12.tmr" splits into "5" and "12.TMR": 5 is below 100 and becomes 5000 ms, and Val stops at
// the "T", giving page 12. "250-12.tmr" waits 250 ms. Without a "-" the second part is empty and
// the page is 0.
std::optional<TimedAdvance> ParseTimedLink(const QString& link) {
  if (!IsTimedLink(link)) return std::nullopt;
  const QStringList parts = link.toUpper().split(QLatin1Char('-'));
  TimedAdvance t;
  const int delay = Trunc(Val(parts.value(0)));
  // A delay below 100 is in seconds; none is below zero, which a timer cannot take.
  const double ms = delay < 100 ? double(delay) * 1000.0 : double(delay);
  t.delayMs = std::max(0, Trunc(ms));
  t.page = Trunc(Val(parts.value(1)));
  return t;
}

}  // namespace hotspots
