// The link-text formats: type codes, page links, web and reference addresses, names that
// carry sizes, the media names of an activity file, and the pages and messages written.

#include <gtest/gtest.h>

#include "hotspots/LinkText.h"

using namespace hotspots;

namespace {

// Runs the link-text functions on plain strings and checks the strings, numbers, sizes and records
// they return, with no reader window and no files written. Tables of cases go through one function
// in a loop, and the input is streamed into the failure text so that a failing row can be
// identified. The tests share no state and can run in any order. S turns a QString into a
// std::string, which compares directly with the literals and prints readably when a check fails.
std::string S(const QString& s) { return s.toStdString(); }

// The code is the last three characters, and the target ends before the one character in front of
// them, whatever it is: "term wrf" gives "wrf" and "term". A text shorter than a code is all code
// with an empty target. Case is kept.
TEST(LinkText, TypeCodeAndTarget) {
  struct Case {
    const char* link;
    const char* code;
    const char* target;
  } cases[] = {
      {"7.pag", "pag", "7"},  {"notes.xyz", "xyz", "notes"}, {"ab", "ab", ""},
      {"", "", ""},           {"term wrf", "wrf", "term"},   {"Lesson.IPS", "IPS", "Lesson"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S(TypeCode(c.link)), c.code) << c.link;
    EXPECT_EQ(S(LinkTarget(c.link)), c.target) << c.link;
  }
  EXPECT_TRUE(IsTimerTag(QStringLiteral("5-12.TmR")));
  EXPECT_FALSE(IsTimerTag(QStringLiteral("5-12.tmx")));
}

// Roman numerals name front matter pages directly, while plain numbers count after the front
// matter: 12 + 14 = 26. In "4-12" the part after the hyphen counts, and "12.5" loses its fraction.
// "o5" is 5 + 3 = 8, but "o1" gives 5, not 4. Text without a number counts as 0 and yields 14. No
// upper limit applies here, so "999" gives 1013.
TEST(LinkText, PageLinks) {
  // Front matter 14, orientation pages after page 3.
  struct Case {
    const char* link;
    int page;
  } cases[] = {
      {"xii.pag", 12}, {"XII.PAG", 12}, {"12.pag", 26},  {"4-12.pag", 26}, {"o5.pag", 8},    {"o-5.pag", 8},
      {"o1.pag", 5},   {"o2.pag", 5},   {"xlviii.pag", 48}, {"c.pag", 100}, {"12.5.pag", 26}, {"999.pag", 1013},
      {"abc.pag", 14}, {" iv .pag", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(PageOfLink(c.link, 14, 3), c.page) << c.link;
  // No front matter: a link without a number leads below the first page.
  EXPECT_EQ(PageOfLink(QStringLiteral("abc.pag"), 0, 3), 0);
  EXPECT_EQ(FrontMatterNumber(QStringLiteral("xcix")), 99);
  EXPECT_EQ(FrontMatterNumber(QStringLiteral("iiii")), 0);
  EXPECT_EQ(FrontMatterNumber(QStringLiteral("ci")), 0);
}

TEST(LinkText, WebTargetsAndReferenceAddresses) {
  for (const char* address : {"http://x.org/a", "HTTP://X.ORG", "https://x", "file:///tmp/a.htm", "ftp://f", "mailto:a@b"})
    EXPECT_TRUE(IsWebAddress(QString::fromLatin1(address))) << address;
  // Local files whose names merely begin like a scheme stay local.
  for (const char* local : {"files/a.htm", "file1.htm", "mailing.htm", "httpdocs/x.htm", "sub\\a.htm"})
    EXPECT_FALSE(IsWebAddress(QString::fromLatin1(local))) << local;
  EXPECT_EQ(S(LocalWebPath(QStringLiteral("sub\\a.htm"))), "sub/a.htm");
  EXPECT_EQ(S(LocalWebPath(QStringLiteral("a//b.htm"))), "a/b.htm");
  // The name a web link reports: folders joined by ":", addresses as they stand.
  struct Name {
    const char* target;
    const char* name;
  } names[] = {
      {"extras/rocks.htm", "extras:rocks.htm"},    {"a\\b.htm", "a:b.htm"},
      {"a//b\\c.htm", "a:b:c.htm"},              {"https://x.org/p", "https://x.org/p"},
      {"MAILTO:a@b", "MAILTO:a@b"},               {"rocks.htm", "rocks.htm"},
  };
  for (const Name& n : names) EXPECT_EQ(S(WebLinkActivityName(QString::fromLatin1(n.target))), n.name) << n.target;

  const QString wiki = QStringLiteral("https://en.example.org/wiki/");
  EXPECT_EQ(S(ReferenceAddress(QStringLiteral("cell wall.wrf"), wiki)), "https://en.example.org/wiki/cell%20wall");
  // A blank as the separator leaves nothing of itself behind.
  EXPECT_EQ(S(ReferenceAddress(QStringLiteral("osmosis wrf"), wiki)), "https://en.example.org/wiki/osmosis");
  EXPECT_EQ(S(ReferenceAddress(QStringLiteral("Zürich.wrf"), wiki)), "https://en.example.org/wiki/Z%C3%BCrich");
  // Markers in the address, in either case, are replaced by the target, which is otherwise
  // appended. The "&" must become %26, or it would begin a new query parameter.
  EXPECT_EQ(S(ReferenceAddress(QStringLiteral("a&b.wrf"), QStringLiteral("https://s/?q=#LINK#&t=#link#"))),
            "https://s/?q=a%26b&t=a%26b");
}

// The type code comes off only when a "^" parts book from position. Without one the whole text,
// ".vlp" included, is the book and the position is empty.
TEST(LinkText, SecondBookAndQuizLinks) {
  SecondBookLink b = ParseSecondBookLink(QStringLiteral("Volume2^RIGHT.vlp"));
  EXPECT_EQ(S(b.book), "Volume2");
  EXPECT_EQ(S(b.position), "RIGHT");
  b = ParseSecondBookLink(QStringLiteral("Volume2.vlp"));
  EXPECT_EQ(S(b.book), "Volume2.vlp");
  EXPECT_EQ(S(b.position), "");

  // The program name is stripped in either case, but only with the blank after it, so
  // "CHAPQUIZ.EXEunit1.qiz" stays whole.
  struct Case {
    const char* link;
    const char* file;
    bool preTest;
  } cases[] = {
      {"CHAPQUIZ.EXE PRE-u1.qiz", "PRE-u1.qiz", true},
      {"chapquiz.exe pre-u1.qz2", "pre-u1.qz2", true},
      {"unit1.TST", "unit1.TST", false},
      {"CHAPQUIZ.EXEunit1.qiz", "CHAPQUIZ.EXEunit1.qiz", false},
  };
  for (const Case& c : cases) {
    const QuizLink q = ParseQuizLink(QString::fromLatin1(c.link));
    EXPECT_EQ(S(q.fileName), c.file) << c.link;
    EXPECT_EQ(q.preTest, c.preTest) << c.link;
  }
}

TEST(LinkText, LocalHtmlKindsAndSizesInNames) {
  EXPECT_EQ(KindOfLocalHtml(QStringLiteral("Lab1-StartMe.htm")), LocalHtmlKind::StartPage);
  EXPECT_EQ(S(StartPageTarget(QStringLiteral("Lab1-StartMe.htm"))), "Lab1.HTM");
  // This name carries a size as well, but the quiz ending has to win over it.
  EXPECT_EQ(KindOfLocalHtml(QStringLiteral("VLP_640x480_S.htm")), LocalHtmlKind::QuizPage);
  EXPECT_EQ(KindOfLocalHtml(QStringLiteral("u2_s-tst.htm")), LocalHtmlKind::QuizPage);
  EXPECT_EQ(KindOfLocalHtml(QStringLiteral("vlp_640x480.htm")), LocalHtmlKind::SizedPage);
  EXPECT_EQ(KindOfLocalHtml(QStringLiteral("intro.htm")), LocalHtmlKind::PlainPage);
  EXPECT_TRUE(IsVideoSitePage(QStringLiteral("<iframe src=\"https://www.YouTube.COM/embed/x\">")));

  // A size counts only directly after "VLP_", so "VLP_intro_700x500.swf" has none. Without an "x"
  // both numbers are 0, whereas "VLP_0x480" keeps its 480. The zeros are explicit results: a
  // default QSize is -1 by -1.
  struct Case {
    const char* name;
    int width;
    int height;
  } cases[] = {
      {"VLP_640x480.htm", 640, 480},       {"Unit3_VLP_800X600_intro.htm", 800, 600},
      {"VLP_640.htm", 0, 0},               {"VLP_640.5x480.htm", 640, 480},
      {"VLP_0x480.htm", 0, 480},           {"VLP_.htm", 0, 0},
      {"VLP_700x500_intro.swf", 700, 500}, {"intro_VLP_700X500.swf", 700, 500},
      {"VLP_intro_700x500.swf", 0, 0},     {"plain.htm", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NameSize(QString::fromLatin1(c.name)), QSize(c.width, c.height)) << c.name;
}

// A size prefix wins over the book: "M_Lab.swf" stays 640 by 480 where "Lab1.swf" gets 800 by 600.
// The 700 by 500 in the "X_VLP" name is not used. "Aqua.swf" gets the large size on Linux if the
// title ID begins with "QJ2" in either case, so "qj20" qualifies and "XQJ2" does not.
TEST(LinkText, PlayerSizesByPrefixPlatformAndBook) {
  struct Case {
    const char* name;
    const char* platform;
    const char* titleID;
    int width;
    int height;
  } cases[] = {
      {"S_quiz.swf", "Mac", "BK", 320, 240},  {"s_quiz.SWF", "Linux", "BK", 320, 240},
      {"M_Lab.swf", "Linux", "QJ2", 640, 480}, {"L_x.swf", "Mac", "BK", 800, 600},
      {"X_VLP_700x500_a.swf", "Linux", "BK", 804, 629},
      {"Aqua.swf", "Mac", "QJ2", 640, 480},   {"Aqua.swf", "Linux", "QJ2", 804, 629},
      {"Aqua.swf", "Linux", "qj20", 804, 629}, {"Aqua.swf", "Linux", "XQJ2", 640, 480},
      {"Lab1.swf", "Linux", "QJ2", 800, 600}, {"Lab1.swf", "Linux", "BK", 640, 480},
      {"Tut.swf", "Linux", "QJ2", 640, 480},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlayerSizeFor(QString::fromLatin1(c.name), QString::fromLatin1(c.platform), QString::fromLatin1(c.titleID)),
              QSize(c.width, c.height))
        << c.name << " " << c.platform << " " << c.titleID;
  EXPECT_EQ(S(FlashFileName(QStringLiteral("intro.SWF"))), "intro.swf");
  EXPECT_EQ(S(FlashFileName(QStringLiteral("unit4.kts"))), "unit4.swf");
}

// Names come out by kind, not by position: b.PNG precedes a.WAV although the sound stands first in
// the text. BMP becomes PNG and FLC becomes ZRA. A name holds at most twelve characters counted
// back from its end, which cuts "SoundTrack1.WAV" to "ndTrack1.WAV". Repeated names are kept.
TEST(LinkText, MediaNamesOfAnActivityFile) {
  struct Case {
    const char* text;
    QStringList names;
  } cases[] = {
      {"activity x|pic1.BMP|loop.wav|anim01.FLC|", {"pic1.PNG", "loop.wav", "anim01.ZRA"}},
      {"intro text|a.WAV|b.BMP|", {"b.PNG", "a.WAV"}},
      {"|SoundTrack1.WAV|", {"ndTrack1.WAV"}},
      {"a.WAV|", {"a.WAV"}},
      {"x|pic.bmp|", {"pic.PNG"}},
      {"xx|open a.wav|", {"open a.wav"}},
      {"|a.WAV|a.WAV|", {"a.WAV", "a.WAV"}},
      {"no media here", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ActivityMediaNames(QString::fromLatin1(c.text)), c.names) << c.text;

  // A stop ends the scan after the name it has just taken.
  int asked = 0;
  EXPECT_EQ(ActivityMediaNames(QStringLiteral("|a.BMP|b.BMP|c.WAV|"), [&] { return ++asked >= 1; }),
            QStringList{QStringLiteral("a.PNG")});
}

TEST(LinkText, BoxRecordsAndLaunchMessage) {
  BoxRecord r = ParseBoxRecord(QStringLiteral("IPS|100|50.7|320|240|lesson3.kts|"));
  EXPECT_EQ(r.left, 100);
  EXPECT_DOUBLE_EQ(r.top, 50.7);
  EXPECT_EQ(r.width, 320);
  EXPECT_EQ(r.height, 240);
  EXPECT_EQ(S(r.media), "lesson3.kts");
  r = ParseBoxRecord(QStringLiteral("IPS|x"));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(S(r.media), "");
  // The third and fourth numbers are height and width, the reverse of their order in a box record.
  EXPECT_EQ(S(LaunchMessage(140, -3, 251, 316, QStringLiteral("lesson3.kts"))), "ZRVIPS|140|-3|251|316|lesson3.kts|");
}

TEST(LinkText, IframeWrapperPageEscapesWhatItFrames) {
  // The window is the frame plus 20 across and 100 down, here 720 by 600. The Greek letter must be
  // written as &#916; because the page declares ISO-8859-1, which lacks it, and the blank in the
  // path becomes %20.
  const QByteArray page = IframeWrapperPage(700, 500, QStringLiteral("Bio <1> & \u0394"), QStringLiteral("/tmp/a b/x.swf"));
  EXPECT_EQ(page,
            QByteArray("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><script>window."
                       "resizeTo(720, 600);</script><head> <meta content=\"text/html; charset=ISO-8859-1\"http-equiv="
                       "\"content-type\"><title>Bio &lt;1&gt; &amp; &#916;</title></head><body><iframe title=\"\" "
                       "class=\"youtube-player\" type=\"text/html\" width=\"700\" height=\"500\" "
                       "src=\"file:///tmp/a%20b/x.swf\" frameborder=\"0\" allowFullScreen></iframe></body></html>\n"));
}

}  // namespace
