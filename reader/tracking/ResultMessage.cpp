#include "ResultMessage.h"

#include "hotspots/HotSpotRecord.h"

namespace tracking {

namespace {

constexpr int kMaxFieldLength = 200;

bool isPlainField(const QString& field) {
  if (field.size() > kMaxFieldLength) return false;
  for (const QChar c : field)
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      return false;
  return true;
}

}  // namespace

bool IsResultMessage(const QString& text) { return text.left(3).compare(QLatin1String("ZRV"), Qt::CaseInsensitive) == 0; }

bool IsHandOffText(const QString& text) {
  return text.startsWith(QLatin1String("ZRVIPS|"), Qt::CaseInsensitive) ||
         text.trimmed().endsWith(QLatin1String(".kts"), Qt::CaseInsensitive);
}

ResultMessage ParseResultMessage(const QString& text) {
  const QStringList f = text.split(QLatin1Char('|'));
  auto field = [&](int n) { return f.value(n - 1).trimmed(); };
  return {field(2), field(3), field(4), field(5), field(6), field(7)};
}

bool CarriesResult(const ResultMessage& m) {
  for (const QString* f : {&m.title, &m.date, &m.time, &m.possible, &m.correct, &m.score})
    if (!isPlainField(*f)) return false;
  // Only the possible count decides; the activity's own forms ("10.0", "10 pts", an empty
  // correct count) are stored as sent.
  return hotspots::Val(m.possible) > 0;
}

QString ClipboardResultTitle(const QString& title, const QString& titleID) {
  if (titleID.compare(QLatin1String("QX7R"), Qt::CaseInsensitive) == 0) return title;
  if (title.left(titleID.size()).compare(titleID, Qt::CaseInsensitive) == 0) return title;
  return titleID + QLatin1Char(' ') + title;
}

QString InPlaceResultTitle(const QString& title, const QString& titleID) {
  return titleID + QLatin1Char(' ') + title;
}

Result ResultOf(const ResultMessage& m, const QString& title) {
  return {title, m.date, m.time, m.correct, m.possible, m.score};
}

}  // namespace tracking
