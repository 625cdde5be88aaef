#pragma once
// The link text of a hotspot and the small formats its launches read or write: type code
// and target, page links, web and reference addresses, second-book and quiz links, sizes
// carried in file names, the media names inside an activity file, the rectangle records of
// in-place link files, the in-place launch message and the iframe wrapper page. Plain
// code: no widgets, no files.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace hotspots {

// The last three characters (the whole text when it is shorter), as stored.
QString TypeCode(const QString& link);
// Everything before the separator and the type code: all but the last four characters.
QString LinkTarget(const QString& link);
// An automatic page-advance tag (".tmr" in any case) rather than a link.
bool IsTimerTag(const QString& link);

// The value of a lower-case roman numeral from "i" to "c" (1 to 100), 0 for anything else.
int FrontMatterNumber(const QString& text);
// The page a page link leads to, before it is held within the book: a front-matter
// numeral counts from the book's first page, "o" and a number (or the prefix "o-") an
// orientation page, any other number a page after the front matter.
int PageOfLink(const QString& link, int fmPages, int orientationPageStart);

// Whether a web link's target is an address for the system (http, https, file, ftp or
// mailto scheme, any case) rather than a file of the book.
bool IsWebAddress(const QString& target);
// A local web target as a path below the book folder: "\" read as "/", "//" as "/".
QString LocalWebPath(const QString& target);
// The activity name a web link reports: an address (http, file, ftp:, mail, any case)
// as it stands; a local target with every "/" and "\" turned into ":", then "::" into ":".
QString WebLinkActivityName(const QString& target);
// The address a reference link opens: the term (the link text without its separator and
// code) percent-encoded from UTF-8, put in place of every "#LINK#" (any case) of the
// configured address, or appended to it when it has none.
QString ReferenceAddress(const QString& link, const QString& wrfUrl);

// A second-book link: folder name, "^", position word, "." and the code.
struct SecondBookLink {
  QString book;
  QString position;
};
SecondBookLink ParseSecondBookLink(const QString& link);

// A quiz or test link: the bank's file name (without a "CHAPQUIZ.EXE " prefix) and
// whether it is a pre-test bank ("PRE-" in front, any case).
struct QuizLink {
  QString fileName;
  bool preTest = false;
};
QuizLink ParseQuizLink(const QString& link);

// What a local HTML file's name makes of it.
enum class LocalHtmlKind { StartPage, QuizPage, SizedPage, PlainPage };
LocalHtmlKind KindOfLocalHtml(const QString& fileName);
// The page a quiz or test start page stands for: its name without "-StartMe.htm", then
// ".HTM".
QString StartPageTarget(const QString& fileName);
// A page that holds a video-site player.
bool IsVideoSitePage(const QString& text);

// The viewer size carried in a name after "VLP_" ("VLP_640x480"); 0 by 0 when it has none.
QSize NameSize(const QString& fileName);
// The activity player's viewer size by the first characters of the Flash file's name.
QSize PlayerSizeFor(const QString& fileName, const QString& platformName, const QString& titleID);
// The Flash file of an activity link: its last three characters replaced by "swf".
QString FlashFileName(const QString& link);
// The name with its last three characters replaced by ext.
QString WithCode(const QString& name, const QString& ext);

// The media files an activity file names: the names in front of ".BMP|" (fetched as
// ".PNG"), ".WAV|", ".MID|", ".AVI|" and ".FLC|" (fetched as ".ZRA"), marker by marker,
// each at most eight characters before its dot. A stop that turns true ends the scan.
QStringList ActivityMediaNames(const QString& text, const std::function<bool()>& stop = {});

// One record of an in-place link file: fields 2 to 6 ("|"-separated), the numbers as read.
struct BoxRecord {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  QString media;
};
BoxRecord ParseBoxRecord(const QString& line);

// The clipboard text that hands an in-place activity to an outside player.
QString LaunchMessage(int x, int y, int height, int width, const QString& animationFile);

// The one-line page that frames a local file at width by height (the line end included).
// Texts are escaped and attribute values quoted; characters beyond Latin-1 are written as
// character references, so the page stays in its declared character set.
QByteArray IframeWrapperPage(int width, int height, const QString& titleID, const QString& framedFilePath);

}  // namespace hotspots
