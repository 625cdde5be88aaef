#include "ResultMessage.h"

#include <QRegularExpression>

namespace tracking {

namespace {

constexpr int kMaxFieldLength = 200;

bool isWholeNumber(const QString& field) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
  return digits.match(field).hasMatch();
}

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
  if (!isWholeNumber(m.possible) || !isWholeNumber(m.correct)) return false;
  const qint64 possible = m.possible.toLongLong();
  return possible > 0 && m.correct.toLongLong() <= possible;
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
