/*
 * Translates between a book's physical page numbers and the labels readers see or type. Physical
 * pages count from 1 through the front matter, so a body page's label is its physical number less
 * the front matter count. The label functions apply that rule outwards, while the page field
 * parser reverses it, trying plain digits, then roman numerals, then orientation labels starting
 * with O. Everything here works on its arguments alone; the only shared state is a numeral table
 * built once.
 */
#include "PageLabels.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

#include "hotspots/HotSpotRecord.h"

namespace pagelabels {

namespace {

const char* const kRoman50[50] = {
    "i",     "ii",     "iii",     "iv",     "v",     "vi",     "vii",     "viii",     "ix",     "x",
    "xi",    "xii",    "xiii",    "xiv",    "xv",    "xvi",    "xvii",    "xviii",    "xix",    "xx",
    "xxi",   "xxii",   "xxiii",   "xxiv",   "xxv",   "xxvi",   "xxvii",   "xxviii",   "xxix",   "xxx",
    "xxxi",  "xxxii",  "xxxiii",  "xxxiv",  "xxxv",  "xxxvi",  "xxxvii",  "xxxviii",  "xxxix",  "xl",
    "xli",   "xlii",   "xliii",   "xliv",   "xlv",   "xlvi",   "xlvii",   "xlviii",   "xlix",   "l",
};

// The standard subtractive numeral, for the label table of 1 to 100.
QString romanOf(int n) {
  // Values must stay in descending order with the subtractive pairs in place, since the loop takes
  // the largest that fits: 94 gives xc, then iv, so "xciv".
  static const struct {
    int value;
    const char* text;
  } kSteps[] = {{100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
  QString s;
  for (const auto& step : kSteps)
    while (n >= step.value) {
      s += QLatin1String(step.text);
      n -= step.value;
    }
  return s;
}

// Built on first use and keyed in lower case, so callers must fold case before looking up.
const QHash<QString, int>& labelTable() {
  static const QHash<QString, int> table = [] {
    QHash<QString, int> t;
    for (int n = 1; n <= 100; ++n) t.insert(romanOf(n), n);
    return t;
  }();
  return table;
}

// Plain digits without sign or leading zero ("0" itself is a number).
bool isPlainNumber(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return text.size() == 1 || text[0] != QLatin1Char('0');
}

// Below page 1 there is no target, but past the end becomes the last page. The comparison stays in
// 64 bits so that a huge target is cut before it narrows to int.
std::optional<int> withinBook(qint64 target, int lastPage) {
  if (target < 1) return std::nullopt;
  return int(std::min<qint64>(target, lastPage));
}

}  // namespace

QString ConvertNumberToRomanNumeral(int n) {
  if (n < 1 || n > 50) return QString();
  return QLatin1String(kRoman50[n - 1]);
}

// Returns 0 for anything that isn't a canonical numeral from 1 to 100, "iiii" for example.
int FrontMatterLabelValue(const QString& label) { return labelTable().value(label, 0); }

// With 12 front matter pages, page 12 is "xii" and page 13 is "1". Front matter pages past 50 get
// an empty label.
QString TitleLabel(int curPage, int fmPages) {
  if (fmPages == 0) return QString::number(curPage);
  if (curPage <= fmPages) return ConvertNumberToRomanNumeral(curPage);
  return QString::number(curPage - fmPages);
}

QString ActivityLabel(int curPage, int fmPages) {
  if (fmPages < curPage) return QStringLiteral("page: ") + QString::number(curPage - fmPages);
  return QStringLiteral("FMpage: ") + QString::number(curPage);
}

PageFieldEntry ReadPageField(const QString& rawText, const Numbering& book) {
  PageFieldEntry entry;
  const QString text = rawText.trimmed();
  if (text.isEmpty()) return entry;
  const QChar first = text[0];
  if (first == QLatin1Char('-') || first == QLatin1Char('+') || first == QLatin1Char('*') ||
      first == QLatin1Char('/')) {
    entry.outcome = PageFieldEntry::Outcome::Beep;
    return entry;
  }
  entry.outcome = PageFieldEntry::Outcome::Entry;

  if (isPlainNumber(text)) {
    // Digits beyond any page count are still a number: the end of the book.
    const qint64 n = text.size() > 12 ? qint64(1) << 40 : text.toLongLong();
    // With 12 front matter pages, "5" leads to page 17.
    entry.target = withinBook(n + book.fmPages, book.lastPage);
    return entry;
  }

  QString remainder = text;
  const int dash = text.indexOf(QLatin1Char('-'));
  // Drops a prefix, so "FM-xii" is read as "xii"; labels starting with O keep their dash for the
  // orientation branch below.
  if (dash >= 0 && first.toUpper() != QLatin1Char('O')) remainder = text.mid(dash + 1);

  if (const int n = FrontMatterLabelValue(remainder.toLower().trimmed()); n > 0) {
    int target = std::min(n, book.fmPages);
    // With orientation starting at page 9, no numeral leads beyond page 10.
    if (book.orientationPageStart > 0) target = std::min(target, book.orientationPageStart + 1);
    entry.target = withinBook(target, book.lastPage);
    return entry;
  }

  const QString upper = remainder.toUpper();
  QString rest;
  if (upper.startsWith(QLatin1String("O-")))
    rest = remainder.mid(2);
  else if (upper.startsWith(QLatin1Char('O')))
    rest = remainder.mid(1);
  else
    return entry;
  // O-1 and O-2 both name the first orientation page.
  qint64 target = rest == QLatin1String("1")
                      ? book.orientationPageStart
                      : qint64(book.orientationPageStart) + hotspots::Trunc(hotspots::Val(rest)) - 2;
  // Orientation labels can't run into chapter 1: "O-30" stops at the page before it.
  if (target >= book.chapter1FirstPage) target = book.chapter1FirstPage - 1;
  entry.target = withinBook(target, book.lastPage);
  return entry;
}

}  // namespace pagelabels
