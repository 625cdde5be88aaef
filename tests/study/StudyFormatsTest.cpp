// The study aids' file formats: tables of cases over the plain readers and writers.
#include <gtest/gtest.h>

#include "BookFixture.h"
#include "study/StudyFormats.h"

using namespace study;

// The text before a line's first bar is dropped, so column 0 of a row holds the term that
// FindDefinition is asked for. A line without a bar still gives a row, of one empty cell, and a
// closing bar gives an empty last cell.
TEST(StudyFormats, DefinitionLinesBecomeRowsFromTheirSecondField) {
  EXPECT_EQ(DefinitionRow(QStringLiteral("no bars here")), QStringList{QString()});
  EXPECT_EQ(DefinitionRow(QStringLiteral("|Osmosis|Passage of water|45, 112|")),
            (QStringList{"Osmosis", "Passage of water", "45, 112", ""}));
  EXPECT_EQ(ParseDefinitions(QString()).size(), 1);  // an empty file is one empty row
  // "\r\n", a lone "\r" and "\n" each end a row here, and the closing "\n" adds no fourth one.
  const QVector<QStringList> rows = ParseDefinitions(QStringLiteral("1|cell|first|\r\n2|CELL|second|\r3|osmosis|x|\n"));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(FindDefinition(rows, QStringLiteral("Cell")), 0);  // the first of two, case ignored
  EXPECT_EQ(FindDefinition(rows, QStringLiteral("OSMOSIS")), 2);
  EXPECT_EQ(FindDefinition(rows, QStringLiteral(" osmosis")), -1);  // nothing is trimmed
}

TEST(StudyFormats, AChaptersFirstPageStillBelongsToTheChapterBefore) {
  // The 4 passed with these starts is taken off the page first, and a chapter is entered only past
  // its start: page 14 gives 10, not above chapter 2's start, so it stays in chapter 1, while page
  // 15 gives 11, chapter 2. Chapter 3 has start 0 and is passed over, so page 25, which gives 21,
  // lands in chapter 4.
  const QVector<int> chapters = {0, 1, 10, 0, 20};
  const struct {
    int page;
    int chapter;
  } cases[] = {{3, 0}, {5, 0}, {6, 1}, {14, 1}, {15, 2}, {24, 2}, {25, 4}};
  for (const auto& c : cases) EXPECT_EQ(KeyTermChapter(chapters, 4, c.page), c.chapter) << c.page;
  // The chapter number is padded to two digits; a longer one is kept whole.
  EXPECT_EQ(KeyTermsFileName(0), QStringLiteral("ch00terms.dat"));
  EXPECT_EQ(KeyTermsFileName(7), QStringLiteral("ch07terms.dat"));
  EXPECT_EQ(KeyTermsFileName(105), QStringLiteral("ch105terms.dat"));

  QStringList lines;
  for (int i = 1; i <= 170; ++i) lines << QString::number(i);
  const auto columns = KeyTermColumns(lines);
  EXPECT_EQ(columns[0].size(), 55);
  EXPECT_EQ(columns[1].size(), 55);
  EXPECT_EQ(columns[2].size(), 55);
  EXPECT_EQ(columns[2].last(), QStringLiteral("165"));
  EXPECT_EQ(KeyTermOf(QStringLiteral("Osmosis, 45")), QStringLiteral("Osmosis"));
  EXPECT_EQ(KeyTermOf(QStringLiteral(" Osmosis")), QStringLiteral(" Osmosis"));
}

TEST(StudyFormats, GlossaryReferencesAndLookUpAddresses) {
  // A page above the limit is left out, the limit itself stays. The rest are rejoined with ", "
  // without trimming, so the blank already after a comma in the second case becomes two.
  EXPECT_EQ(LimitPageRefs(QStringLiteral("See page: 12,45,300"), 250), QStringLiteral("See page: 12, 45"));
  EXPECT_EQ(LimitPageRefs(QStringLiteral("See page: 12, 45, 300"), 250), QStringLiteral("See page: 12,  45"));
  EXPECT_EQ(LimitPageRefs(QStringLiteral("See page: 250"), 250), QStringLiteral("See page: 250"));
  EXPECT_EQ(LeadingInteger(QStringLiteral(" 45-47")), 45);
  EXPECT_EQ(LeadingInteger(QStringLiteral("x12")), 0);

  // The placeholder is matched in either case, and an address without one gets the term appended.
  // Blanks in the term become underscores, and "&", "/", "?" and "#" are escaped, so that a term
  // cannot start a new parameter, path segment or fragment of the address.
  const struct {
    const char* address;
    const char* term;
    const char* opened;  // "" when refused
  } cases[] = {
      {"https://ref.example.org/lookup?q=#LINK#&lang=en", "cell wall", "https://ref.example.org/lookup?q=cell_wall&lang=en"},
      {"https://ref.example.org/lookup/", "cell wall", "https://ref.example.org/lookup/cell_wall"},
      {"https://ref.example.org/q=#link#", "R&D", "https://ref.example.org/q=R%26D"},
      {"https://ref.example.org/q=#LINK#", "a/../b?c#d", "https://ref.example.org/q=a%2F..%2Fb%3Fc%23d"},
      {"file:///etc/#LINK#", "passwd", ""},
      {"javascript:alert(#LINK#)", "1", ""},
      {"", "cell", ""},
  };
  for (const auto& c : cases) {
    const std::optional<QUrl> url = GlossaryLookupAddress(QString::fromLatin1(c.address), QString::fromLatin1(c.term));
    // A refusal becomes an empty string, so one column of the table covers both outcomes. The
    // fully encoded form is compared because it keeps escapes such as %2F visible.
    EXPECT_EQ(url ? url->toString(QUrl::FullyEncoded) : QString(), QString::fromLatin1(c.opened)) << c.address;
  }
}

TEST(StudyFormats, TheSearchTextDropsItsHeaderAndEndsEveryLineInCrLf) {
  const struct {
    const char* plain;
    const char* text;
  } cases[] = {
      {"header\r\none line", "one line"},
      {"header\none line\rtwo\r\n", "one line\r\ntwo\r\n"},
      {"a single line", "a single line"},
      {"", ""},
  };
  // The first line counts as a header only when another follows, so a single line survives whole.
  // A last line without an ending gets none.
  for (const auto& c : cases) EXPECT_EQ(NormaliseSearchText(QString::fromLatin1(c.plain)), QString::fromLatin1(c.text));
  EXPECT_EQ(SearchPageMarker(QStringLiteral("Book.VLF3")), QStringLiteral("<[Page"));
  EXPECT_EQ(SearchPageMarker(QStringLiteral("Book.vlf")), QStringLiteral("%----------------------- Page"));

  // Encoding needs a bound cipher; BindCipher is static, so this plain test can call it without a
  // fixture object.
  ASSERT_TRUE(BookFixture::BindCipher());
  const QByteArray file = EncodeSearchFile(QStringLiteral("header\nWeather\r\n"));
  // The header goes in with the text but does not come back: decoding drops the first line as
  // well.
  EXPECT_EQ(DecodeSearchFile(file), QStringLiteral("Weather\r\n"));
  EXPECT_EQ(DecodeSearchFile("@@@"), QString());
}

namespace {

// Marker lines for pages 1 to 10, with text on pages 3 and 6.
QString TenPages() {
  // Text ahead of the first marker has no page of its own and is reported as page 0.
  QStringList lines{"before any page"};
  for (int n = 1; n <= 10; ++n) {
    lines << QStringLiteral("<[Page %1").arg(n);
    if (n == 3) lines << "Granite is an igneous rock." << "granite and GRANITE again";
    if (n == 6) lines << "Basalt and granite";
  }
  return lines.join(QStringLiteral("\r\n"));
}

QStringList Labels(const QVector<SearchHit>& hits) {
  QStringList out;
  // Joining label and line lets one list comparison check the text, the page and the order of the
  // hits.
  for (const SearchHit& h : hits) out << h.label + QLatin1Char('|') + h.line;
  return out;
}

}  // namespace

TEST(StudyFormats, SearchHitsArePerLineAndLabelledByTheirPage) {
  // The last two arguments of Hits are an offset added to the marker's page and the number of
  // front matter pages. Page 6 is thus labelled 6 - 4 = 2 with four front pages, and 6 - 1 = 5
  // with offset -1.
  const SearchText text(TenPages());
  const QString marker = QStringLiteral("<[Page");
  EXPECT_TRUE(text.Contains(QStringLiteral("GRANITE")));
  EXPECT_FALSE(text.Contains(QStringLiteral("gneiss")));
  // Front matter of four pages: page 3 is "FM 3", page 6 is printed page 2; a line with
  // the term twice is one hit, two lines of one page two hits; case is ignored.
  EXPECT_EQ(Labels(text.Hits(QStringLiteral("GRANITE"), marker, 0, 4)),
            (QStringList{"FM 3|Granite is an igneous rock.", "FM 3|granite and GRANITE again", "2|Basalt and granite"}));
  EXPECT_EQ(Labels(text.Hits(QStringLiteral("basalt"), marker, 0, 0)), QStringList{"6|Basalt and granite"});
  // The cover counts as page 0.
  EXPECT_EQ(Labels(text.Hits(QStringLiteral("basalt"), marker, -1, 0)), QStringList{"5|Basalt and granite"});
  EXPECT_EQ(Labels(text.Hits(QStringLiteral("before"), marker, 0, 0)), QStringList{"0|before any page"});
  // A term found only on marker lines gives no row.
  EXPECT_TRUE(text.Hits(QStringLiteral("page"), marker, 0, 0).size() == 1);  // "before any page" only
  EXPECT_TRUE(text.Hits(QStringLiteral("[Page 7"), marker, 0, 0).isEmpty());
  // Another marker form finds no markers here.
  EXPECT_EQ(text.Hits(QStringLiteral("basalt"), QStringLiteral("%----------------------- Page"), 0, 0)[0].label,
            QStringLiteral("0"));
}

TEST(StudyFormats, AResultRowChoosesAPageOrAFrontMatterLabel) {
  const struct {
    const char* label;
    bool roman;
    int page;
    const char* romanLabel;
  } cases[] = {{"2", false, 2, ""},     {"-1", false, -1, ""},       {"FM 3", true, 0, "iii"},
               {"FM 40", true, 0, "xl"}, {"FM 48", true, 0, "xlviii"}, {"FM 49", true, 0, ""},
               {"FM 0", true, 0, ""}};
  for (const auto& c : cases) {
    // A plain number passes through as the page, negative ones too. An "FM" label always gives
    // page 0 here, so callers must look at the roman flag first; numerals run from 1 to 48, and a
    // number outside that range stays roman with an empty numeral.
    const SearchChoice choice = ChoiceForLabel(QString::fromLatin1(c.label));
    EXPECT_EQ(choice.roman, c.roman) << c.label;
    EXPECT_EQ(choice.page, c.page) << c.label;
    EXPECT_EQ(choice.romanLabel, QString::fromLatin1(c.romanLabel)) << c.label;
  }
}

TEST(StudyFormats, AnnotationsFillTheLinksOfThisBooksSectionOnly) {
  const QString file = QStringLiteral(
      "BOOKTITLE=Other Book\nREF=1 http://other/1\n"
      "booktitle = FOUNDATIONS\r\nREF=3 http://a/3\nREF=4  http://a/4\nREF=5 http://a/5=extra\n"
      "REF=12 http://a/12\nREF=-7 http://a/neg\nREF=2\nno equals sign\n\nSYLLABUS=http://s/1\nPHOTO=x.png\n|");
  // With 6 front pages and a last page of 15 the table has 16 entries, so a page number indexes it
  // directly. REF=-7 would land on -1 and REF=12 on 18, so both are dropped.
  const Annotations a = ParseAnnotations(file, QStringLiteral("Foundations"), 6, 15);
  ASSERT_TRUE(a.read);
  ASSERT_EQ(a.links.size(), 16);
  EXPECT_EQ(a.links[9], QStringLiteral("http://a/3"));  // FMPages 6 + page 3
  EXPECT_EQ(a.links[10], QString());                    // two blanks: an empty link
  EXPECT_EQ(a.links[11], QStringLiteral("http://a/5"));  // a second "=" ends the value
  EXPECT_EQ(a.links[7], QString());                     // the other book's REF
  EXPECT_EQ(a.links[15], QString());                    // page 12 + 6 is past the last page
  // Slots 9 and 11 are the two filled ones; the count catches a REF stored in the wrong place.
  EXPECT_EQ(a.links.count(QString()), 14);
  EXPECT_TRUE(a.syllabusSeen && a.showSyllabus);
  EXPECT_EQ(a.syllabus, QStringLiteral("http://s/1"));

  // Before any BOOKTITLE a REF counts only for a book without a title.
  EXPECT_EQ(ParseAnnotations(QStringLiteral("REF=1 l"), QString(), 0, 3).links[1], QStringLiteral("l"));
  EXPECT_EQ(ParseAnnotations(QStringLiteral("REF=1 l"), QStringLiteral("T"), 0, 3).links[1], QString());
  // A web page in place of the file, or nothing, is not read; an empty syllabus hides nothing.
  EXPECT_FALSE(ParseAnnotations(QStringLiteral("  <html><body>404</body></html>"), QString(), 0, 3).read);
  EXPECT_FALSE(ParseAnnotations(QStringLiteral(" \n "), QString(), 0, 3).read);
  // The two flags differ here: the key was found, but its value is blank.
  const Annotations empty = ParseAnnotations(QStringLiteral("SYLLABUS= "), QString(), 0, 3);
  EXPECT_TRUE(empty.syllabusSeen);
  EXPECT_FALSE(empty.showSyllabus);
}

TEST(StudyFormats, LinksOpenOnlyAsWebAddressesAndIdsNameNoPath) {
  EXPECT_EQ(CompletedLink(QStringLiteral("example.org/a")), QStringLiteral("http://example.org/a"));
  EXPECT_EQ(CompletedLink(QStringLiteral("HTTPS://example.org")), QStringLiteral("HTTPS://example.org"));
  // A link starting with "ftp" is not completed, and without a scheme BrowserAddress then refuses
  // it below.
  EXPECT_EQ(CompletedLink(QStringLiteral("ftp.example.org")), QStringLiteral("ftp.example.org"));
  for (const char* link : {"http://example.org/a", "HTTPS://Example.org", "ftp://files.example.org/x"})
    EXPECT_TRUE(BrowserAddress(QString::fromLatin1(link)).has_value()) << link;
  for (const char* link : {"httpx://example.org", "ftp.example.org", "http://", "file:///etc/passwd", "javascript:x"})
    EXPECT_FALSE(BrowserAddress(QString::fromLatin1(link)).has_value()) << link;
  // A link that names another scheme is not completed into a web address.
  const struct {
    const char* link;
    bool other;
  } schemes[] = {{"javascript:alert(1)", true}, {"file:///etc/passwd", true}, {"mailto:a@example.org", true},
                 {"http://a.example/", false},  {"HTTPS://a.example", false}, {"ftp://f.example", false},
                 {"a.example/x", false},        {"localhost:8080/x", false},  {":x", false}};
  // A colon alone makes no scheme: a port number may follow it, or nothing may stand before it.
  for (const auto& c : schemes) EXPECT_EQ(HasOtherScheme(QString::fromLatin1(c.link)), c.other) << c.link;

  for (const char* id : {"T1", "smith.j", "O'Brien 2", "Ünal"}) EXPECT_TRUE(IsUsableInstructorID(QString::fromUtf8(id)));
  for (const char* id : {"", "../x", "a/b", "a\\b", "..", "a\nb"}) EXPECT_FALSE(IsUsableInstructorID(QString::fromUtf8(id)));
}

TEST(StudyFormats, BookmarksAndNotesRoundTrip) {
  // 0 means no bookmark could be read.
  EXPECT_EQ(ParseBookmark("12\n"), 12);
  EXPECT_EQ(ParseBookmark("x12"), 0);
  EXPECT_EQ(ParseBookmark(""), 0);
  EXPECT_EQ(FormatBookmark(12), QByteArray("12\n"));

  EXPECT_EQ(EncodeNotes(QString()), QByteArray("\xEF\xBB\xBF"));
  // The literal is split after the byte order mark because a hex escape would otherwise take the
  // "a" as another digit. Line endings are written as they come, not unified.
  EXPECT_EQ(EncodeNotes(QStringLiteral("a\r\nb\nc")), QByteArray("\xEF\xBB\xBF" "a\r\nb\nc"));
  // Marks are removed wherever they stand, in the middle and doubled at the end.
  const NotesText plain = DecodeNotes("no mark \xEF\xBB\xBFinside\xEF\xBB\xBF\xEF\xBB\xBF");
  EXPECT_EQ(plain.text, QStringLiteral("no mark inside"));
  EXPECT_FALSE(plain.damaged);
  // A lone E9 byte followed by a blank is not valid UTF-8.
  EXPECT_TRUE(DecodeNotes("caf\xE9 au lait").damaged);
}

namespace {

TEST(StudyFormats, CharactersThatFoldLongerLeaveRoomForTheTextAfterThem) {
  // "Ⱦ" (two bytes) folds to "ⱦ" (three): a run of them, then plain letters past the end
  // of the room the text first had.
  const QString text = QString(40, QChar(0x023E)) + QString(200, QLatin1Char('V')) + QStringLiteral(" end");
  // In UTF-8 the text grows from 80 + 200 + 4 = 284 bytes to 120 + 200 + 4 = 324 when folded, so a
  // buffer sized by the original would be 40 bytes short.
  const study::SearchText search(text);
  // This match spans the join between the two runs, and the next one reaches the very end of the
  // text.
  EXPECT_TRUE(search.Contains(QString(3, QChar(0x2C66)) + QStringLiteral("vvv")));
  EXPECT_TRUE(search.Contains(QStringLiteral("VVV END")));
  EXPECT_FALSE(search.Contains(QStringLiteral("vvvv endx")));
}

}  // namespace
