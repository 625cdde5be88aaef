// Results kept in the browser: the score template, the prepared quiz and test pages, the
// support folder and the pages that are written and opened.

#include "QuizzesFixture.h"
#include "platform/SpecialFolders.h"
#include "quizzes/LocalHtmlPages.h"
#include "quizzes/QuizLaunchers.h"

using namespace quizzes;

namespace {

const QString kUrl = QStringLiteral("file:///book/");

// The base folder and the write check are set through free functions and the copies lie in a cache
// folder outside the test's own directory, so all of them outlast a test object. SetUp and
// TearDown therefore put each of them back.
class LocalPagesTest : public QuizzesTest {
 protected:
  void SetUp() override {
    QuizzesTest::SetUp();
    // Makes the test's directory the place where "pbrowser" is looked for, so a test gets a home
    // copy by writing files below it and has none if it does not.
    SetSupportBaseFolder(platform::FolderItem(dir.path()));
    // A copy another test of this run left would be taken as this one's.
    title = settings().TitleID;
    RemoveCopies();
  }
  // The copies are removed by the saved title, not by the current setting, which a test may have
  // changed. The base class is torn down last, after the settings are restored.
  void TearDown() override {
    SetSupportBaseFolder(platform::FolderItem());
    SetSupportWriteCheck(nullptr);
    RemoveCopies();
    settings().TitleID = title;
    QuizzesTest::TearDown();
  }
  // Covers the fixture's own title and "OTHER", the second book of the read-only test. An empty
  // title is skipped because it names no folder of its own.
  void RemoveCopies() {
    for (const QString& id : {title, QStringLiteral("OTHER")})
      if (!id.isEmpty()) QDir(SupportCacheFolder().Child(id).Path()).removeRecursively();
  }
  // The title identifier found at SetUp, kept because tests overwrite settings().TitleID.
  QString title;
  // Creates missing parent folders first, so tests can write nested paths directly. A failed open
  // leaves only this helper: the test is marked as failed but runs on.
  void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Gives empty bytes for a file that cannot be opened, so a missing file fails a comparison with
  // real content but looks the same as an empty one.
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Where the current book's copy would lie. It only names the place and makes nothing, so tests
  // can also use it to check that no copy exists.
  static platform::FolderItem SupportCopy() { return SupportCopyParent().Child(QStringLiteral("pbrowser")); }
};

}  // namespace

TEST(ScoreTemplate, PlaceholdersInOrderAndTextsNeutralised) {
  // All cases run with 3 correct out of 4. As the title goes in before the numbers, the title
  // "#qcTotalPoints# done" still has its placeholder filled and gives "4 done". In the last case
  // the quotes, the "<" and the backslash become references while ">" stays, and "R&D" shows that
  // "&" is left alone.
  struct Case {
    const char* what;
    QString templ, title;
    bool byTitleID;
    QString titleID, expected;
  } cases[] = {
      {"capitals", QStringLiteral("<h1>#QUIZTITLE#</h1>#QCTOTALCORRECT#/#qctotalpoints#"), QStringLiteral("R&D quiz"),
       false, QString(), QStringLiteral("<h1>R&D quiz</h1>3/4")},
      {"the title goes in first", QStringLiteral("#QuizTitle#"), QStringLiteral("#qcTotalPoints# done"), false,
       QString(), QStringLiteral("4 done")},
      {"storage name kept", QStringLiteral("k='Scores-LocalHTML'"), QString(), false, QStringLiteral("X"),
       QStringLiteral("k='Scores-LocalHTML'")},
      {"storage name by title", QStringLiteral("k='Scores-LocalHTML'"), QString(), true, QStringLiteral("X"),
       QStringLiteral("k='Scores-X'")},
      {"empty title ID", QStringLiteral("k='Scores-LocalHTML'"), QString(), true, QString(), QStringLiteral("k='Scores-'")},
      {"a title cannot leave its string or start a tag", QStringLiteral("t='#QuizTitle#'"),
       QStringLiteral("x';</script><b \"\\"), false, QString(),
       QStringLiteral("t='x&#39;;&lt;/script>&lt;b &quot;&#92;'")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FillScoreTemplate(c.templ, c.title, 3, 4, c.byTitleID, c.titleID), c.expected);
  }
}

TEST(LocalQuizPages, TheRulesInTheirOrder) {
  // A result assignment gets the load call, and its spacing tidied, only if the page defines
  // loadLocalData; without it "qcresult =1;" stays as it is. The line that adds cachedResults goes
  // before the save in both cases, and a save call in capitals comes out in the usual spelling.
  // Single-quoted sources get the folder URL on quiz pages, double-quoted ones only on test pages.
  struct Case {
    const char* what;
    QString name, text, expected;
  } cases[] = {
      {"load before every result, cached results before every save", QStringLiteral("u3_S.htm"),
       QStringLiteral("function loadLocalData(){} qcresult =1; saveLocalData(qcresult);"),
       QStringLiteral("function loadLocalData(){} loadLocalData();\r\nqcresult = 1; "
                      "qcresult = qcresult + cachedResults;\r\nsaveLocalData(qcresult);")},
      {"no loader: the result stays, the save still gets the line", QStringLiteral("u3_S.htm"),
       QStringLiteral("qcresult =1; SAVELOCALDATA(qcresult);"),
       QStringLiteral("qcresult =1; qcresult = qcresult + cachedResults;\r\nsaveLocalData(qcresult);")},
      {"submit pages and the send button", QStringLiteral("chap3-QuizMe.htm"),
       QStringLiteral("a QuizMe-submit.htm b chap3-QuizMe-submit.htm Send data to your instructor"),
       QStringLiteral("a showit.htm b chap3-showit.htm Show saved data")},
      {"a quiz page keeps double-quoted pictures", QStringLiteral("u3_S.htm"),
       QStringLiteral("<IMG SRC='a.png'><img src=\"b.png\"><source src = 'c.mp3'>"),
       QStringLiteral("<img src='") + kUrl + QStringLiteral("a.png'><img src=\"b.png\"><source src='") + kUrl +
           QStringLiteral("c.mp3'>")},
      {"a test page rewrites them, absolute ones too", QStringLiteral("u3_S-TST.htm"),
       QStringLiteral("<img src=\"b.png\"><img src = \"http://x/c.png\">"),
       QStringLiteral("<img src=\"") + kUrl + QStringLiteral("b.png\"><img src=\"") + kUrl +
           QStringLiteral("http://x/c.png\">")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PrepareQuizPageText(c.text, c.name, kUrl, false, QString()), c.expected);
  }
  // "chap3-QuizMe.htm": its own submit page is rule 2's, the page name's is rule 4's.
  EXPECT_EQ(StartPageOf(QStringLiteral("chap3-QuizMe.htm")), QStringLiteral("chap3-QuizMe-StartMe.htm"));
  // The "-TST" mark and the ending are recognised in any case.
  EXPECT_EQ(KindOfQuizPage(QStringLiteral("U3_S-tst.HTM")), QuizPageKind::Test);
}

TEST(LocalTestPage, StartAndSubmitJumpsPointIntoTheBookFolder) {
  // Holds one jump in each kind of quote and one picture in each kind, because jumps are rewritten
  // in both while the double-quoted picture depends on the page's name.
  const QString text = QStringLiteral(
      "<input value=\"Start New Test\" onClick=\"window.location.href = 'u3.htm'\">"
      "window.location.href = \"QuizMe-submit.htm\";<IMG src = 'p.png'><img src=\"q.png\">");
  // Without "-TST" in the name q.png keeps its relative path. The single-quoted picture is
  // rewritten, and its tag comes out in lower case without the spaces around "=".
  EXPECT_EQ(RewriteTestPageText(text, QStringLiteral("Unit3_S.htm"), kUrl),
            QStringLiteral("<input value=\"Start New Test\" onClick=\"window.location.href = '") + kUrl +
                QStringLiteral("u3.htm'\">window.location.href = \"") + kUrl +
                QStringLiteral("QuizMe-submit.htm\";<img src='") + kUrl + QStringLiteral("p.png'><img src=\"q.png\">"));
  // The same text under a "-TST" name: now the double-quoted picture gets the folder URL too.
  EXPECT_TRUE(RewriteTestPageText(text, QStringLiteral("Unit3_S-TST.htm"), kUrl)
                  .endsWith(QStringLiteral("<img src=\"") + kUrl + QStringLiteral("q.png\">")));
}

TEST_F(LocalPagesTest, TheScorePageIsWrittenBesideItsTemplateAndOpened) {
  // Makes the storage name follow the book: Scores-LocalHTML in the template becomes Scores-GEO,
  // GEO being the fixture's title identifier.
  settings().WebStorageByTitleID = true;
  Write(Path(QStringLiteral("pbrowser/saveitORG.htm")), "#QuizTitle#:#qcTotalCorrect#/#qcTotalPoints# Scores-LocalHTML");
  ShowQuizScorePage(QStringLiteral("Quiz \"1\""), 2, 3);
  // The quotes in the title arrive as references, and the written page ends in a line break that
  // the template does not have.
  EXPECT_EQ(Read(Path(QStringLiteral("pbrowser/saveit.htm"))), QByteArray("Quiz &quot;1&quot;:2/3 Scores-GEO\n"));
  EXPECT_EQ(host.host.openedUrls, QList<QUrl>{QUrl::fromLocalFile(Path(QStringLiteral("pbrowser/saveit.htm")))});

  // A score page that cannot be written is not shown as if it were this score.
  QFile::remove(Path(QStringLiteral("pbrowser/saveit.htm")));
  // A folder under the page's name makes the write fail whatever rights the user running the test
  // has.
  QDir(dir.path()).mkpath(QStringLiteral("pbrowser/saveit.htm"));
  host.host.openedUrls.clear();
  ShowQuizScorePage(QStringLiteral("Quiz"), 1, 1);
  EXPECT_TRUE(host.host.openedUrls.isEmpty());
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_TRUE(host.host.messages[0].text.startsWith(QStringLiteral("Could not prepare the score page: ")));

  // The saved results page opens from the same folder.
  ShowSavedQuizData();
  // The test writes no showit.htm, so the page's address is handed to the browser without its file
  // being there.
  EXPECT_EQ(host.host.openedUrls, QList<QUrl>{QUrl::fromLocalFile(Path(QStringLiteral("pbrowser/showit.htm")))});
}

TEST_F(LocalPagesTest, WithoutAHomeCopyNoCopyIsMade) {
  // No "pbrowser" beside the program: nothing to copy, so no copy that would stand for it
  // in every later run.
  ShowQuizScorePage(QStringLiteral("Quiz"), 1, 2);
  EXPECT_TRUE(host.host.openedUrls.isEmpty());
  EXPECT_EQ(Texts(), QStringList{QStringLiteral(
                         "Product configuration error. Missing support folder required to run local HTML with local storage.")});
  // Looking for the support folder must not create the copy's folder as a side effect, since a
  // later run would find it and use it.
  EXPECT_FALSE(QFileInfo::exists(SupportCopy().Path()));
  EXPECT_TRUE(LocateSupportFolder().IsNull());

  // Copying a folder tree merges into what is there.
  Write(Path(QStringLiteral("src/pbrowser/a.htm")), "new a");
  Write(Path(QStringLiteral("src/pbrowser/js/s.js")), "script");
  Write(Path(QStringLiteral("dst/pbrowser/a.htm")), "old a");
  Write(Path(QStringLiteral("dst/pbrowser/b.htm")), "b stays");
  // The second argument is the parent: the tree arrives under its own name as dst/pbrowser. Files
  // of the same name are replaced, others there stay, and subfolders are created as needed.
  CopyFolderTree(platform::FolderItem(Path(QStringLiteral("src/pbrowser"))), platform::FolderItem(Path(QStringLiteral("dst"))));
  EXPECT_EQ(Read(Path(QStringLiteral("dst/pbrowser/a.htm"))), QByteArray("new a"));
  EXPECT_EQ(Read(Path(QStringLiteral("dst/pbrowser/b.htm"))), QByteArray("b stays"));
  EXPECT_EQ(Read(Path(QStringLiteral("dst/pbrowser/js/s.js"))), QByteArray("script"));
}

TEST_F(LocalPagesTest, TheProgramFoldersSupportFolderComesFirst) {
  // With no base folder set, the search falls to settings().ProgramFolder.
  SetSupportBaseFolder(platform::FolderItem());
  QDir(dir.path()).mkpath(QStringLiteral("prog"));
  settings().ProgramFolder = platform::FolderItem(Path(QStringLiteral("prog")));
  Write(Path(QStringLiteral("prog/pbrowser/saveitORG.htm")), "#qcTotalCorrect#/#qcTotalPoints#");
  ShowQuizScorePage(QStringLiteral("Quiz"), 2, 3);
  EXPECT_EQ(Read(Path(QStringLiteral("prog/pbrowser/saveit.htm"))), QByteArray("2/3\n"));
  EXPECT_EQ(host.host.openedUrls, QList<QUrl>{QUrl::fromLocalFile(Path(QStringLiteral("prog/pbrowser/saveit.htm")))});
  // The program's folder can be written, so it is used in place and no copy is made.
  EXPECT_FALSE(SupportCopy().Exists());
}

TEST_F(LocalPagesTest, AReadOnlyHomeCopyIsCopiedOnceIntoOneStableFolder) {
  // Reports each folder as not writable without touching real permissions, which forces the way
  // through the copy.
  SetSupportWriteCheck([](const platform::FolderItem&) { return false; });
  Write(Path(QStringLiteral("pbrowser/saveitORG.htm")), "v1");
  Write(Path(QStringLiteral("pbrowser/js/store.js")), "script");
  const platform::FolderItem first = LocateSupportFolder();
  EXPECT_EQ(first, SupportCopy());
  // The copy is this book's: the folder its title identifier names in the cache folder.
  EXPECT_EQ(first.AbsolutePath(), SupportCacheFolder().AbsolutePath() + QLatin1Char('/') + title + QStringLiteral("/pbrowser"));
  // The nine owner, group and other bits. Qt can also report separate bits for the current user,
  // which would spoil the comparison below if they were not masked out.
  const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                 QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                 QFile::ExeOther;
  // Only the owner may enter the copy. LocateSupportFolder tests this again on later calls, as the
  // end of this test shows.
  EXPECT_EQ(QFileInfo(first.Path()).permissions() & all, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(Read(first.Child(QStringLiteral("saveitORG.htm")).Path()), QByteArray("v1"));
  EXPECT_EQ(Read(first.Path() + QStringLiteral("/js/store.js")), QByteArray("script"));

  // The next run finds the same copy and copies nothing into it.
  platform::RemoveTemporaryFolder();
  // One file changed, one added and, in the copy, one removed: a second copying would show in at
  // least one of the three.
  Write(Path(QStringLiteral("pbrowser/saveitORG.htm")), "v2");
  Write(Path(QStringLiteral("pbrowser/new.htm")), "new");
  QFile::remove(first.Path() + QStringLiteral("/js/store.js"));
  const platform::FolderItem second = LocateSupportFolder();
  EXPECT_EQ(second, first);
  EXPECT_EQ(Read(second.Child(QStringLiteral("saveitORG.htm")).Path()), QByteArray("v1"));
  EXPECT_FALSE(second.Child(QStringLiteral("new.htm")).Exists());
  EXPECT_FALSE(QFileInfo::exists(second.Path() + QStringLiteral("/js/store.js")));

  // Another book has a copy of its own, filled from its own home copy.
  settings().TitleID = QStringLiteral("OTHER");
  Write(Path(QStringLiteral("other/pbrowser/saveitORG.htm")), "other book");
  SetSupportBaseFolder(platform::FolderItem(Path(QStringLiteral("other"))));
  const platform::FolderItem other = LocateSupportFolder();
  EXPECT_EQ(other.AbsolutePath(), SupportCacheFolder().AbsolutePath() + QStringLiteral("/OTHER/pbrowser"));
  EXPECT_EQ(Read(other.Child(QStringLiteral("saveitORG.htm")).Path()), QByteArray("other book"));
  // Filling the second book's copy has left the first book's file alone.
  EXPECT_EQ(Read(first.Child(QStringLiteral("saveitORG.htm")).Path()), QByteArray("v1"));
  settings().TitleID = title;
  SetSupportBaseFolder(platform::FolderItem(dir.path()));

  // A copy that others may read or write is not used, and the message says which and why.
  QFile::setPermissions(first.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther);
  EXPECT_TRUE(LocateSupportFolder().IsNull());
  ShowQuizScorePage(QStringLiteral("Quiz"), 1, 2);
  EXPECT_TRUE(host.host.openedUrls.isEmpty());
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("Product configuration error. Missing support folder required to run "
                                                "local HTML with local storage.\nThe folder ") +
                                 first.AbsolutePath() + QStringLiteral(" is not used: other users may read or write in it.")});
  // So is a title identifier that cannot name a folder.
  settings().TitleID = QStringLiteral("../GEO");
  ShowSavedQuizData();
  // The message of the refused copy is still in the list, so the new one is the second.
  ASSERT_EQ(Texts().size(), 2);
  EXPECT_TRUE(Texts()[1].contains(QStringLiteral("\"../GEO\" cannot name a folder in ") + SupportCacheFolder().AbsolutePath()))
      << Texts()[1].toStdString();
}

TEST_F(LocalPagesTest, ATitleOutsideAsciiShowsAsWritten) {
  const QString title = QStringLiteral("Capítulo 3 — Ondas");
  // The template decides how letters outside ASCII are written. A declared UTF-8 set, or bytes
  // that already hold UTF-8 text, gets the title as UTF-8. Otherwise each such letter becomes a
  // numeric reference, í being &#237;, which reads correctly whatever set the browser assumes.
  const struct {
    const char* what;
    QByteArray templ;
    QByteArray page;
  } cases[] = {
      {"a UTF-8 template gets UTF-8", "<meta charset=\"utf-8\"><h1>#QuizTitle#</h1>",
       "<meta charset=\"utf-8\"><h1>" + title.toUtf8() + "</h1>\n"},
      {"so does one holding UTF-8 text", "<p>\xc3\xa9t\xc3\xa9</p><h1>#QuizTitle#</h1>",
       "<p>\xc3\xa9t\xc3\xa9</p><h1>" + title.toUtf8() + "</h1>\n"},
      {"a template of no declared set gets references", "<h1>#QuizTitle#</h1>",
       "<h1>Cap&#237;tulo 3 &#8212; Ondas</h1>\n"},
      {"a Latin-1 template keeps its bytes", "<p>\xe9t\xe9</p><h1>#QuizTitle#</h1>",
       "<p>\xe9t\xe9</p><h1>Cap&#237;tulo 3 &#8212; Ondas</h1>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(Path(QStringLiteral("pbrowser/saveitORG.htm")), c.templ);
    ShowQuizScorePage(title, 1, 2);
    EXPECT_EQ(Read(Path(QStringLiteral("pbrowser/saveit.htm"))), c.page);
  }
  // A character beyond 16 bits is two units in a QString but must give one reference: U+1F600 is
  // 128512.
  EXPECT_EQ(NonAsciiAsReferences(QStringLiteral("a\U0001F600b")), QStringLiteral("a&#128512;b"));
}

TEST_F(LocalPagesTest, QuizPagesArePreparedIntoTheSupportFolder) {
  // An empty folder is enough to be found as the support folder. Without it the call would end in
  // the configuration message.
  QDir(dir.path()).mkpath(QStringLiteral("pbrowser"));
  Write(BookPath(QStringLiteral("chap3-QuizMe.htm")), "<a href='chap3-QuizMe-submit.htm'>Send data to your instructor</a>");
  Write(BookPath(QStringLiteral("chap3-QuizMe-StartMe.htm")), "start");
  Write(BookPath(QStringLiteral("u4_S.htm")), "<img src='x.png'>");
  const platform::FolderItem book(dir.filePath(QStringLiteral("Book")));

  p().quizzes().PrepareLocalHTMLQuiz(book.Child(QStringLiteral("chap3-QuizMe.htm")));
  EXPECT_EQ(Read(Path(QStringLiteral("pbrowser/chap3-QuizMe.htm"))),
            QByteArray("<a href='chap3-showit.htm'>Show saved data</a>\n"));
  // The start page is copied byte for byte, while the prepared page above gains a final line
  // break.
  EXPECT_EQ(Read(Path(QStringLiteral("pbrowser/chap3-QuizMe-StartMe.htm"))), QByteArray("start"));
  // A start page is opened from its copy.
  EXPECT_EQ(host.host.openedUrls.last(), QUrl::fromLocalFile(Path(QStringLiteral("pbrowser/chap3-QuizMe-StartMe.htm"))));

  // Both the original and the earlier copy have to go. The quiz page itself is then opened instead
  // of a start page.
  QFile::remove(BookPath(QStringLiteral("chap3-QuizMe-StartMe.htm")));
  QFile::remove(Path(QStringLiteral("pbrowser/chap3-QuizMe-StartMe.htm")));
  p().quizzes().PrepareLocalHTMLQuiz(book.Child(QStringLiteral("chap3-QuizMe.htm")));
  // The list is not cleared between the calls, so the newest address is the last one.
  EXPECT_EQ(host.host.openedUrls.last(), QUrl::fromLocalFile(Path(QStringLiteral("pbrowser/chap3-QuizMe.htm"))));

  p().quizzes().PrepareLocalHTMLQuiz(book.Child(QStringLiteral("u4_S.htm")));
  EXPECT_EQ(Read(Path(QStringLiteral("pbrowser/u4_S.htm"))),
            QByteArray("<img src='") + FolderUrl(book).toUtf8() + QByteArray("x.png'>\n"));
  EXPECT_TRUE(host.host.messages.isEmpty());
}

TEST_F(LocalPagesTest, TestPagesGoToTheTemporaryFolderAndTheBrowser) {
  Write(BookPath(QStringLiteral("Unit3_S.htm")), "<img src='p.png'>");
  Write(BookPath(QStringLiteral("Unit3_S-QuizMe-StartMe.htm")), "start");
  const platform::FolderItem book(dir.filePath(QStringLiteral("Book")));
  const platform::FolderItem temp = platform::TemporaryFolder();
  const platform::FolderItem page = book.Child(QStringLiteral("Unit3_S.htm"));
  const platform::FolderItem start = book.Child(QStringLiteral("Unit3_S-QuizMe-StartMe.htm"));
  // The page is the same in each case; target is what the caller wants shown and opened is what
  // the browser must get. They differ only for the page itself on Mac.
  struct Case {
    const char* what;
    QString platform;
    platform::FolderItem target;
    platform::FolderItem opened;
  } cases[] = {
      {"other platforms open the target", QStringLiteral("Linux"), page, page},
      {"Mac opens the rewritten copy", QStringLiteral("Mac"), page, temp.Child(QStringLiteral("Unit3_S.htm"))},
      {"a start page on Mac opens from the book", QStringLiteral("Mac"), start, start},
      {"a start page elsewhere too", QStringLiteral("Linux"), start, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set by hand so that both ways are tested on whichever system the tests run.
    settings().PlatformName = c.platform;
    host.host.openedUrls.clear();
    p().quizzes().ShowLocalHTMLTest(page, c.target);
    EXPECT_EQ(host.host.openedUrls, QList<QUrl>{QUrl::fromLocalFile(c.opened.AbsolutePath())});
    // The first case is a Linux one, so the rewritten copy is made even where the browser opens
    // the original.
    EXPECT_EQ(temp.Child(QStringLiteral("Unit3_S.htm")).ReadAll(),
              QByteArray("<img src='") + FolderUrl(book).toUtf8() + QByteArray("p.png'>\n"));
  }
  EXPECT_EQ(temp.Child(QStringLiteral("Unit3_S-QuizMe-StartMe.htm")).ReadAll(), QByteArray("start"));
}
