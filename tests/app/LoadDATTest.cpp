// The reader window's configuration reader and page-store check on fixture books.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "BookFixture.h"
#include "app/App.h"
#include "app/BookStartup.h"
#include "app/PageStoreCheck.h"
#include "menus/MyMenuBar.h"
#include "platform/ScriptedHost.h"
#include "window/Pages.h"

namespace {

// Runs the reader window's start-up code on book files written to a fixture folder. SetUp resets
// the shared settings, points them at that folder and lists one title. A test then writes a
// configuration, calls LoadDAT and reads the outcome from the settings, the window, the menu bar
// and the messages that the scripted host recorded. The page-store test calls its check directly
// in the same surroundings.
class LoadDATTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings belong to the application object and outlast a test, so values from an earlier
    // test would otherwise remain. They are filled in before the window is created.
    AppObject().settings = Settings();
    settings().ProgramFolder = book.folder();
    settings().BookFileName = QStringLiteral("Book.vlf");
    settings().VLFBookFlag = true;
    pages = std::make_unique<Pages>();
    pages->lbTitles.AddRow(QStringLiteral("Book.vlf"));
  }
  // The window goes first, while the scripted host and the book folder still exist.
  void TearDown() override { pages.reset(); }

  platform::ScopedHost scoped;
  BookFixture book;
  std::unique_ptr<Pages> pages;
};

TEST_F(LoadDATTest, ReadsTheBookAndAppliesItsKeys) {
  book.WriteConfig(QStringLiteral("TITLE|Cell Biology\r\nTITLEID|BIO\r\nCHAP1|Cells|3\r\nLASTPAGE|20\r\n"
                                  "TRACKING|TRUE\r\nFILEMENU1|View\r\n"));
  pages->startup().LoadDAT();
  const Settings& s = settings();
  MyMenuBar& m = AppObject().MyMenu();
  EXPECT_TRUE(s.LoadDATFlag);
  EXPECT_TRUE(s.ConfigUsable);
  EXPECT_TRUE(scoped.host.messages.isEmpty());
  EXPECT_EQ(s.VLFFileName, QStringLiteral("Book.vlf"));
  EXPECT_EQ(pages->windowTitle(), QStringLiteral("Cell Biology"));
  EXPECT_EQ(s.TitleID, QStringLiteral("BIO"));
  EXPECT_EQ(pages->LastPage, 20);
  EXPECT_EQ(pages->LastContentPage, 20);
  EXPECT_EQ(s.PageLoc, QStringLiteral("Local"));
  EXPECT_EQ(s.OptionalConfigName, QStringLiteral("Book.conf"));
  EXPECT_TRUE(s.CloseModal);
  // The list box holds one row for each of the six configuration lines, with the key in column 0
  // and the fields after it. Column 2 of the CHAP1 row is therefore its page, 3.
  ASSERT_EQ(pages->lbDat.ListCount(), 6);
  EXPECT_EQ(pages->lbDat.Cell(2, 0), QStringLiteral("CHAP1"));
  EXPECT_EQ(pages->lbDat.Cell(2, 2), QStringLiteral("3"));
  // The configuration has no FILEMENU6 row, so this is the program's own text.
  EXPECT_EQ(m.mnuFile[6].Text(), QStringLiteral("Save Tracking Data as Text..."));
  EXPECT_EQ(m.mnuFile[1].Text(), QStringLiteral("View"));
  EXPECT_FALSE(m.mnuFile[1].Visible());  // the open event shows File items by tracking state
  EXPECT_TRUE(m.mnuChap[1].Visible());
  EXPECT_FALSE(m.mnuChap[2].Visible());
  EXPECT_TRUE(m.mnuContentsMenu.Visible());
}

TEST_F(LoadDATTest, AWebBooksFolderIsNotCleanedAtStartUp) {
  const QString program = book.folder().AbsolutePath();
  const struct {
    const char* name;
    QStringList lists;  // keep-lists in the program folder, each naming nothing
  } cases[] = {
      {"a list under the book's name without extension", {"Book.lst"}},
      {"a list under the book file's name", {"Book.vlf.lst"}},
      {"both", {"Book.lst", "Book.vlf.lst"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Called again by hand so that each case starts with fresh settings and a new window with one
    // title. The folder is the same one throughout.
    SetUp();
    book.WriteConfig(QStringLiteral("TITLE|Cell Biology\r\nTITLEID|BIO\r\nPAGELOC|https://books.example/bio/\r\n"));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/Book")));
    // No keep-list names this page, so a clean-up that followed the lists would delete it.
    QFile page(program + QStringLiteral("/Book/page1.pag"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("x");
    page.close();
    for (const QString& name : c.lists) {
      QFile list(program + QLatin1Char('/') + name);
      ASSERT_TRUE(list.open(QIODevice::WriteOnly));
      list.write("7");  // a well-formed list that names nothing
    }
    pages->startup().LoadDAT();
    EXPECT_EQ(settings().PageLoc, QStringLiteral("https://books.example/bio/"));
    EXPECT_TRUE(QFile::exists(program + QStringLiteral("/Book/page1.pag")));
    // The folder is shared by the cases, so a list left behind would turn the second case into the
    // third.
    for (const QString& name : c.lists) QFile::remove(program + QLatin1Char('/') + name);
  }
}

TEST_F(LoadDATTest, TitleListBoxesAndAnUntitledBook) {
  book.WriteConfig(QStringLiteral("TITLE|\r\nTITLEID|X\r\n"));
  // The first run has an empty title list and the second has two entries. The host keeps its
  // messages across both runs, so they are checked together in that order.
  pages->lbTitles.DeleteAllRows();
  pages->startup().LoadDAT();
  pages->lbTitles.AddRow(QStringLiteral("Book.vlf"));
  pages->lbTitles.AddRow(QStringLiteral("Other.vlf"));
  pages->startup().LoadDAT();
  ASSERT_EQ(scoped.host.messages.size(), 2);
  EXPECT_EQ(scoped.host.messages[0].text, QStringLiteral("No titles found"));
  EXPECT_EQ(scoped.host.messages[1].text, QStringLiteral("Multiple titles found"));
  for (const auto& msg : scoped.host.messages) {
    EXPECT_EQ(msg.caption, QStringLiteral("Title List"));
    EXPECT_EQ(msg.buttons, platform::Buttons::Ok);
  }
  EXPECT_TRUE(settings().ConfigUsable);  // reading goes on with the first row
  // The TITLE row is present but empty, and the window falls back to this name.
  EXPECT_EQ(pages->windowTitle(), QStringLiteral("New Project"));
}

// The two flags tell failures apart: LoadDATFlag says that the file was read, ConfigUsable that
// its keys made sense. A missing file clears both, while a renamed one sets the first and leaves
// the second false.
TEST_F(LoadDATTest, MissingRenamedOrOutsideBooksAreNotUsable) {
  pages->startup().LoadDAT();
  EXPECT_FALSE(settings().LoadDATFlag);
  EXPECT_FALSE(settings().ConfigUsable);

  // Renamed: enciphered under another file name, so it reads but no key matches.
  book.WriteConfig(QStringLiteral("TITLE|T\nTITLEID|X"), QStringLiteral("Old.vlf"));
  ASSERT_TRUE(QFile::rename(QDir(book.path()).filePath(QStringLiteral("Old.vlf")),
                            QDir(book.path()).filePath(QStringLiteral("Book.vlf"))));
  pages->startup().LoadDAT();
  EXPECT_TRUE(settings().LoadDATFlag);
  EXPECT_FALSE(settings().ConfigUsable);

  // A title list entry may not lead out of the program folder.
  QDir(book.path()).mkpath(QStringLiteral("inner"));
  // The program folder moves one level down, so ../Book.vlf leads to a file that does exist,
  // outside that folder.
  settings().ProgramFolder = platform::FolderItem(QDir(book.path()).filePath(QStringLiteral("inner")));
  book.WriteConfig(QStringLiteral("TITLE|T"), QStringLiteral("Book.vlf"));
  settings().BookFileName = QStringLiteral("../Book.vlf");
  pages->startup().LoadDAT();
  EXPECT_FALSE(settings().LoadDATFlag);
  EXPECT_FALSE(settings().ConfigUsable);
}

TEST_F(LoadDATTest, WithTrackingOffOnlyTheMacHidesTheFileMenu) {
  QString config = QStringLiteral("TITLE|Cell Biology\r\nTRACKING|FALSE\r\nLASTPAGE|40\r\n");
  // The call to arg fills all three %1 marks, giving rows such as CHAP7|Chapter 7|7. Thirty
  // chapters keep item 25 below the highest number, so the Mac branch does not remove it.
  for (int i = 1; i <= 30; ++i) config += QStringLiteral("CHAP%1|Chapter %1|%1\r\n").arg(i);
  book.WriteConfig(config);
  const struct {
    const char* platform;
    bool fileMenu;
  } cases[] = {{"Linux", true}, {"Mac", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform);
    MyMenuBar& m = AppObject().MyMenu();
    // The menu bar is shared by the cases, so the File menu is shown again before each run.
    m.mnuFileMenu.SetVisible(true);
    // Set before LoadDAT, which reads the configuration for this platform.
    settings().PlatformName = QString::fromLatin1(c.platform);
    pages->startup().LoadDAT();
    ASSERT_TRUE(settings().ConfigUsable);
    EXPECT_FALSE(settings().TrackingEnabled);
    pages->LoadComplete = true;
    ASSERT_TRUE(m.onRefresh);
    m.onRefresh();
    EXPECT_EQ(m.mnuFileMenu.Visible(), c.fileMenu);
    if (c.fileMenu) EXPECT_TRUE(m.mnuFileQuit.Visible());
    // A chapter past the 22 that the refresh enables keeps its state on either side.
    EXPECT_TRUE(m.mnuChap[25].Visible());
    EXPECT_TRUE(m.mnuChap[25].Enabled());
    // Put back so that the next case loads its book from the same state as the first.
    pages->LoadComplete = false;
  }
}

// The flag must move in both directions. Without a check file it is set, a matching check file
// clears it, and a changed store sets it again.
TEST_F(LoadDATTest, PageStoreCheckSetsTheBadPageFlag) {
  settings().BookFileName = QStringLiteral("Book");
  const platform::FolderItem store = book.WriteBookFile(QStringLiteral("Book.zra"), QByteArray(5000, 'p'));
  pages->startup().CheckHashFileOnPages(store.AbsolutePath());
  EXPECT_TRUE(pages->BadPageFileFlag);

  ASSERT_TRUE(WritePageCheckFile(store, store.Parent().Child(QStringLiteral("Book.zrh"))));
  pages->startup().CheckHashFileOnPages(store.AbsolutePath());
  EXPECT_FALSE(pages->BadPageFileFlag);

  // Only the last byte differs and the length is still 5000, so comparing sizes would not notice
  // the change. The check file is still the one written for the earlier content.
  book.WriteBookFile(QStringLiteral("Book.zra"), QByteArray(4999, 'p') + 'q');
  pages->startup().CheckHashFileOnPages(store.AbsolutePath());
  EXPECT_TRUE(pages->BadPageFileFlag);
}

}  // namespace
