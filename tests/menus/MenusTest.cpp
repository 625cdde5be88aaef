// The menu bar's enabling at each refresh, for books and states of every kind, and what
// the menu items do.

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "BookFixture.h"
#include "LoopbackServer.h"
#include "app/App.h"
#include "authoring/AuthoringMode.h"
#include "authoring/HotList.h"
#include "authoring/HotListTable.h"
#include "menus/AboutWindow.h"
#include "menus/MenuHandlers.h"
#include "menus/MyMenuBar.h"
#include "menus/OptionsWindow.h"
#include "platform/ScriptedHost.h"
#include "window/Pages.h"

namespace {

// Encodes one blank white image as PNG in memory and writes those same bytes as page1.pag up to
// page<count>.pag, so the pages differ only in name. A count of 0 writes nothing.
void WritePages(BookFixture& book, int count) {
  QImage page(120, 160, QImage::Format_RGB32);
  page.fill(Qt::white);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  page.save(&buffer, "PNG");
  for (int n = 1; n <= count; ++n) book.WriteBookFile(QStringLiteral("page%1.pag").arg(n), png);
}

// Every item of the bar, section items and chapter items 23 to 50 included.
QList<QAction*> AllItems() {
  // The bar is a local that dies on return while callers go on using the actions, so these must
  // belong to something that outlives it.
  QList<QAction*> all;
  QMenuBar bar;
  AppObject().MyMenu().AttachTo(&bar);
  QList<QMenu*> menus;
  for (QAction* a : bar.actions())
    if (a->menu()) menus << a->menu();
  // Works through a queue: each submenu found is appended and visited later, so nesting can be of
  // any depth. An item that opens a submenu is listed as well as its contents; the top-level
  // menus' own actions are not.
  while (!menus.isEmpty()) {
    QMenu* m = menus.takeFirst();
    for (QAction* a : m->actions()) {
      if (a->isSeparator()) continue;
      all << a;
      if (a->menu()) menus << a->menu();
    }
  }
  return all;
}

// Each test starts from fresh settings and a temporary book folder. SetUp creates no Pages, so a
// test can prepare files and menu state first, then call Open or build Pages itself.
class MenuState : public ::testing::Test {
 protected:
  void SetUp() override {
    AppObject().settings = Settings();
    settings().ProgramFolder = book.folder();
  }
  void TearDown() override { pages.reset(); }
  void Open(const QString& extra) {
    QString chapters;
    // The single arg(c) fills every %1, so chapter 3 becomes "CHAP3|Chapter 3|3^Part|3".
    for (int c = 1; c <= 30; ++c) chapters += QStringLiteral("CHAP%1|Chapter %1|%1^Part|%1\r\n").arg(c);
    book.WriteTitles();
    // LASTPAGE matches the 32 page files written below. The case's extra lines come last, after
    // the chapters.
    book.WriteConfig(QStringLiteral("TITLE|Cell Biology\r\nTITLEID|BIO\r\nLASTPAGE|32\r\nFMPAGES|2\r\n") + chapters +
                     extra);
    WritePages(book, 32);
    // The titles, configuration and page files must be on disk before this point, because
    // Event_Open loads the book from them.
    pages = std::make_unique<Pages>();
    pages->Event_Open();
  }
  platform::ScopedHost scoped;
  BookFixture book;
  std::unique_ptr<Pages> pages;
};

TEST_F(MenuState, EveryItemEndsEnabledAtARefreshWhateverTheState) {
  LoopbackServer server;
  struct Case {
    const char* name;
    QString config;
    // Runs once the book is open and before the refresh, for state that is to change only after
    // loading.
    std::function<void()> after;
    bool fileItem1Shown;
    bool fileItem3Shown;
    bool specialShown;
  };
  const Case cases[] = {
      {"tracking off", QString(), [] {}, false, false, false},
      {"tracking on, no tracking file", QStringLiteral("TRACKING|TRUE\r\n"), [] {}, false, true, false},
      {"web-served", QStringLiteral("PAGELOC|") + server.Url(QStringLiteral("/book/")) + QStringLiteral("\r\n"), [] {},
       false, false, false},
      {"authoring mode", QStringLiteral("TRACKING|TRUE\r\n"),
       [] {
         settings().AuthoringMode = true;
         settings().KeyPollingOff = true;
       },
       false, true, false},
      {"the authoring tool's own title", QStringLiteral("CONF_TITLE|mirastep velmorapublish\r\n"), [] {}, false, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New settings drop the program folder along with the previous case's flags, so the folder has
    // to be set again.
    AppObject().settings = Settings();
    settings().ProgramFolder = book.folder();
    // A web-served copy that is already complete.
    QDir(book.path()).mkpath(QStringLiteral("Book"));
    QFile(book.path() + QStringLiteral("/Book/done.dat")).open(QIODevice::WriteOnly);
    pages.reset();
    // The menu outlives each Pages object. Starting from visible means that an expected false
    // shows the item was really hidden, not left over from the case before.
    AppObject().MyMenu().mnuSpecial.SetVisible(true);
    Open(c.config);
    // A refresh before the book has opened only enables items, so the visibility checks below need
    // a completed load.
    ASSERT_TRUE(pages->LoadComplete);
    c.after();
    MyMenuBar& m = AppObject().MyMenu();
    // Something else disabled items between two refreshes.
    for (QAction* a : AllItems()) a->setEnabled(false);
    ASSERT_TRUE(m.onRefresh);
    m.onRefresh();
    // (Qt reports a hidden item as disabled: only what shows can be chosen.)
    int shown = 0;
    for (QAction* a : AllItems())
      if (a->isVisible()) {
        ++shown;
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
      }
    // Keeps the loop above from passing without checking anything: if hardly any items were
    // visible, its expectations would rarely run.
    EXPECT_GE(shown, 30 + 30 + 1);
    // The configuration names 30 chapters and the index is the chapter number, so item 30 shows
    // and item 31 is the first hidden one.
    EXPECT_TRUE(m.mnuChap[30].Visible());
    EXPECT_TRUE(m.mnuChap[30].Enabled());
    EXPECT_FALSE(m.mnuChap[31].Visible());
    EXPECT_TRUE(m.mnuContentsMenu.Visible());
    EXPECT_EQ(m.mnuFile[1].Visible(), c.fileItem1Shown);
    EXPECT_EQ(m.mnuFile[3].Visible(), c.fileItem3Shown);
    EXPECT_EQ(m.mnuSpecial.Visible(), c.specialShown);
    EXPECT_EQ(scoped.host.quitCount, 0);
  }
}

// Pages is built but Event_Open is not called. The special item therefore stays visible, although
// a refresh with an ordinary book open hides it, while the disabled chapter item is still enabled.
TEST_F(MenuState, BeforeTheBookHasOpenedARefreshOnlyEnables) {
  pages = std::make_unique<Pages>();
  MyMenuBar& m = AppObject().MyMenu();
  m.mnuSpecial.SetVisible(true);
  m.mnuChap[5].SetVisible(true);
  m.mnuChap[5].SetEnabled(false);
  m.onRefresh();
  EXPECT_TRUE(m.mnuSpecial.Visible());
  EXPECT_TRUE(m.mnuChap[5].Enabled());
}

// ---- What the items do ----

class MenuItems : public ::testing::Test {
 protected:
  void SetUp() override {
    AppObject().settings = Settings();
    settings().ProgramFolder = platform::FolderItem(QDir::tempPath());
    pages = std::make_unique<Pages>();
    // No book is opened here, so the upper limit for chapter jumps is set by hand.
    pages->LastPage = 40;
  }
  void TearDown() override { pages.reset(); }
  MenuHandlers& menus() { return pages->menus(); }
  // Runs after the next modal window has opened.
  static void WhenModal(std::function<void(QWidget*)> act) {
    // Must be called before the action that opens the window: that action blocks, and the window's
    // own event loop fires this timer. After 200 rounds without a modal window, act receives null,
    // so callbacks check for it.
    QTimer::singleShot(0, [act] {
      for (int i = 0; i < 200 && !QApplication::activeModalWidget(); ++i) QCoreApplication::processEvents();
      act(QApplication::activeModalWidget());
    });
  }
  platform::ScopedHost scoped;
  std::unique_ptr<Pages> pages;
};

// A chapter tag's leading number is added to FMPages: "7 Cells" gives 12 + 7 = 19, "none" counts
// as 0 and gives 12, and "99" would give 111 but stops at LastPage, 40. Front-matter tags are page
// numbers themselves, so "5" gives 5.
TEST_F(MenuItems, ChapterItemsCountFromTheFrontMatterAndStayInTheBook) {
  pages->FMPages = 12;
  const struct {
    const char* tag;
    bool frontMatter;
    int page;  // 0: nothing is loaded
  } cases[] = {{"1", false, 13}, {"7 Cells", false, 19}, {"none", false, 12}, {"99", false, 40},
               {" 4", false, 16}, {"  4 Rocks", false, 16}, {" none", false, 12},
               {"5", true, 5},   {" 3", true, 3},   {"none", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // No case expects -1 as a page, so finding it afterwards proves that nothing was loaded.
    pages->CurPage = -1;
    if (c.frontMatter)
      menus().mnuChapFM_Action(QString::fromLatin1(c.tag));
    else
      menus().mnuChap_Action(QString::fromLatin1(c.tag));
    EXPECT_EQ(pages->CurPage, c.page ? c.page : -1);
  }
  // In authoring mode the page's hot-list is saved before the jump, into the page left.
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Book")));
  settings().ProgramFolder = platform::FolderItem(dir.path());
  settings().BookFileName = QStringLiteral("Book");
  settings().AuthoringMode = true;
  pages->CurPage = 7;
  // The row's first column is not part of the saved line, which begins with the second, "HOT".
  pages->authoring().HotListWindow().lbHot->AddRow({"1", "HOT", "1", "2", "3", "4", "x.pag", ""});
  // The jump goes to 12 + 2 = 14, yet the file is named after page 7, so saving has to happen
  // before CurPage changes.
  menus().mnuChap_Action(QStringLiteral("2"));
  EXPECT_EQ(pages->CurPage, 14);
  QFile saved(dir.path() + QStringLiteral("/Book/page7.dat"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().startsWith("HOT|1|2|3|4|x.pag|"));
}

TEST_F(MenuItems, WebAndHelpItemsOpenTheirAddresses) {
  Settings& s = settings();
  menus().mnuWeb_Action(2, QStringLiteral("http://example.org/a?b=1"));
  menus().mnuHelp_Action(4, QStringLiteral("mailto:help@example.org"));
  // Help 1 ignores its tag: the custom address first, then the publisher's, then the built-in one.
  menus().mnuHelp_Action(1, QStringLiteral("http://ignored.example/"));
  s.conf_PublisherHelpURL = QStringLiteral("http://publisher.example/help");
  menus().mnuHelp_Action(1, QString());
  // The publisher's address is still set here, so the next call shows that the custom one takes
  // precedence.
  s.CustomHelpMenu = QStringLiteral("http://custom.example/help");
  menus().mnuHelp_Action(1, QString());
  // A tag that only begins with the keyword is an address.
  menus().mnuHelp_Action(3, QStringLiteral("ShowOptionsX"));
  EXPECT_EQ(scoped.host.openedUrls,
            (QList<QUrl>{QUrl(QStringLiteral("http://example.org/a?b=1")), QUrl(QStringLiteral("mailto:help@example.org")),
                         QUrl(MenuHandlers::DefaultHelpURL()), QUrl(QStringLiteral("http://publisher.example/help")),
                         QUrl(QStringLiteral("http://custom.example/help")), QUrl(QStringLiteral("ShowOptionsX"))}));

  // The syllabus comes from a download: only web and mail addresses go to the desktop, and
  // no book address that the desktop would run.
  scoped.host.openedUrls.clear();
  // Web item 1 takes its address from Syllabus, which is why its tag is empty; item 3 below uses
  // its tag. Neither file: address reaches the host.
  pages->Syllabus = QStringLiteral("file:///etc/passwd");
  menus().mnuWeb_Action(1, QString());
  pages->Syllabus = QStringLiteral("https://school.example/syllabus");
  menus().mnuWeb_Action(1, QString());
  menus().mnuWeb_Action(3, QStringLiteral("file:///usr/share/applications/x.desktop"));
  EXPECT_EQ(scoped.host.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://school.example/syllabus"))});
}

TEST_F(MenuItems, FileItemsRunTheTrackingCommands) {
  // With no tracking data, the submission and the export each say so.
  menus().mnuFile_Action(2);
  menus().mnuFile_Action(6);
  // Stops the test if a message is missing, since the lines below index both.
  ASSERT_EQ(scoped.host.messages.size(), 2);
  EXPECT_EQ(scoped.host.messages[0].text, QStringLiteral("No tracking data available."));
  EXPECT_TRUE(scoped.host.messages[1].text.startsWith(QStringLiteral("Cannot read Tracking data from: ")));
  scoped.host.messages.clear();
  settings().SaveResultsAsHTML = true;
  menus().mnuFile_Action(1);
  // The saved-results page of the local quiz pages (opened, or its missing support folder
  // reported), not the tracking report.
  EXPECT_EQ(scoped.host.messages.size() + scoped.host.openedUrls.size(), 1);
}

TEST_F(MenuItems, HelpOpensTheOptionsWindowAndTheAboutBoxModally) {
  QString optionsTitle;
  WhenModal([&](QWidget* w) {
    optionsTitle = w ? w->windowTitle() : QString();
    // Clicking the button closes the window, which lets the blocked mnuHelp_Action return.
    if (auto* o = dynamic_cast<wOptions*>(w)) o->pbCancel->click();
  });
  // The keyword is matched without regard to case but only as a whole: "ShowOptionsX" is opened as
  // an address instead.
  menus().mnuHelp_Action(3, QStringLiteral("showoptions"));
  EXPECT_EQ(optionsTitle, QStringLiteral("Options"));

  QString aboutTitle;
  WhenModal([&](QWidget* w) {
    aboutTitle = w ? w->windowTitle() : QString();
    if (auto* a = dynamic_cast<About*>(w)) a->pbContinue->click();
  });
  menus().mnuHelp_Action(6, QString());
  EXPECT_EQ(aboutTitle, QStringLiteral("About this product"));
}

}  // namespace
