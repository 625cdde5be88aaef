// The book settings of a single-file book as plain text: what the records say, and the
// rewrite that changes them by key while every other line stays as it was.

#include <gtest/gtest.h>

#include "authoring/BookSettings.h"

using namespace authoring;

namespace {

TEST(BookSettingsRead, RecordsAreReadByKeyWithTheLaterOneWinning) {
  const BookSettingsRead r = ReadBookSettings(QStringLiteral(
      "ALLOWBOOKMARKS|true\r\nOpenToPage|iv\r\nFMPAGES|007\r\nFMPages|3\r\nLASTPAGE|1200\r\n"
      "CHAP3|Forces|41|3.1 Push^41\r\nchap4|Energy\r\nCHAP0|Front|1\r\nCHAP51|Beyond|9\r\nCHAP03|Zero|2\r\n"
      "\nLastKeyTermChapter|0"));
  EXPECT_EQ(r.allowBookmarks, std::optional<bool>(true));
  EXPECT_EQ(r.openToPage, std::optional<QString>("iv"));
  EXPECT_EQ(r.fmPages, std::optional<int>(3));
  EXPECT_EQ(r.lastPage, std::optional<int>(1200));
  ASSERT_EQ(r.chapters.keys(), (QList<int>{3, 4}));
  EXPECT_EQ(r.chapters[3].title, QStringLiteral("Forces"));
  EXPECT_EQ(r.chapters[3].firstPage, QStringLiteral("41"));
  EXPECT_TRUE(r.chapters[4].firstPage.isEmpty());

  // Every line end reads alike.
  for (const char* text : {"ALLOWBOOKMARKS|yes\r\nOPENTOPAGE|12\r\n", "ALLOWBOOKMARKS|yes\nOPENTOPAGE|12\n",
                           "ALLOWBOOKMARKS|yes\rOPENTOPAGE|12"}) {
    const BookSettingsRead e = ReadBookSettings(QString::fromLatin1(text));
    EXPECT_EQ(e.allowBookmarks, std::optional<bool>(false)) << text;
    EXPECT_EQ(e.openToPage, std::optional<QString>("12")) << text;
    EXPECT_FALSE(e.lastPage.has_value());
  }
}

TEST(BookSettingsRead, TheOpeningPageIsANumberOrAFrontMatterNumeral) {
  const struct {
    const char* value;
    int page;
  } cases[] = {{"iv", 4}, {"IV", 4}, {"xviii", 18}, {"xx", 20}, {"xxi", 1}, {"0", 1}, {"12", 12}, {" iv", 1}, {"abc", 1}};
  for (const auto& c : cases) EXPECT_EQ(OpenToPageNumber(QString::fromLatin1(c.value)), c.page) << c.value;
}

// The text as the writer writes it (its own letter case), with a menu record that carries
// "^", a record whose key only contains a chapter key, and the anchor.
const QString kBook = QStringLiteral(
    "TITLE|Fixture\r\nAllowBookMarks|False\r\nFMPages|2\r\nOpenToPage|1\r\nLASTPAGE|20\r\n"
    "Chap1|Intro|3\r\nChap2|Rocks|5|2.1 Minerals^5\r\nKeyTermChap3|x|1\r\nMENU1|Help^help.htm\r\n"
    "LastKeyTermChapter|0\r\nTEXTSEARCH|TRUE");

BookSettingsEdit Unchanged() {
  BookSettingsEdit e;
  e.allowBookmarks = false;
  e.fmPages = QStringLiteral("2");
  e.openToPage = QStringLiteral("1");
  e.chapters = {{true, "3", "Intro"}, {true, "5", "Rocks"}};
  e.lastPageKnown = true;
  e.lastPage = 20;
  e.fmPagesHeld = 2;
  return e;
}

TEST(BookSettingsRewrite, UnchangedValuesGiveTheSameTextAndEditsStayInTheirLines) {
  EXPECT_EQ(RewriteBookSettings(kBook, Unchanged()).text, kBook);

  BookSettingsEdit e = Unchanged();
  e.allowBookmarks = true;
  e.fmPages = QStringLiteral(" 4 ");
  e.openToPage = QStringLiteral(" iv");
  e.chapters[0].title = QStringLiteral("  Introduction ");
  const BookSettingsRewrite r = RewriteBookSettings(kBook, e);
  EXPECT_EQ(r.fmPages, 4);
  EXPECT_EQ(r.text, QStringLiteral("TITLE|Fixture\r\nAllowBookMarks|True\r\nFMPages|4\r\nOpenToPage| iv\r\nLASTPAGE|20\r\n"
                                   "Chap1|Introduction|3\r\nChap2|Rocks|5|2.1 Minerals^5\r\nKeyTermChap3|x|1\r\n"
                                   "MENU1|Help^help.htm\r\nLastKeyTermChapter|0\r\nTEXTSEARCH|TRUE"));

  // Records in another letter case are found; the bookmark record is changed only when it
  // says the opposite; a record the text lacks is not added.
  e = Unchanged();
  e.allowBookmarks = true;
  // A changed record is written as the settings write it; one that holds its value already
  // is left as the file has it.
  EXPECT_EQ(RewriteBookSettings(QStringLiteral("ALLOWBOOKMARKS|FALSE\r\nfmpages|2"), e).text,
            QStringLiteral("AllowBookMarks|True\r\nfmpages|2"));
  EXPECT_EQ(RewriteBookSettings(QStringLiteral("AllowBookMarks|yes\r\nTITLE|x"), e).text,
            QStringLiteral("AllowBookMarks|yes\r\nTITLE|x"));
  e.fmPagesHeld = 9;
  EXPECT_EQ(RewriteBookSettings(QStringLiteral("TITLE|x"), e).fmPages, 9);
}

TEST(BookSettingsRewrite, ChaptersAreMatchedByTheirWholeKey) {
  // Chapters 3 and 5 newly enabled go after the anchor, 5 first, each once.
  BookSettingsEdit e = Unchanged();
  e.chapters.append({false, "", ""});
  e.chapters.append({true, "9", "Plates"});
  e.chapters.append({true, "12", "Weather"});
  e.chapters[2].enabled = true;
  e.chapters[2].title = QStringLiteral("Forces");
  e.chapters[2].firstPage = QStringLiteral("7");
  e.chapters[3].enabled = false;
  const QString text = RewriteBookSettings(kBook, e).text;
  EXPECT_TRUE(text.contains(QStringLiteral("LastKeyTermChapter|0\r\nChap5|Weather|12\r\nChap3|Forces|7\r\nTEXTSEARCH|TRUE")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nKeyTermChap3|x|1\r\n")));
  EXPECT_EQ(text.count(QStringLiteral("Chap5|")), 1);

  // Without the anchor nothing is added, but the rest is still updated.
  QString noAnchor = kBook;
  noAnchor.remove(QStringLiteral("LastKeyTermChapter|0\r\n"));
  e.fmPages = QStringLiteral("3");
  const QString t2 = RewriteBookSettings(noAnchor, e).text;
  EXPECT_FALSE(t2.contains(QStringLiteral("Chap5|")));
  EXPECT_TRUE(t2.contains(QStringLiteral("FMPages|3\r\n")));

  // An unticked chapter loses its record by key and leaves an empty line; a longer record
  // that begins like it is another chapter's and stays whole.
  BookSettingsEdit off = Unchanged();
  off.chapters[0].enabled = false;
  const QString t3 = RewriteBookSettings(QStringLiteral("Chap1|Intro|15\r\nChap10|Intro|1\r\nTITLE|x"), off).text;
  EXPECT_EQ(t3, QStringLiteral("\r\nChap10|Intro|1\r\nTITLE|x"));
}

TEST(BookSettingsRewrite, TheFileKeepsItsFormLineEndsAndAMissingFinalOneAlike) {
  // A new chapter after an anchor that is the last line: the anchor gets the file's line
  // end, and the new last record has none, as the last record had none before.
  BookSettingsEdit e = Unchanged();
  e.chapters = {{true, "9", "Plates"}};
  const struct {
    const char* name;
    QString text;
    QString expected;
  } cases[] = {
      {"CR LF, no final line end", QStringLiteral("TITLE|x\r\nFMPages|2\r\nLastKeyTermChapter|0"),
       QStringLiteral("TITLE|x\r\nFMPages|2\r\nLastKeyTermChapter|0\r\nChap1|Plates|9")},
      {"LF, no final line end", QStringLiteral("TITLE|x\nFMPages|2\nLastKeyTermChapter|0"),
       QStringLiteral("TITLE|x\nFMPages|2\nLastKeyTermChapter|0\nChap1|Plates|9")},
      {"LF with a final one", QStringLiteral("TITLE|x\nLastKeyTermChapter|0\nFMPages|2\n"),
       QStringLiteral("TITLE|x\nLastKeyTermChapter|0\nChap1|Plates|9\nFMPages|2\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RewriteBookSettings(c.text, e).text, c.expected);
  }
}

TEST(BookSettingsRewrite, FirstPagesStayWithinTheBook) {
  const struct {
    const char* cell;
    bool lastKnown;
    int last;
    const char* written;
  } cases[] = {{"0", true, 20, "1"},   {"", true, 20, "1"},     {"19", true, 20, "18"}, {"7", true, 20, "7"},
               {"50", false, 0, "50"}, {"5", true, 2, "1"},      {"-4", false, 0, "1"}};
  for (const auto& c : cases) {
    BookSettingsEdit e = Unchanged();
    e.chapters = {{true, QString::fromLatin1(c.cell), "Intro"}};
    e.lastPageKnown = c.lastKnown;
    e.lastPage = c.last;
    const QString text = RewriteBookSettings(QStringLiteral("FMPages|2\r\nChap1|Intro|3"), e).text;
    EXPECT_EQ(text, QStringLiteral("FMPages|2\r\nChap1|Intro|") + QLatin1String(c.written)) << c.cell;
  }
}

TEST(BookSettingsRewrite, LoneLineEndsKeepEveryLaterRecordAndValuesCannotAddRecords) {
  BookSettingsEdit e = Unchanged();
  e.fmPages = QStringLiteral("5");
  EXPECT_EQ(RewriteBookSettings(QStringLiteral("FMPages|2\nOpenToPage|1\rTITLE|x\n"), e).text,
            QStringLiteral("FMPages|5\nOpenToPage|1\rTITLE|x\n"));

  // A pasted title with a line break and a record of its own stays one value.
  e.chapters[0].title = QStringLiteral("X\r\nWRF_URL|http://elsewhere/#LINK#");
  e.openToPage = QStringLiteral("iv\r\nTRACKING|FALSE");
  const QString text = RewriteBookSettings(kBook, e).text;
  EXPECT_TRUE(text.contains(QStringLiteral("Chap1|XWRF_URLhttp://elsewhere/#LINK#|3\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("OpenToPage|ivTRACKINGFALSE\r\n")));
  EXPECT_EQ(ReadBookSettings(text).chapters.size(), 2);
}

}  // namespace
