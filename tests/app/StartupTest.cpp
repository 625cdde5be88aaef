// The reader window's open and close events on fixture books.

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "BookFixture.h"
#include "app/App.h"
#include "app/AuthoringHandOff.h"
#include "app/BookStartup.h"
#include "media/InPageMedia.h"
#include "media/MoviePlayer.h"
#include "menus/MyMenuBar.h"
#include "platform/Volume.h"
#include "platform/ScriptedHost.h"
#include "platform/SpecialFolders.h"
#include "window/Pages.h"

namespace {

// Chapter 1 starts on page 1 and two front-matter pages come before it, so the book opens at page
// 3. LASTPAGE has to agree with the number of pictures WritePages makes. The text ends with a line
// end, which lets tests append further lines.
const QString kGoodConfig = QStringLiteral(
    "TITLE|Cell Biology\r\nTITLEID|BIO\r\nLASTPAGE|12\r\nFMPAGES|2\r\nCHAP1|Cells|1\r\n");

// A plain page picture for every page of the fixture book.
void WritePages(BookFixture& book) {
  // The picture is encoded once in memory and the same PNG bytes are written under all twelve
  // names.
  QImage page(120, 160, QImage::Format_RGB32);
  page.fill(Qt::white);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  page.save(&buffer, "PNG");
  for (int n = 1; n <= 12; ++n) book.WriteBookFile(QStringLiteral("page%1.pag").arg(n), png);
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppObject().settings = Settings();
    settings().ProgramFolder = book.folder();
  }

  void Open() {
    // The new window is built before the assignment destroys the old one, so a test that opens in
    // a loop has two for a moment. The settings are not renewed here; what a test has set before
    // the call stays in force.
    pages = std::make_unique<Pages>();
    pages->Event_Open();
  }

  QStringList MessageTexts() const {
    QStringList texts;
    for (const auto& m : scoped.host.messages) texts << m.text;
    return texts;
  }

  // Members are destroyed in reverse order: the window goes first, while the book folder and the
  // scripted host still exist.
  platform::ScopedHost scoped;
  BookFixture book;
  std::unique_ptr<Pages> pages;
};

TEST_F(StartupTest, OpensAUsableBook) {
  book.WriteTitles();
  book.WriteConfig(kGoodConfig);
  WritePages(book);
  Open();
  EXPECT_TRUE(scoped.host.messages.isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(scoped.host.quitCount, 0);
  EXPECT_FALSE(pages->QuickExitFlag);
  EXPECT_EQ(settings().BookFileName, QStringLiteral("Book"));
  EXPECT_EQ(pages->CurPage, 3);  // front matter plus the first chapter's page
  EXPECT_TRUE(pages->LoadComplete);
  EXPECT_EQ(settings().TrackingFilePath, QStringLiteral("None"));
  // The chapter that the book names is shown and can be chosen; the others are not shown.
  EXPECT_TRUE(AppObject().MyMenu().mnuChap[1].Visible());
  EXPECT_TRUE(AppObject().MyMenu().mnuChap[1].Enabled());
  EXPECT_FALSE(AppObject().MyMenu().mnuChap[2].Visible());
}

TEST_F(StartupTest, TheMediaArchiveIsLookedForInTheFolderNamedAfterTheBooksId) {
  book.WriteTitles();
  book.WriteConfig(kGoodConfig);
  WritePages(book);
  // Only BIO/Media.dat, the folder every reader of the archive uses; none in Book/.
  QDir(book.path()).mkpath(QStringLiteral("BIO"));
  {
    // The enclosing block destroys the volume before Open looks for the archive.
    platform::Volume v;
    ASSERT_TRUE(v.Open(book.path() + QStringLiteral("/BIO/Media.dat"), true));
    ASSERT_TRUE(v.Write(QStringLiteral("clip.mp4"), QByteArray(5000, 'v')));
  }
  Open();
  EXPECT_TRUE(settings().MediaDatExists);
  pages->inPageMedia().AutoPlayIPV(QStringLiteral("10|10|100|80|clip.mp4|"));
  // The clip was written only into the archive, never as a loose file of the book, so a movie file
  // with the same 5000 bytes has to come from there.
  const QString movie = pages->mp->Movie();
  ASSERT_FALSE(movie.isEmpty());
  QFile copy(movie);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), QByteArray(5000, 'v'));
}

// Each row prepares a book that lacks one thing the start needs, or has it in a form that does not
// fit. The last message has to be the fatal one, with one quit and no completed load.
TEST_F(StartupTest, FatalProblemsShowTheirMessageAndQuit) {
  struct Case {
    const char* name;
    std::function<void(BookFixture&)> prepare;
    QString message;
  };
  const QString config = QStringLiteral("Missing or invalid configuration file--cannot continue.");
  const QString pageFile = QStringLiteral("The page file is missing or invalid. Cannot continue.");
  const QList<Case> cases = {
      {"no book file", [](BookFixture& b) { b.WriteTitles(); }, config},
      {"no title list", [](BookFixture&) {}, config},
      {"renamed book (wrong password)",
       [](BookFixture& b) {
         b.WriteTitles();
         // Enciphered with the password for Other.vlf; after the renaming the reader derives one
         // from Book.vlf, which does not fit.
         b.WriteConfig(kGoodConfig, QStringLiteral("Other.vlf"));
         QFile::rename(b.path() + QStringLiteral("/Other.vlf"), b.path() + QStringLiteral("/Book.vlf"));
       },
       config},
      {"packed store without its check file",
       [](BookFixture& b) {
         b.WriteTitles();
         b.WriteConfig(kGoodConfig);
         // The title list and the configuration are good here, so the start gets past them and
         // stops at the page store, which has no Book.zrh beside it.
         b.WriteBookFile(QStringLiteral("Book.zrs"), QByteArray("pages"));
       },
       pageFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder of its own for each row, used in place of the fixture's book; otherwise files from
    // an earlier row would be found again.
    BookFixture fixture;
    AppObject().settings = Settings();
    settings().ProgramFolder = fixture.folder();
    scoped.host.messages.clear();
    scoped.host.quitCount = 0;
    c.prepare(fixture);
    Open();
    // An empty title list is reported on its own before the fatal message.
    ASSERT_FALSE(scoped.host.messages.isEmpty());
    EXPECT_EQ(scoped.host.messages.last().text, c.message);
    EXPECT_EQ(scoped.host.messages.last().icon, platform::Icon::Stop);
    // Only the "no title list" row has no titles.dat, so it expects two messages and the other
    // rows one.
    EXPECT_EQ(scoped.host.messages.size(), c.message == config && !QFile::exists(fixture.path() + "/titles.dat") ? 2 : 1)
        << MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scoped.host.quitCount, 1);
    EXPECT_TRUE(pages->QuickExitFlag);
    EXPECT_FALSE(pages->LoadComplete);
  }
}

TEST_F(StartupTest, DebugModeShowsTheTracesInOrder) {
  book.WriteTitles();
  book.WriteConfig(kGoodConfig);
  WritePages(book);
  // Set directly on the settings, without the Ctrl key or the splash window, and before the open
  // event that shows the traces.
  settings().DebugMode = true;
  Open();
  QStringList numbers;
  // Keeps the first word only: "7. Project file: ..." becomes "7.".
  for (const QString& t : MessageTexts()) numbers << t.section(QLatin1Char(' '), 0, 0);
  // Other start-up steps may add traces of their own between these.
  const QStringList expected = {"5.", "7.", "9.", "10.", "11.", "17.", "18.", "19.", "21."};
  // Counts how many expected numbers have been met in order. With 5., 6., 7. the count goes 1, 1,
  // 2: the extra 6. is passed over. A number that is missing or comes too early stops the count
  // there, so it ends below the list's size.
  int at = 0;
  for (const QString& n : numbers)
    if (at < expected.size() && n == expected[at]) ++at;
  EXPECT_EQ(at, expected.size()) << numbers.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(MessageTexts().contains(QStringLiteral("7. Project file: ") + book.path() + QStringLiteral("/Book.vlf")));
}

TEST(WindowPlacement, LeftEdgeByPagePosition) {
  struct Case {
    const char* position;
    int width, screenWidth, screenLeft, otherLeft, otherWidth, expected;
  };
  // Centred: (1920 - 1000) / 2 = 460, and 459 + 100 = 559 with a screen that starts at 100. LEFT
  // keeps 10 free before the other window where it can; at 1005 only 1005 - 1000 = 5 is left, and
  // a window that does not fit at all goes to 10. RIGHT starts 10 past the other window, 100 + 500
  // + 10 = 610; from 1210 a width of 800 would pass 1920, so it becomes 1920 - 800 - 10 = 1110. A
  // width of 0 means no other window, and an unknown position gives 0.
  const Case cases[] = {
      {"", 1000, 1920, 0, 0, 0, 460},
      {"CENTER", 1001, 1920, 100, 0, 0, 559},  // the half is truncated
      {"LEFT", 1000, 1920, 0, 1010, 500, 0},   // W + 10 = L1
      {"LEFT", 1000, 1920, 0, 1000, 500, 0},   // W = L1
      {"LEFT", 1000, 1920, 0, 1005, 500, 5},   // W <= L1 < W + 10
      {"LEFT", 1000, 1920, 0, 1500, 0, 10},    // no other window
      {"LEFT", 1000, 1920, 0, 900, 500, 10},
      {"RIGHT", 800, 1920, 0, 100, 500, 610},
      {"RIGHT", 800, 1920, 0, 700, 500, 1110},  // overflow: against the right edge
      {"RIGHT", 800, 1920, 0, 700, 0, 1110},
      {"MIDDLE", 800, 1920, 0, 700, 500, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowLeftFor(QString::fromLatin1(c.position), c.width, c.screenWidth, c.screenLeft, c.otherLeft,
                            c.otherWidth),
              c.expected)
        << c.position << " " << c.width << " " << c.otherLeft << " " << c.otherWidth;
}

TEST_F(StartupTest, CloseCleansUpOnlyWhenNoTrackingDialogIsOpen) {
  book.WriteTitles();
  book.WriteConfig(kGoodConfig);
  WritePages(book);
  // With the dialog open the temporary video has to survive the close; without it the close
  // deletes the file.
  for (bool dialogOpen : {true, false}) {
    SCOPED_TRACE(dialogOpen);
    Open();
    const QString temp = platform::TemporaryFolder().AbsolutePath() + QStringLiteral("/video.mp4");
    QFile f(temp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Set after the open event, so the list holds just this file when the window closes.
    settings().TempVideoFiles = {temp};
    settings().TrackingWindowOpened = dialogOpen;
    pages->Event_Close();
    EXPECT_TRUE(settings().ShuttingDown);
    EXPECT_EQ(QFile::exists(temp), dialogOpen);
    // Takes away the file that the first pass leaves, so that nothing stays in the shared
    // temporary folder.
    QFile::remove(temp);
  }
}

TEST_F(StartupTest, TheAuthoringToolsLaunchFileShowsTheModeSwitch) {
  book.WriteTitles();
  book.WriteConfig(kGoodConfig);
  WritePages(book);
  // Has to be there before the open event, which takes the path from it and removes the file. The
  // check at the end relies on there being no program at this path.
  ASSERT_TRUE(AuthoringHandOff::WriteLaunchFile(QStringLiteral("/opt/publish/bin/publish")));
  Open();
  EXPECT_TRUE(settings().VLPLaunched);
  EXPECT_EQ(settings().VLPStatus, 0);
  EXPECT_EQ(settings().VLPLaunchPath, QStringLiteral("/opt/publish/bin/publish"));
  // The window is never shown in this test, so isVisible would be false in any case; isHidden
  // tells whether the button itself was hidden.
  EXPECT_FALSE(pages->btnProcess->isHidden());
  // The launch file serves one start only.
  EXPECT_FALSE(platform::PreferencesFolder().Child(QString::fromLatin1(AuthoringHandOff::kLaunchFileName)).Exists());
  // A missing program is not started at close.
  pages->Event_Close();
  EXPECT_TRUE(scoped.host.startedPrograms.isEmpty());
}

}  // namespace

namespace {

TEST_F(StartupTest, TheExitItemClosesTheReaderWindow) {
  book.WriteTitles();
  book.WriteConfig(kGoodConfig);
  WritePages(book);
  Open();
  // Without this the window would be invisible from the start and the last check would prove
  // nothing.
  pages->show();
  AppObject().MyMenu().mnuFileQuit.action()->trigger();
  EXPECT_TRUE(settings().ShuttingDown);
  EXPECT_FALSE(pages->isVisible());
}

}  // namespace

namespace {

TEST_F(StartupTest, TheContentsMenuTurnsToChaptersSectionsAndFrontMatter) {
  book.WriteTitles();
  book.WriteConfig(kGoodConfig + QStringLiteral("CHAP2|Tissues|5|Membranes^7|Junctions^8\r\nCHAPFM|Preface|2\r\n"));
  WritePages(book);
  Open();
  MyMenuBar& m = AppObject().MyMenu();
  m.mnuChap[2].action()->trigger();
  EXPECT_EQ(pages->CurPage, 7);  // the chapter's page after the two front-matter pages
  // Guards the index below. Sections count from 0 while the chapter items use the book's own
  // numbers, so [1] is Junctions, page 8 + 2 = 10.
  ASSERT_EQ(m.ChapterSections(2).size(), 2u);
  m.ChapterSections(2)[1]->action()->trigger();
  EXPECT_EQ(pages->CurPage, 10);
  m.mnuChapFM.action()->trigger();
  EXPECT_EQ(pages->CurPage, 2);  // front matter: the page as given
  EXPECT_EQ(scoped.host.quitCount, 0);
}

}  // namespace

namespace {

// Without a tracking file only "Tracking Options" stays in the File menu, and the menu
// refresh lets the student choose it.
TEST_F(StartupTest, WithoutATrackingFileTheFileMenuOffersTrackingOptions) {
  book.WriteTitles();
  // Names two File menu items, so the test can tell the one that has to go, View, from the one
  // that stays, Options.
  book.WriteConfig(kGoodConfig + QStringLiteral("TRACKING|TRUE\r\nFILEMENU1|View\r\nFILEMENU3|Options\r\n"));
  WritePages(book);
  Open();
  ASSERT_EQ(settings().TrackingFilePath, QStringLiteral("None"));
  MyMenuBar& m = AppObject().MyMenu();
  // Calling an empty std::function throws, so the test stops here if no refresh was connected.
  ASSERT_TRUE(m.onRefresh);
  // Run directly, since no menu is opened here to set it off.
  m.onRefresh();
  EXPECT_FALSE(m.mnuFile[1].Visible());
  EXPECT_TRUE(m.mnuFile[3].Visible());
  EXPECT_TRUE(m.mnuFile[3].Enabled());
}

}  // namespace
