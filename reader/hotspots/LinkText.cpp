/*
 * Turns hotspot link text and file names into pages, addresses, sizes and messages, working only
 * on the arguments passed in. The static data are constants, so no call depends on an earlier one.
 * Link text is mostly read from its end: a fixed tail of four characters, a separator and a
 * three-character code, is cut off before the rest is interpreted. Text that lacks an expected
 * part gives an empty string, a zero or a default rather than an error.
 */
#include "LinkText.h"

#include <QUrl>

#include <algorithm>

#include "hotspots/HotSpotRecord.h"

namespace hotspots {

namespace {

// Text of n characters or fewer gives an empty string, so a link that is nothing but separator and
// code has an empty target.
QString chopped(const QString& text, int n) { return text.size() > n ? text.left(text.size() - n) : QString(); }

// Takes the largest value that still fits, over and over. The subtractive pairs have table entries
// of their own, which keeps the result in standard form: 94 takes 90 ("xc"), then 4 ("iv"), giving
// "xciv". The table must stay in descending order.
QString roman(int n) {
  static const int values[] = {100, 90, 50, 40, 10, 9, 5, 4, 1};
  static const char* const numerals[] = {"c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
  QString out;
  for (int i = 0; i < 9; ++i)
    while (n >= values[i]) {
      out += QLatin1String(numerals[i]);
      n -= values[i];
    }
  return out;
}

int leadingInt(const QString& text) { return Trunc(Val(text)); }

// With orientationPageStart 10, "2" gives 12, and "1" gives 11 and is then raised to 12.
int orientationPage(const QString& rest, int orientationPageStart) {
  int page = Trunc(Val(rest) + orientationPageStart);
  // Orientation page 1 is the same page as 2, as the page field has it.
  if (rest == QLatin1String("1")) ++page;
  return page;
}

}  // namespace

QString TypeCode(const QString& link) { return link.size() < 3 ? link : link.right(3); }

QString LinkTarget(const QString& link) { return chopped(link, 4); }

bool IsTimerTag(const QString& link) { return link.right(4).toUpper() == QLatin1String(".TMR"); }

// Compares with generated numerals instead of parsing, so a non-standard form such as "iiii" gives
// 0. The match is case-sensitive; callers lower the case first.
int FrontMatterNumber(const QString& text) {
  for (int n = 1; n <= 100; ++n)
    if (text == roman(n)) return n;
  return 0;
}

// With fmPages 20, "iv.xyz" gives 4 and "12.xyz" gives 32. "o3.xyz" and "o-3.xyz" both give
// orientationPageStart + 3. A prefix other than "o" before the first dash is dropped.
int PageOfLink(const QString& link, int fmPages, int orientationPageStart) {
  const int dash = link.indexOf(QLatin1Char('-'));
  const QString prefix = dash < 0 ? QString() : link.left(dash);
  QString rest = chopped(dash < 0 ? link : link.mid(dash + 1), 4);

  // Numerals are tried first and returned without adding fmPages, since they already count from
  // the first page.
  if (const int n = FrontMatterNumber(rest.toLower().trimmed())) return n;
  if (rest.startsWith(QLatin1Char('o'), Qt::CaseInsensitive))
    return orientationPage(rest.mid(1), orientationPageStart);
  if (prefix.compare(QLatin1String("o"), Qt::CaseInsensitive) == 0) return orientationPage(rest, orientationPageStart);
  return Trunc(Val(rest) + fmPages);
}

// The colon is part of each scheme, so a book file named "http.htm" still counts as local.
bool IsWebAddress(const QString& target) {
  static const char* const schemes[] = {"http:", "https:", "file:", "ftp:", "mailto:"};
  return std::any_of(std::begin(schemes), std::end(schemes), [&](const char* scheme) {
    return target.startsWith(QLatin1String(scheme), Qt::CaseInsensitive);
  });
}

// Backslashes are turned first, so a doubled backslash or a mixed pair also shrinks to one slash.
QString LocalWebPath(const QString& target) {
  QString path = target;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  path.replace(QLatin1String("//"), QLatin1String("/"));
  return path;
}

// Only four characters are compared, so "http" also covers https and "mail" covers mailto.
QString WebLinkActivityName(const QString& target) {
  const QString head = target.left(4);
  for (const char* scheme : {"http", "file", "ftp:", "mail"})
    if (head.compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0) return target;
  QString name = target;
  name.replace(QLatin1Char('/'), QLatin1Char(':'));
  name.replace(QLatin1Char('\\'), QLatin1Char(':'));
  name.replace(QLatin1String("::"), QLatin1String(":"));
  return name;
}

QString ReferenceAddress(const QString& link, const QString& wrfUrl) {
  // The code goes before encoding: a separator that encodes to three characters would
  // otherwise leave part of itself behind.
  const QString term = QString::fromLatin1(QUrl::toPercentEncoding(chopped(link, 4)));
  static const QString marker = QStringLiteral("#LINK#");
  if (!wrfUrl.contains(marker, Qt::CaseInsensitive)) return wrfUrl + term;
  // QString::replace changes the string in place, so it works on a copy of the const address.
  QString address = wrfUrl;
  return address.replace(marker, term, Qt::CaseInsensitive);
}

// "bk^12.xyz" gives book "bk" and position "12". Without a "^" the whole link, code included,
// becomes the book and the position stays empty.
SecondBookLink ParseSecondBookLink(const QString& link) {
  const QStringList parts = link.split(QLatin1Char('^'));
  SecondBookLink out;
  out.book = parts.value(0);
  out.position = parts.value(1).section(QLatin1Char('.'), 0, 0);
  return out;
}

QuizLink ParseQuizLink(const QString& link) {
  static const QString prefix = QStringLiteral("CHAPQUIZ.EXE ");
  QuizLink out;
  out.fileName = link.left(prefix.size()).toUpper() == prefix ? link.mid(prefix.size()) : link;
  // Tested on the name after the program prefix is removed, so "CHAPQUIZ.EXE PRE-1" counts as a
  // pre-test.
  out.preTest = out.fileName.left(4).toUpper() == QLatin1String("PRE-");
  return out;
}

// The first match wins: a name holding both "_S.HTM" and "VLP_" is a quiz page, not a sized one.
LocalHtmlKind KindOfLocalHtml(const QString& fileName) {
  const QString name = fileName.toUpper();
  if (name.contains(QLatin1String("-STARTME.HTM"))) return LocalHtmlKind::StartPage;
  if (name.contains(QLatin1String("_S.HTM")) || name.contains(QLatin1String("_S-TST.HTM")))
    return LocalHtmlKind::QuizPage;
  if (name.contains(QLatin1String("VLP_"))) return LocalHtmlKind::SizedPage;
  return LocalHtmlKind::PlainPage;
}

// Twelve is the length of "-StartMe.htm", so "ch1-StartMe.htm" becomes "ch1.HTM". The name must
// end in exactly that suffix.
QString StartPageTarget(const QString& fileName) { return chopped(fileName, 12) + QStringLiteral(".HTM"); }

bool IsVideoSitePage(const QString& text) { return text.contains(QLatin1String("youtube.com"), Qt::CaseInsensitive); }

QSize NameSize(const QString& fileName) {
  const QString name = fileName.toUpper();
  const int at = name.indexOf(QLatin1String("VLP_"));
  if (at < 0) return QSize(0, 0);
  QString rest = name.mid(at + 4);
  const int underscore = rest.indexOf(QLatin1Char('_'));
  // Cuts off the rest of the name so that a later X cannot be taken for part of the size:
  // "VLP_640x480_BOX.htm" leaves "640X480_".
  if (underscore >= 0) rest = rest.left(underscore + 1);
  const int x = rest.indexOf(QLatin1Char('X'));
  if (x < 0) return QSize(0, 0);
  const int next = rest.indexOf(QLatin1Char('X'), x + 1);
  return QSize(leadingInt(rest.left(x)), leadingInt(next < 0 ? rest.mid(x + 1) : rest.mid(x + 1, next - x - 1)));
}

// The order decides: a size prefix beats the platform, and the platform beats the title. For a QJ2
// title, "A1.swf" gives 640 by 480 on "Mac" and 804 by 629 elsewhere.
QSize PlayerSizeFor(const QString& fileName, const QString& platformName, const QString& titleID) {
  const QString prefix = fileName.left(2).toUpper();
  if (prefix == QLatin1String("S_")) return QSize(320, 240);
  if (prefix == QLatin1String("M_")) return QSize(640, 480);
  if (prefix == QLatin1String("L_")) return QSize(800, 600);
  if (prefix == QLatin1String("X_")) return QSize(804, 629);
  if (platformName == QLatin1String("Mac")) return QSize(640, 480);
  const bool qj2 = titleID.left(3).toUpper() == QLatin1String("QJ2");
  const QString first = prefix.left(1);
  if (qj2 && first == QLatin1String("A")) return QSize(804, 629);
  if (qj2 && first == QLatin1String("L")) return QSize(800, 600);
  return QSize(640, 480);
}

// The dot stays because only the code is replaced; a name shorter than three characters gives ext
// alone.
QString WithCode(const QString& name, const QString& ext) {
  return (name.size() >= 3 ? name.left(name.size() - 3) : QString()) + ext;
}

QString FlashFileName(const QString& link) { return WithCode(link, QStringLiteral("swf")); }

// Names come grouped by marker, not in text order, and repeats are kept.
QStringList ActivityMediaNames(const QString& text, const std::function<bool()>& stop) {
  static const char* const markers[] = {".BMP|", ".WAV|", ".MID|", ".AVI|", ".FLC|"};
  QStringList names;
  for (const char* marker : markers) {
    qsizetype start = 0;
    for (;;) {
      const qsizetype p = text.indexOf(QLatin1String(marker), start, Qt::CaseInsensitive);
      if (p < 0) break;
      // Up to eight characters before the dot, the dot and the code; a marker near the
      // text's start takes what stands before it.
      const qsizetype from = std::max<qsizetype>(0, p - 8);
      QString name = text.mid(from, p - from + 4);
      // The eight-character window can reach into the field before: "X|PIC.BMP|" first yields
      // "X|PIC.BMP", and cutting after the last bar leaves "PIC.BMP".
      const qsizetype bar = name.lastIndexOf(QLatin1Char('|'));
      if (bar >= 0) name = name.mid(bar + 1);
      if (name.right(3).compare(QLatin1String("BMP"), Qt::CaseInsensitive) == 0)
        name = WithCode(name, QStringLiteral("PNG"));
      if (name.right(3).compare(QLatin1String("FLC"), Qt::CaseInsensitive) == 0)
        name = WithCode(name, QStringLiteral("ZRA"));
      names << name;
      start = p + 1;
      // Asked after each name is added, so the list returned on a stop includes the name just
      // found.
      if (stop && stop()) return names;
      if (start + 1 >= text.size()) break;
    }
  }
  return names;
}

// Field 0 is skipped, and QStringList::value gives an empty string for a missing field, so a short
// line is never indexed out of range.
BoxRecord ParseBoxRecord(const QString& line) {
  const QStringList f = line.split(QLatin1Char('|'));
  BoxRecord r;
  r.left = Val(f.value(1));
  r.top = Val(f.value(2));
  r.width = Val(f.value(3));
  r.height = Val(f.value(4));
  r.media = f.value(5);
  return r;
}

// Height goes before width. The file name is filled in last, so a "%1" inside it is not taken for
// a placeholder.
QString LaunchMessage(int x, int y, int height, int width, const QString& animationFile) {
  return QStringLiteral("ZRVIPS|%1|%2|%3|%4|%5|").arg(x).arg(y).arg(height).arg(width).arg(animationFile);
}

QByteArray IframeWrapperPage(int width, int height, const QString& titleID, const QString& framedFilePath) {
  const auto escaped = [](const QString& text) {
    QString out;
    // HTML escaping comes first, otherwise it would escape the "&" of the references made here.
    // Going through UCS-4 turns a surrogate pair into one reference: U+1F600 becomes "&#128512;".
    for (const char32_t c : text.toHtmlEscaped().toUcs4()) {
      if (c > 0xFF)
        out += QStringLiteral("&#%1;").arg(quint32(c));
      else
        out += QChar(char16_t(c));
    }
    return out;
  };
  const QString src = QUrl::fromLocalFile(framedFilePath).toString(QUrl::FullyEncoded);
  // The window is asked to be 20 wider and 100 higher than the frame, so 640 by 480 calls
  // resizeTo(660, 580).
  const QString page =
      QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><script>window.resizeTo(") +
      QString::number(width + 20) + QStringLiteral(", ") + QString::number(height + 100) +
      QStringLiteral(");</script><head> <meta content=\"text/html; charset=ISO-8859-1\"http-equiv=\"content-type\"><title>") +
      escaped(titleID) +
      QStringLiteral("</title></head><body><iframe title=\"\" class=\"youtube-player\" type=\"text/html\" width=\"") +
      QString::number(width) + QStringLiteral("\" height=\"") + QString::number(height) + QStringLiteral("\" src=\"") +
      escaped(src) + QStringLiteral("\" frameborder=\"0\" allowFullScreen></iframe></body></html>\n");
  // toLatin1 cannot represent characters above 0xFF; escaped() has already replaced those in the
  // title and the address.
  return page.toLatin1();
}

}  // namespace hotspots
