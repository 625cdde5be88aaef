/*
 * Filters file names into the rows of a listing, decides where a chosen file goes, and builds the
 * page that wraps a pasted video frame. The listing functions keep the order of their source. For
 * a video, CheckedEmbed rebuilds the pasted frame from allowed parts, WrapperSize reads a window
 * size out of such text, VideoWrapperPage turns size and text into bytes, and NextWrapperName
 * finds a free file name. The functions return decisions and bytes, share no state and leave the
 * writing to their caller.
 */
#include "HotLinkListing.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <limits>

#include "hotspots/HotSpotRecord.h"
#include "platform/Volume.h"

namespace authoring {

namespace {

QString last(const QString& name, int n) { return name.right(n).toLower(); }

// Compares the last three characters in lower case and does not ask for a dot, so a tail in the
// list must be exactly three lower-case characters. "clip.MP4" matches "mp4"; a longer extension
// has to be given by its last three letters.
bool hasTail(const QString& name, std::initializer_list<const char*> tails) {
  const QString t = last(name, 3);
  for (const char* e : tails)
    if (t == QLatin1String(e)) return true;
  return false;
}

bool isStopFlash(const QString& name) { return name.compare(QLatin1String("zrv-stopflash.swf"), Qt::CaseInsensitive) == 0; }

}  // namespace

bool IsInterfacePicture(const QString& name) {
  static const char* const kNames[] = {
      "btnannotations.png", "btnpipit.png",       "btnfinal.png",    "btnglossary.png",   "btngoback.png",
      "btngotopage.png",    "btngotonextpage.png", "btnmidterm.png", "btnnext.png",       "btnnotes.pnt",
      "btnprev.png",        "btnProcess.png",     "btnProcess2.png", "btnqback.png",      "bptnqcheck.png",
      "btnqClose.png",      "btnqqnext.png",      "btnqstudy.png",   "btnquiz.png",       "btnspeak.png",
      "btntest.png",        "buttonbar.png",      "mplayBackground.png", "mplayPause.png", "mplayStart.png",
      "btngotopagetext.png", "btnnotes.png",      "btnqcheck.png",   "btnqnext.png",      "cover.png",
      "text2speech.png",    "btnPauseSound.png",  "btnStartSound.png", "btnZoom.png"};
  for (const char* n : kNames)
    if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// A kind without a case of its own yields no rows. A break inside the switch leaves only the
// switch, so the loop goes on with the next name.
QStringList ListingRows(int kind, const QStringList& names, bool customPlayer) {
  QStringList rows;
  for (const QString& name : names) {
    if (name.startsWith(QLatin1String("._"))) continue;
    switch (kind) {
      case 4:
        if (isStopFlash(name)) break;
        // An mp3 is listed with an "a" added: "song.mp3" becomes the row "song.mp3a". Whoever uses
        // a row of this kind as a file name has to allow for that.
        if (hasTail(name, {"wmv", "mov", "m4v", "swf", "mp4", "mp3"}))
          rows << (last(name, 3) == QLatin1String("mp3") ? name + QLatin1Char('a') : name);
        else if (customPlayer && hasTail(name, {"kts"}))
          rows << name;
        break;
      case 5:
        if (hasTail(name, {"ipv", "ips", "ipw"})) rows << name;
        break;
      case 6:
        if (!isStopFlash(name) && hasTail(name, {"swf"})) rows << name;
        break;
      case 8:
        if (hasTail(name, {"kts"})) rows << name;
        break;
      case 9:
        if (hasTail(name, {"ips"})) rows << name;
        break;
      case 10:
        if (hasTail(name, {"lab"})) rows << name;
        break;
      case 11:
      case 25:
        if (hasTail(name, {"qiz", "qz2"})) rows << name;
        break;
      case 21:
        // "idi" is there for the ending ".midi", of which hasTail sees only the last three
        // letters.
        if (hasTail(name, {"wav", "mp3", "wma", "mid", "idi"})) rows << name;
        break;
      case 23:
        if (!isStopFlash(name) && hasTail(name, {"wmv", "mov", "m4v", "swf", "mp4", "ipw"})) rows << name;
        break;
      case 24:
        if (hasTail(name, {"htm"})) rows << name;
        break;
      case 31:
        // "jpeg" needs its own test of four characters, since hasTail compares three.
        if ((hasTail(name, {"png", "gif", "jpg"}) || last(name, 4) == QLatin1String("jpeg")) &&
            !IsInterfacePicture(name))
          rows << name;
        break;
      default:
        break;
    }
  }
  return rows;
}

QStringList SecondaryBookRows(const platform::FolderItem& programFolder) {
  QStringList rows;
  if (programFolder.IsNull() || !programFolder.IsFolder()) return rows;
  for (const platform::FolderItem& folder : programFolder.Items()) {
    if (!folder.IsFolder()) continue;
    for (const platform::FolderItem& item : folder.Items()) {
      // Four characters are enough for the three endings: ".vlf" includes its dot, while in "vlf2"
      // and "vlf3" the dot falls outside.
      const QString tail = last(item.Name(), 4);
      if (tail == QLatin1String(".vlf") || tail == QLatin1String("vlf2") || tail == QLatin1String("vlf3"))
        rows << folder.Name();
    }
  }
  return rows;
}

// An entry of 0 or less counts as a chapter without a first page. With entries 0, 1, 20 and 4
// front-matter pages, chapter 2 begins on page 24: on page 24 the result is still 1, on page 25 it
// is 2.
int ChapterBeforePage(const QVector<int>& chapterList, int fmPages, int curPage) {
  int chapter = 0;
  // Entry 0 stands for no chapter: chapters count from 1.
  for (int i = 1; i < chapterList.size(); ++i)
    if (chapterList[i] > 0 && chapterList[i] + fmPages < curPage) chapter = i;
  return chapter;
}

QString ChapterKeyTermsFileName(int chapter) {
  return (chapter < 10 ? QStringLiteral("ch0") : QStringLiteral("ch")) + QString::number(chapter) +
         QStringLiteral("terms.dat");
}

QStringList ArchiveRootNames(const platform::FolderItem& archive) {
  QStringList names;
  if (archive.IsNull() || !archive.Exists()) return names;
  platform::Volume volume;
  if (!volume.Open(archive.Path())) return names;
  for (const QString& name : volume.Names()) {
    // The part before the first "/" is the top name, so "sub/a.mov" and "sub/b.mov" both give
    // "sub", which is kept once.
    const QString top = name.section(QLatin1Char('/'), 0, 0);
    if (!top.isEmpty() && !names.contains(top)) names << top;
  }
  return names;
}

// Tries the outcomes in a fixed order: the archive, then a page linked where it lies, then a copy.
// If none applies, just the bare name is returned with its flags unset, and the caller has nothing
// to move.
Placement PlaceChosenFile(Chooser chooser, int linkType, const QString& chosen, const QString& bookFolder,
                          bool archiveExists) {
  static const char* const kArchive[] = {".avi", ".wmv", ".mov", ".m4v", ".mp4", ".wav",
                                         ".wma", ".mp3", ".mid", "midi", ".swf"};
  Placement out;
  const QFileInfo info(chosen);
  const QString name = info.fileName();
  const QString tail = last(name, 4);
  out.linkText = name;
  // A file the reader copies for the student must lie loose in the book folder, so the
  // copy kind never goes into the archive.
  if (archiveExists && linkType != 28) {
    for (const char* e : kArchive)
      if (tail == QLatin1String(e)) {
        out.toArchive = true;
        return out;
      }
  }
  // The kind whose pages this chooser may link in place. An HTML file chosen under another kind
  // keeps its bare name and is copied only when it came from BrowseMedia.
  const int ownKind = chooser == Chooser::LocalIpw ? 7 : 3;
  const bool html = tail == QLatin1String(".htm") || tail == QLatin1String("html");
  const bool htmlRule = linkType == ownKind && html;
  if (htmlRule) {
    // Both paths are made absolute and cleaned, because they are compared as text.
    const QString project = QDir::cleanPath(QFileInfo(bookFolder).absoluteFilePath());
    QString dir = QDir::cleanPath(info.absolutePath());
    QStringList below;  // folder names between the book folder and the file
    // Climbs from the file's folder for at most three comparisons. For the book folder "/b" and
    // the file "/b/x/y/p.htm", below gathers "y", then "x" in front of it, and the third
    // comparison matches, giving "x\y\p.htm". A page deeper than that stays unresolved and is
    // copied.
    for (int level = 0; level < 3; ++level) {
      if (dir.compare(project, Qt::CaseInsensitive) == 0) {
        out.resolved = true;
        out.linkText = below.isEmpty() ? name : below.join(QLatin1Char('\\')) + QLatin1Char('\\') + name;
      }
      // Above the top of its volume a page has no such folder, which matches nothing.
      if (dir == QLatin1String("/") || dir.isEmpty()) break;
      const qsizetype cut = dir.lastIndexOf(QLatin1Char('/'));
      below.prepend(dir.mid(cut + 1));
      dir = cut <= 0 ? QStringLiteral("/") : dir.left(cut);
    }
  }
  if (!out.resolved) out.copy = chooser == Chooser::BrowseMedia || htmlRule;
  return out;
}

bool UnusableFileName(const QString& name) {
  return name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('|')) || name.contains(QLatin1Char('\r')) ||
         name.contains(QLatin1Char('\n'));
}

// The value lies between the first pair of double quotes after the key. For width="560" the text
// splits into idth=, 560 and the rest, so the result is 560 + 20 = 580; a height of 315 gives 535.
EmbedSize WrapperSize(const QString& embed) {
  auto sizeAfter = [&](const QString& key, int minFields, int extra) {
    const qsizetype p = embed.indexOf(key, 0, Qt::CaseInsensitive);
    if (p < 0) return 0;
    const QStringList fields = embed.mid(p + 1).split(QLatin1Char('"'));
    // The height asks for five parts, which means a second quoted value has to follow it. With too
    // few parts, or without the key, the size is a plain 0 and the extra is not added.
    if (fields.size() < minFields) return 0;
    // A huge size in the pasted code must not wrap around into a negative one.
    return int(std::min<qint64>(qint64(hotspots::Trunc(hotspots::Val(fields[1]))) + extra,
                                std::numeric_limits<int>::max()));
  };
  return {sizeAfter(QStringLiteral("width="), 3, 20), sizeAfter(QStringLiteral("height="), 5, 220)};
}

// Builds a new frame instead of passing the clip on: attributes outside the allowed list are
// dropped silently, and a src that fails a test, or no src, makes the whole result empty.
QString CheckedEmbed(const QString& clip, const QString& host) {
  static const QRegularExpression frame(QStringLiteral("^\\s*<iframe\\b([^<>]*)>\\s*</iframe>\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
  // A value may be double-quoted, single-quoted or bare, and one match fills at most one of the
  // captures 2 to 4. Joining the three therefore gives the value whichever form was used, or an
  // empty text for a name alone.
  static const QRegularExpression attr(
      QStringLiteral("([A-Za-z-]+)(?:\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'=<>`]+)))?"));
  static const QRegularExpression videoPath(QStringLiteral("^/embed/[A-Za-z0-9_-]+$"));
  static const QStringList allowed = {"width", "height", "src", "title", "frameborder", "allow", "allowfullscreen",
                                      "referrerpolicy"};
  const QRegularExpressionMatch m = frame.match(clip);
  if (!m.hasMatch() || host.isEmpty()) return QString();
  QString out = QStringLiteral("<iframe");
  bool srcOk = false;
  auto it = attr.globalMatch(m.captured(1));
  while (it.hasNext()) {
    const QRegularExpressionMatch a = it.next();
    const QString key = a.captured(1).toLower();
    QString value = a.captured(2) + a.captured(3) + a.captured(4);
    if (!allowed.contains(key)) continue;
    if (key == QLatin1String("src")) {
      // Other addresses without a scheme get none here and then fail the scheme test.
      if (value.startsWith(QLatin1String("//www."), Qt::CaseInsensitive)) value = QStringLiteral("http:") + value;
      const QUrl url(value, QUrl::StrictMode);
      const QString h = url.host().toLower();
      const bool hostOk = h == host.toLower() || h == QStringLiteral("www.") + host.toLower();
      const bool schemeOk = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
      if (!url.isValid() || !hostOk || !schemeOk || !videoPath.match(url.path()).hasMatch()) return QString();
      srcOk = true;
    }
    out += QLatin1Char(' ') + key;
    // A bare allowfullscreen stays a bare word; other names without a value get an empty one.
    // Escaping matters because a single-quoted value may hold a double quote, which would end the
    // rewritten attribute early.
    if (a.capturedLength(2) + a.capturedLength(3) + a.capturedLength(4) > 0 || key != QLatin1String("allowfullscreen"))
      out += QStringLiteral("=\"") + value.toHtmlEscaped() + QLatin1Char('"');
  }
  if (!srcOk) return QString();
  return out + QStringLiteral("></iframe>");
}

QByteArray VideoWrapperPage(int width, int height, const QString& embed) {
  const QString text = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><script>"
                                      "window.resizeTo(") +
                       QString::number(width) + QStringLiteral(", ") + QString::number(height) +
                       QStringLiteral(");</script><head> <meta content=\"text/html; charset=ISO-8859-1\"http-equiv="
                                      "\"content-type\"><title>YouTube</title></head><body>") +
                       embed + QStringLiteral("</body></html>");
  // Windows-1252: Latin-1 but for the printable characters it puts at 0x80 to 0x9F.
  static const char16_t k80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  QByteArray bytes;
  bytes.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // These codes are the same in Unicode and Windows-1252, so the character's number is its byte.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      bytes.append(char(u));
      continue;
    }
    char b = '?';
    for (int i = 0; i < 32; ++i)
      if (k80[i] && k80[i] == u) b = char(0x80 + i);
    bytes.append(b);
  }
  return bytes;
}

// Gaps are used again: with yt1.htm and yt3.htm present the answer is "yt2.htm". The name is only
// looked up, not reserved, so a page has to be written before the next name is asked for.
QString NextWrapperName(const platform::FolderItem& bookFolder) {
  for (int n = 1;; ++n) {
    const QString name = QStringLiteral("yt") + QString::number(n) + QStringLiteral(".htm");
    if (!bookFolder.Child(name).Exists()) return name;
  }
}

}  // namespace authoring
