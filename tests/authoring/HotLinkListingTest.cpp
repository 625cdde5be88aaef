// What the hot-link editor offers and where a browsed file goes, as plain code: each
// listing kind's rows from one folder, the secondary books, the chapter key-terms file,
// the placing of chosen files, and the video-site wrapper page with its checked embed.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>

#include <gtest/gtest.h>

#include "authoring/HotLinkListing.h"

using namespace authoring;

namespace {

// Keeps order and repeats, so comparing a result with such a list also checks the row order and
// how often a name occurs.
QStringList L(std::initializer_list<const char*> names) {
  QStringList l;
  for (const char* n : names) l << QString::fromUtf8(n);
  return l;
}

// Makes the parent folders first, because QFile::open creates a file but not its folders. The
// ASSERT leaves only this helper: if the file can't be opened, the failure is recorded and the
// calling test runs on.
void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

TEST(HotLinkListing, EachListingKindTakesItsNamesInFolderOrder) {
  // Shared by the first two cases, so that they differ only in the player flag. With the flag on,
  // "anim.kts" joins the rows at its own place in the folder order, between the sound files and
  // the clips, and not at the end.
  const QStringList media = L({"Intro.WMV", "._Intro.wmv", "song.mp3", "Theme.MP3", "zrv-stopflash.swf", "anim.kts",
                               "notes.txt", "clip.mp4", "Clip.mp4"});
  struct Case {
    int kind;
    QStringList names;
    bool player;
    QStringList rows;
  };
  // The endings are matched without regard to case and without needing a dot: "swf", "tips", "LAB"
  // and "xwav" get in, while "sw" and "ab" are too short. Names starting with "._" drop out. Kind
  // 4 lists "song.mp3" as "song.mp3a", but kind 21 leaves it as it is. In kind 31 "btn" counts
  // only at the start of a name, so "btnnotes.png" goes and "mybtnquiz.png" stays.
  const Case cases[] = {
      {4, media, false, L({"Intro.WMV", "song.mp3a", "Theme.MP3a", "clip.mp4", "Clip.mp4"})},
      {4, media, true, L({"Intro.WMV", "song.mp3a", "Theme.MP3a", "anim.kts", "clip.mp4", "Clip.mp4"})},
      {4, L({"swf", "sw"}), false, L({"swf"})},
      {5, L({"p3.ipw", "Intro.IPV", "anim.ips", "._anim.ips", "movie.wmv"}), false, L({"p3.ipw", "Intro.IPV", "anim.ips"})},
      {6, L({"intro.swf", "zrv-stopflash.swf", "._intro.swf"}), false, L({"intro.swf"})},
      {8, L({"a.KTS", "._b.kts", "notes.txt", "c.kts", "d.kts"}), false, L({"a.KTS", "c.kts", "d.kts"})},
      {9, L({"tips", "a.ips", "b.kts"}), false, L({"tips", "a.ips"})},
      {10, L({"LAB", "ab", "x.lab"}), false, L({"LAB", "x.lab"})},
      {11, L({"a.qiz", "b.QZ2", "c.tst"}), false, L({"a.qiz", "b.QZ2"})},
      {21, L({"Theme.WAV", "._Theme.wav", "song.mp3", "voice.WMA", "tune.mid", "tune.MIDI", "clip.mp4", "notes.txt", "xwav"}),
       false, L({"Theme.WAV", "song.mp3", "voice.WMA", "tune.mid", "tune.MIDI", "xwav"})},
      {23, L({"Intro.MOV", "clip.mp4", "._clip.mp4", "intro.swf", "zrv-stopflash.swf", "page3.ipw", "anim.ips",
              "trigger.ipv", "song.mp3", "movie.avi", "myswf"}),
       false, L({"Intro.MOV", "clip.mp4", "intro.swf", "page3.ipw", "myswf"})},
      {24, L({"yt12.htm", "._yt12.htm", "Intro.HTM", "index.html", "notes.txt"}), false, L({"yt12.htm", "Intro.HTM"})},
      {25, L({"chap1.qiz", "chap2.QZ2", "._chap1.qiz", "final.tst", "midterm.qiz"}), false,
       L({"chap1.qiz", "chap2.QZ2", "midterm.qiz"})},
      {31, L({"map.png", "Photo.JPG", "._map.png", "cover.png", "Cover.PNG", "BTNQUIZ.PNG", "anim.gif", "scan.jpeg",
              "notes.txt", "btnnotes.png", "mybtnquiz.png"}),
       false, L({"map.png", "Photo.JPG", "anim.gif", "scan.jpeg", "mybtnquiz.png"})},
  };
  for (const Case& c : cases) EXPECT_EQ(ListingRows(c.kind, c.names, c.player), c.rows) << "kind " << c.kind;
}

// A folder gives one row for each match, so Bio, with Bio.vlf and Bio.vlf2, appears twice. Art
// (.vl4) and Media hold no match, Top.vlf lies loose beside the folders, and Deep's file is one
// level too far down.
TEST(HotLinkListing, SecondaryBooksAreTheFoldersHoldingABookFileOncePerFile) {
  QTemporaryDir dir;
  const QString p = dir.path();
  Touch(p + "/notes.txt");
  Touch(p + "/Bio/Bio.vlf");
  Touch(p + "/Bio/Bio.vlf2");
  Touch(p + "/Chem/Chem.VLF");
  Touch(p + "/Art/Art.vl4");
  Touch(p + "/Media/a.png");
  Touch(p + "/Top.vlf");
  Touch(p + "/Deep/inner/Deep.vlf");
  EXPECT_EQ(SecondaryBookRows(platform::FolderItem(p)), L({"Bio", "Bio", "Chem"}));
  // A folder that does not exist gives an empty list, the same as one without books.
  EXPECT_TRUE(SecondaryBookRows(platform::FolderItem(p + "/missing")).isEmpty());
}

TEST(HotLinkListing, TheChapterBeforeThePageNamesItsKeyTermsFile) {
  // The position in the list is the chapter number. With 4 as the second argument, a chapter
  // counts once the page less 4 is past its start: 14 - 4 = 10 is not past 10, so page 14 still
  // gives chapter 0, while 15 - 4 = 11 gives chapter 1.
  const QVector<int> chapters = {0, 10, 30, 50};
  struct Case {
    int page, chapter;
    const char* file;
  } cases[] = {{14, 0, "ch00terms.dat"}, {15, 1, "ch01terms.dat"}, {34, 1, "ch01terms.dat"}, {35, 2, "ch02terms.dat"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ChapterBeforePage(chapters, 4, c.page), c.chapter) << c.page;
    EXPECT_EQ(ChapterKeyTermsFileName(c.chapter), c.file);
  }
  // The number is padded to two digits: 1 becomes "01" above, and 12 stays as it is.
  EXPECT_EQ(ChapterKeyTermsFileName(12), "ch12terms.dat");
  EXPECT_EQ(ChapterBeforePage({0, -3, 20}, 0, 25), 2);  // a chapter of 0 or less is none
}

// A placement is a link text with at most one of two flags set: copy into the book folder, or put
// into the archive. With neither set, the file stays where it is and only the link is made.
TEST(HotLinkListing, AChosenFileIsLinkedWhereItLiesBelowTheBookOrCopiedIntoIt) {
  const QString book = "/data/Projects/Book";
  struct Case {
    Chooser chooser;
    int kind;
    const char* path;
    bool archive;
    const char* link;
    bool copy, toArchive;
  };
  // A file up to two folders below the book is linked by its relative path with backslashes, so
  // a/b/index.htm gives "a\b\index.htm"; at three folders it is copied and linked by its bare
  // name. The book path is compared without regard to case. The chooser and the kind decide too:
  // the same a/index.htm under LocalHtml gets its path for kind 3 but only its name for kind 4.
  const Case cases[] = {
      {Chooser::LocalHtml, 3, "/data/Projects/Book/index.htm", false, "index.htm", false, false},
      {Chooser::LocalHtml, 3, "/data/Projects/Book/a/index.htm", false, "a\\index.htm", false, false},
      {Chooser::LocalHtml, 3, "/data/Projects/Book/a/b/index.htm", false, "a\\b\\index.htm", false, false},
      {Chooser::LocalHtml, 3, "/data/Projects/Book/a/b/c/index.htm", false, "index.htm", true, false},
      {Chooser::LocalHtml, 3, "/home/me/index.htm", false, "index.htm", true, false},
      {Chooser::LocalHtml, 3, "/DATA/projects/BOOK/PAGE.HTML", false, "PAGE.HTML", false, false},
      {Chooser::LocalHtml, 3, "/index.htm", false, "index.htm", true, false},
      {Chooser::LocalHtml, 4, "/data/Projects/Book/a/index.htm", false, "index.htm", false, false},
      {Chooser::LocalIpw, 7, "/data/Projects/Book/a/p.shtml", false, "a\\p.shtml", false, false},
      {Chooser::LocalIpw, 3, "/data/Projects/Book/a/p.htm", false, "p.htm", false, false},
      {Chooser::LocalHtml, 3, "/home/me/page.htmlx", false, "page.htmlx", false, false},
      {Chooser::BrowseMedia, 4, "/home/me/Clip.mov", false, "Clip.mov", true, false},
      {Chooser::LocalHtml, 3, "/home/me/Clip.mov", false, "Clip.mov", false, false},
      {Chooser::BrowseMedia, 4, "/home/me/Clip.MOV", true, "Clip.MOV", false, true},
      {Chooser::LocalIpw, 7, "/home/me/Clip.MOV", true, "Clip.MOV", false, true},
      {Chooser::BrowseMedia, 21, "/home/me/song.midi", true, "song.midi", false, true},
      // A copied file must lie loose in the book folder for the reader to copy it.
      {Chooser::BrowseMedia, 28, "/home/me/Clip.MOV", true, "Clip.MOV", true, false},
      {Chooser::BrowseMedia, 3, "/home/me/logo.png", true, "logo.png", true, false},
      {Chooser::BrowseMedia, 3, "/data/Projects/Book/a/index.htm", false, "a\\index.htm", false, false},
  };
  for (const Case& c : cases) {
    const Placement p = PlaceChosenFile(c.chooser, c.kind, c.path, book, c.archive);
    EXPECT_EQ(p.linkText, c.link) << c.path;
    EXPECT_EQ(p.copy, c.copy) << c.path;
    EXPECT_EQ(p.toArchive, c.toArchive) << c.path;
  }
  // A backslash separates folders in a link text and a bar separates the fields of a stored row,
  // so neither can be part of a file name. A space is allowed.
  EXPECT_TRUE(UnusableFileName("a\\b.htm"));
  EXPECT_TRUE(UnusableFileName("a|b.png"));
  EXPECT_FALSE(UnusableFileName("a b.png"));
}

TEST(HotLinkListing, TheWrapperPageTakesOnlyOnePlayerOfTheVideoSite) {
  const QString host = "youtube.com";
  // The raw strings here need the ~ delimiter, because a sample such as alert(1)" contains the two
  // characters that would end a plain raw string.
  const QString good = R"~(<iframe width="560" height="315" src="//www.youtube.com/embed/AbC_12-x" frameborder="0" allowfullscreen></iframe>)~";
  // The window is larger than the player by 20 across and 220 down: 560 + 20 = 580 and 315 + 220 =
  // 535.
  EXPECT_EQ(WrapperSize(good).width, 580);
  EXPECT_EQ(WrapperSize(good).height, 535);
  const QString unquoted = R"~(<iframe width=560 height="315" src="https://www.youtube.com/embed/x"></iframe>)~";
  // Only quoted numbers are read, so the first one found is 315, and 315 + 20 = 335.
  EXPECT_EQ(WrapperSize(unquoted).width, 335);
  // Without any size the result is 0; the 20 is not added to nothing.
  EXPECT_EQ(WrapperSize("<iframe></iframe>").width, 0);
  // A size past the int range stays the largest one, never a negative size.
  const QString huge = R"~(<iframe width="99999999999" height="99999999999" src="//www.youtube.com/embed/x"></iframe>)~";
  // The limit has to hold after the margins are added as well, since the largest int plus 20 would
  // overflow.
  EXPECT_EQ(WrapperSize(huge).width, std::numeric_limits<int>::max());
  EXPECT_EQ(WrapperSize(huge).height, std::numeric_limits<int>::max());

  // An address starting with "//" takes the scheme of the page holding it, which for a page opened
  // from disk is not a web one, so "http:" is written in. An address with its own scheme keeps it,
  // as the next check shows.
  EXPECT_EQ(CheckedEmbed(good, host),
            R"~(<iframe width="560" height="315" src="http://www.youtube.com/embed/AbC_12-x" frameborder="0" allowfullscreen></iframe>)~");
  EXPECT_EQ(CheckedEmbed(unquoted, host), R"~(<iframe width="560" height="315" src="https://www.youtube.com/embed/x"></iframe>)~");
  // The tag is built anew from the attributes that are accepted, so onload disappears while the
  // embed itself is still taken.
  EXPECT_EQ(CheckedEmbed(R"~(<iframe src="https://youtube.com/embed/x" onload="alert(1)"></iframe>)~", host),
            R"~(<iframe src="https://youtube.com/embed/x"></iframe>)~");
  // The host must be the address's real host and not text in its query, the path must begin with
  // /embed/, and nothing may stand inside or after the iframe. Whatever fails gives an empty
  // string, which is how a caller tells a refusal.
  for (const char* bad : {R"~(<iframe src="https://evil.example/?youtube.com/embed/x"></iframe>)~",
                          R"~(<iframe src="https://evil.example/embed/x"></iframe>)~",
                          R"~(<iframe src="javascript:alert(1)//youtube.com/embed/x"></iframe>)~",
                          R"~(<iframe src="https://www.youtube.com/watch?v=x"></iframe>)~",
                          R"~(<iframe src="https://www.youtube.com/embed/x"></iframe><script>alert(1)</script>)~",
                          R"~(<iframe src="https://www.youtube.com/embed/x"><script>alert(1)</script></iframe>)~",
                          "https://www.youtube.com/embed/x", ""})
    EXPECT_TRUE(CheckedEmbed(QString::fromUtf8(bad), host).isEmpty()) << bad;

  // The size goes into the page unchanged, so a caller passes the numbers from WrapperSize with
  // the margins already in them.
  const QByteArray page = VideoWrapperPage(580, 535, QString::fromUtf8("<iframe title=\"Caf\xc3\xa9 \xe2\x82\xac\"></iframe>"));
  EXPECT_TRUE(page.startsWith("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><script>"
                              "window.resizeTo(580, 535);</script><head> <meta content=\"text/html; charset=ISO-8859-1\""
                              "http-equiv=\"content-type\"><title>YouTube</title></head><body><iframe"));
  EXPECT_TRUE(page.endsWith("</iframe></body></html>"));
  // The page is written with one byte for each character, to agree with its declared charset. The
  // euro sign becomes 0x80, its place in Windows-1252, which is how browsers read a page labelled
  // ISO-8859-1.
  EXPECT_TRUE(page.contains("Caf\xe9 \x80"));

  QTemporaryDir dir;
  const platform::FolderItem folder(dir.path());
  EXPECT_EQ(NextWrapperName(folder), "yt1.htm");
  Touch(dir.path() + "/yt2.htm");
  // The lowest free number wins, not the one after the highest: with only yt2.htm present the
  // answer is still yt1.htm. Asking does not create the file, so the name is taken only once the
  // caller has written it.
  EXPECT_EQ(NextWrapperName(folder), "yt1.htm");
  Touch(dir.path() + "/yt1.htm");
  EXPECT_EQ(NextWrapperName(folder), "yt3.htm");
}

}  // namespace
