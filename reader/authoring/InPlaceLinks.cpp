/*
 * Works out which file stands for an in-place box, the record text it holds and the size a video
 * box snaps to. InPlaceFileFor chooses by the link's ending and needs WebName only for web
 * targets. The functions work on their arguments alone and touch no file.
 */
#include "InPlaceLinks.h"

#include <QUrl>

namespace authoring {

InPlaceLinkFile InPlaceFileFor(const QString& link, int curPage) {
  // A link under four characters has no ending to compare and so counts as a web target.
  const QString end = link.size() >= 4 ? link.right(4).toUpper() : QString();
  InPlaceLinkFile f;
  const QString stem = link.left(link.size() - 3);
  if (end == QLatin1String(".WMV") || end == QLatin1String(".AVI") || end == QLatin1String(".MOV") ||
      end == QLatin1String(".M4V") || end == QLatin1String(".MP4")) {
    f.tag = QStringLiteral("IPV");
    f.fileName = stem + QStringLiteral("ipv");
    f.video = true;
  } else if (end == QLatin1String(".KTS") || end == QLatin1String(".SWF")) {
    f.tag = QStringLiteral("IPS");
    f.fileName = stem + QStringLiteral("ips");
  } else {
    f.tag = QStringLiteral("IPW");
    // On page 12 the link "a/b c" gives "p12a-b%20c.ipw".
    f.fileName = QStringLiteral("p") + QString::number(curPage) + WebName(link) + QStringLiteral(".ipw");
  }
  return f;
}

QString WebName(const QString& link) {
  QString name = link;
  name.remove(QStringLiteral("https:///"), Qt::CaseInsensitive);
  name.remove(QStringLiteral("http:/"), Qt::CaseInsensitive);
  // Done before the encoding, which would otherwise turn each slash into %2F.
  name.replace(QLatin1Char('/'), QLatin1Char('-'));
  return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString InPlaceRecord(const QString& tag, int left, int top, int width, int height, const QString& link) {
  return QStringList{tag, QString::number(left), QString::number(top), QString::number(width),
                     QString::number(height), link}
             .join(QLatin1Char('|')) +
         QLatin1Char('|');
}

void ApplyIPSizing(int mode, int& width, int& height) {
  switch (mode) {
    case 1:
      // Both sides must be near: 310 x 250 becomes 320 x 240, while 300 x 240 stays as it is.
      if (width > 300 && width < 340 && height > 220 && height < 260) {
        width = 320;
        height = 240;
      }
      if (width > 620 && width < 660 && height > 460 && height < 500) {
        width = 640;
        height = 480;
      }
      break;
    case 2:
      width = 320;
      height = 240;
      break;
    case 3:
      width = 640;
      height = 480;
      break;
    default: break;
  }
}

}  // namespace authoring
