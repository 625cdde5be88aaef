/*
 * Converts between the tracking text and its parts: SplitFields cuts the text into fields,
 * StudentOf and ResultsOf pick them out by position, and HeaderText and RecordText build the same
 * layout again. The functions share no state, and each returns a new value.
 */
#include "TrackingText.h"

namespace tracking {

namespace {
const QChar kBar = QLatin1Char('|');
}

QString TrailingCut(const QString& text) {
  if (text.size() <= 1) return text;
  const int last = text.lastIndexOf(kBar);
  if (last <= 0) return text.left(1);
  return text.left(last + 1);
}

QStringList SplitFields(const QString& text) {
  QString t = text;
  // One bar goes from each end, so empty outer fields survive: "|A||" gives "A" and an empty
  // field.
  if (t.endsWith(kBar)) t.chop(1);
  if (t.startsWith(kBar)) t.remove(0, 1);
  return t.split(kBar);
}

Student StudentOf(const QStringList& fields) {
  return {fields.value(0), fields.value(1), fields.value(2), fields.value(3)};
}

QList<Result> ResultsOf(const QStringList& fields) {
  QList<Result> results;
  // Ten fields give one result, from index 4; four or fewer give none.
  for (int o = 4; o < fields.size(); o += 6)
    results.append({fields.value(o), fields.value(o + 1), fields.value(o + 2), fields.value(o + 3),
                    fields.value(o + 4), fields.value(o + 5)});
  return results;
}

QString HeaderText(const Student& s) {
  return kBar + s.first + kBar + s.last + kBar + s.id + kBar + s.section + kBar;
}

QString RecordText(const Result& r) {
  // No leading bar: the one that closes the header or the previous record already separates them.
  return RecordTitle(r.title) + kBar + r.date + kBar + r.time + kBar + r.correct + kBar + r.possible + kBar + r.score + kBar;
}

TextChar ClassOf(QChar c) {
  const char16_t u = c.unicode();
  // Tested first, because these three also lie below 0x20.
  if (u == u'\t' || u == u'\r' || u == u'\n') return TextChar::Spacing;
  if (u < 0x20 || u == 0x7f) return TextChar::Control;
  return TextChar::Plain;
}

QString RecordTitle(const QString& title) {
  QString t = title;
  for (QChar& c : t)
    if (c == kBar || ClassOf(c) != TextChar::Plain) c = QLatin1Char(' ');
  return t;
}

QString RecordDate(const QDate& date) {
  return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

QString RecordTime(const QTime& time) {
  // Hours 0 and 12 both give 0, shown as 12: 0:05 becomes "12:05 AM".
  const int h = time.hour() % 12;
  return QStringLiteral("%1:%2 %3")
      .arg(h == 0 ? 12 : h)
      .arg(time.minute(), 2, 10, QLatin1Char('0'))
      .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

bool IsIssueTitle(const QString& title) { return title.toUpper().contains(QLatin1String("ISSUE")); }

bool IsSubmittedScore(const QString& score) { return score.endsWith(QLatin1String("% ")); }

QString ResetSubmitMarks(const QString& text) {
  QString t = text;
  return t.replace(QLatin1String("% |"), QLatin1String("%|"));
}

}  // namespace tracking
