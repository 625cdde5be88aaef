/*
 * Names a page's narration file and cuts one page's text out of the book's search text by counting
 * marker lines; both functions work from their arguments alone.
 */
#include "PageSpeechText.h"

#include <QStringList>

#include "display/PageLabels.h"
#include "hotspots/HotSpotRecord.h"

namespace media {

QString NarrationFileName(int curPage, int fmPages) {
  // With fmPages 4, page 6 gives "page2.mp3", while page 4 is still front matter.
  const QString label = curPage > fmPages ? QString::number(curPage - fmPages)
                                          : pagelabels::ConvertNumberToRomanNumeral(curPage);
  return QStringLiteral("page") + label + QStringLiteral(".mp3");
}

namespace {

// A line that is only its own number written back ("12", "0"); "0 apples" is text.
bool isJustANumber(const QString& line) {
  const double v = hotspots::Val(line);
  // The written form must match exactly, so "007" stays text.
  const QString back = v == double(qint64(v)) ? QString::number(qint64(v)) : QString::number(v, 'g', 15);
  return line == back;
}

}  // namespace

QString PageTextFromSearchIndex(const QString& searchIndex, const QString& vlfFileName, int firstCount, int curPage) {
  const QString marker = vlfFileName.right(4).toLower() == QLatin1String("vlf3")
                             ? QStringLiteral("<[Page")
                             : QStringLiteral("%----------------------- Page");
  int count = firstCount;
  QString text;
  for (const QString& line : searchIndex.split(QStringLiteral("\r\n"))) {
    if (line.contains(marker, Qt::CaseInsensitive)) {
      // With firstCount 0 the lines after the first marker are page 1, with -1 page 0.
      ++count;
      continue;
    }
    if (count == curPage && !line.isEmpty() && !isJustANumber(line)) text += QLatin1Char(' ') + line;
  }
  return text;
}

}  // namespace media
