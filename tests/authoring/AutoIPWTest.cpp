// The automatic in-place web link tool: the run's name parts, links and size file, and a
// run over a folder of page files that adds one box to each matching page once.

#include "AuthoringFixture.h"
#include "authoring/AutoIPW.h"
#include "display/PageDisplay.h"

namespace {

// The prefix ends at the first digit, so "chap3page12.htm" gives "chap", and a name with no digit,
// such as "intro", is all prefix. The extension keeps the letter case of the chosen file.
TEST(AutoIPWNames, RunNamesLinksAndSizes) {
  const struct {
    const char* chosen;
    const char* prefix;
    const char* extension;
  } names[] = {{"page12.htm", "page", ".htm"}, {"chap3page12.htm", "chap", ".htm"}, {"12.htm", "", ".htm"},
               {"page12.HTML", "page", ".HTML"}, {"intro", "intro", ""}};
  for (const auto& n : names) {
    const authoring::HtmlRunName r = authoring::SplitHtmlRunName(QString::fromLatin1(n.chosen));
    EXPECT_EQ(r.prefix, QLatin1String(n.prefix)) << n.chosen;
    EXPECT_EQ(r.extension, QLatin1String(n.extension)) << n.chosen;
  }
  // What lies between prefix and extension need not be a number: taking "chap" and ".htm" off
  // leaves "3page12", so a caller has to check the text before using it as a page.
  EXPECT_EQ(authoring::PageNumberText("chap3page12.htm", {"chap", ".htm"}), QStringLiteral("3page12"));

  // A link is the path from the book folder down to the file, with backslashes between its parts.
  // A missing link turns into "-", so it fails as a plain mismatch.
  EXPECT_EQ(authoring::RunLink("/b/Book", "/b/Book/HTML", "page12.htm").value_or("-"), QStringLiteral("HTML\\page12.htm"));
  EXPECT_EQ(authoring::RunLink("/b/Book", "/b/Book/web/ch1", "p.htm").value_or("-"), QStringLiteral("web\\ch1\\p.htm"));
  EXPECT_EQ(authoring::RunLink("/b/Book", "/b/Book", "p.htm").value_or("-"), QStringLiteral("p.htm"));
  // The folder has to match as a whole path part: "/b/Bookish" begins with the text "/b/Book" but
  // lies outside the book, so it gets no link.
  EXPECT_FALSE(authoring::RunLink("/b/Book", "/b/Bookish", "p.htm").has_value());
  EXPECT_FALSE(authoring::RunLink("/b/Book", "/elsewhere", "p.htm").has_value());

  // Blanks and line ends around a number are dropped and a third field is ignored. Text is refused
  // whole when a number is absent, is not numeric or has five digits, and also when a line break
  // and other text follow the first number, so a size can't carry a record into a page file.
  const struct {
    const char* text;
    const char* width;  // nullptr: refused
    const char* height;
  } sizes[] = {{"780|980", "780", "980"}, {"780|980|5", "780", "980"}, {" 780 |980\r\n", "780", "980"},
               {"780", nullptr, nullptr}, {"800\r\nHOT|0|0|900|900|x.lab|", nullptr, nullptr},
               {"12345|10", nullptr, nullptr}, {"a|b", nullptr, nullptr}};
  for (const auto& c : sizes) {
    const auto r = authoring::ParseIPWSpecs(QString::fromLatin1(c.text));
    ASSERT_EQ(r.has_value(), c.width != nullptr) << c.text;
    if (r) {
      EXPECT_EQ(r->first, QLatin1String(c.width));
      EXPECT_EQ(r->second, QLatin1String(c.height));
    }
  }
}

class AutoIPWRun : public AuthoringFixture {
 protected:
  void SetUp() override {
    AuthoringFixture::SetUp();
    book.WriteConfig(QStringLiteral("TITLE|Fixture\r\nLASTPAGE|20\r\n"));
    for (int n : {3, 4, 12, 20}) book.WriteBookFile(QStringLiteral("page%1.pag").arg(n), Png(QSize(200, 300)));
    // Page 4 starts with a record of its own, to show that a box is added after what is stored.
    book.WriteBookFile(QStringLiteral("page4.dat"), "HOT|10|10|50|20|12.pag||\r\n");
    // Three names qualify: pages 3, 4 and 12, with "Page4.HTM" matching in spite of its case. The
    // others fail on extension, on having no number, or on a number outside 1 to 20.
    for (const char* f : {"page3.htm", "Page4.HTM", "page12.htm", "page5.html", "index.htm", "page0.htm", "page99.htm"})
      book.WriteBookFile(QString::fromLatin1(f), "<html></html>", QStringLiteral("Book/HTML"));
    // A folder whose name fits the pattern must not count as a page file.
    QDir(BookPath("HTML")).mkpath(QStringLiteral("page6.htm"));
    book.WriteBookFile(QStringLiteral("ipw.txt"), "780|980", QStringLiteral("Book/HTML"));
    p().LastPage = 20;
    p().CoverWidth = 850;
    p().CoverHeight = 1100;
    list();
    host.host.messages.clear();
  }
};

TEST_F(AutoIPWRun, EveryMatchingPageGetsOneBoxAndASecondRunAddsNothing) {
  AutoIPW tool(p());
  // The starting size is the cover less 50 each way, 850 to 800 and 1100 to 1050, which leaves 25
  // on either side of a box placed at 25|25.
  EXPECT_EQ(tool.tfWidth->text(), QStringLiteral("800"));
  EXPECT_EQ(tool.tfHeight->text(), QStringLiteral("1050"));
  tool.pbAutoAdd_Action();  // no file chosen yet
  EXPECT_EQ(Texts(), QStringList{"Select an HTML file first."});

  host.host.messages.clear();
  host.host.openFileAnswers = {BookPath("HTML/page12.htm")};
  tool.pbSelectFirstPage_Action();
  EXPECT_EQ(tool.PageFileName, QStringLiteral("page"));
  EXPECT_EQ(tool.PageExtension, QStringLiteral(".htm"));
  // Choosing the file also replaced the starting size with the one in ipw.txt.
  EXPECT_EQ(tool.tfWidth->text(), QStringLiteral("780"));
  // An unsaved edit on the page on show survives the run.
  list().lbHot->AddRow({"1", "KEY", "0", "0", "9", "9", "", ""});
  settings().HotLinkText = QStringLiteral("stale.mov");
  tool.pbAutoAdd_Action();
  EXPECT_EQ(tool.AddedRows, 3);
  EXPECT_EQ(Texts(), QStringList{"All HTML page files have been added to the matching pages of this project.\n"
                                        "Exit HotLink mode to preview."});
  // The order matters: the stored record, then the unsaved row, then the new box. The link keeps
  // the file's own spelling, "Page4.HTM".
  EXPECT_EQ(ReadBookFile("page4.dat"), QByteArray("HOT|10|10|50|20|12.pag||\r\nKEY|0|0|9|9|||\r\n"
                                                 "IPVB|25|25|780|980|HTML\\Page4.HTM|AutoIPW|\r\n"));
  EXPECT_EQ(ReadBookFile("page12.dat"), QByteArray("IPVB|25|25|780|980|HTML\\page12.htm|AutoIPW|\r\n"));
  EXPECT_EQ(ReadBookFile("page3.dat"), QByteArray("IPVB|25|25|780|980|HTML\\page3.htm|AutoIPW|\r\n"));
  EXPECT_EQ(ReadBookFile("page20.dat"), QByteArray("<missing>"));  // page99 is beyond the book
  EXPECT_EQ(settings().HotLinkType, 7);
  EXPECT_EQ(settings().HotLinkText, QStringLiteral("stale.mov"));
  EXPECT_FALSE(QFile::exists(BookPath("stale.ipv")));  // the writer never saw another hotspot's link

  host.host.messages.clear();
  tool.pbAutoAdd_Action();
  // The count covers one run and starts again from zero; a running total would still say 3.
  EXPECT_EQ(tool.AddedRows, 0);
  EXPECT_EQ(ReadBookFile("page12.dat"), QByteArray("IPVB|25|25|780|980|HTML\\page12.htm|AutoIPW|\r\n"));
}

TEST_F(AutoIPWRun, ARunOverPagesThatHoldTheirBoxesAlreadyWritesNothingInAnyEncoding) {
  const QString folder = QStringLiteral("Le\u00E7ons");
  for (const char* f : {"page3.htm", "page12.htm"})
    book.WriteBookFile(QString::fromLatin1(f), "<html></html>", QStringLiteral("Book/") + folder);
  // The boxes as stored: UTF-8 with a byte order mark, and UTF-8 with LF line ends.
  const QByteArray page3("\xEF\xBB\xBFIPVB|25|25|780|980|Le\xC3\xA7ons\\page3.htm|AutoIPW|\r\n");
  // The box is the second record here, so looking at the first one alone would miss it and add a
  // duplicate.
  const QByteArray page12("HOT|1|1|5|5|3.pag||\nIPVB|25|25|780|980|Le\xC3\xA7ons\\page12.htm|AutoIPW|\n");
  book.WriteBookFile(QStringLiteral("page3.dat"), page3);
  book.WriteBookFile(QStringLiteral("page12.dat"), page12);
  AutoIPW tool(p());
  host.host.openFileAnswers = {BookPath(folder + QStringLiteral("/page3.htm"))};
  tool.pbSelectFirstPage_Action();
  host.host.messages.clear();
  tool.pbAutoAdd_Action();
  EXPECT_EQ(tool.AddedRows, 0);
  // Comparing bytes also catches a rewrite that keeps the records but loses the byte order mark
  // or, on page 12, turns LF into CR LF.
  EXPECT_EQ(ReadBookFile("page3.dat"), page3);
  EXPECT_EQ(ReadBookFile("page12.dat"), page12);
  // The closing message is the same when nothing had to be added.
  EXPECT_EQ(Texts(), QStringList{"All HTML page files have been added to the matching pages of this project.\n"
                                        "Exit HotLink mode to preview."});
}

}  // namespace
