// Activities: where the Flash file comes from (book folder, media archive, web copy), the
// player window's size and place, the outside player, labs, and quizzes and tests.

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "ActivationFixture.h"
#include "BookFixture.h"
#include "LoopbackServer.h"
#include "app/ScrambledText.h"
#include "platform/Volume.h"

namespace {

class ActivityLaunch : public ActivationFixture {
 public:
  FlashRolvy& Player() { return p().media().FlashRolvyWindow(); }
};

TEST_F(ActivityLaunch, ABookWithAMediaArchivePlaysItsCopyFromTheTemporaryFolder) {
  WriteBookFile(QStringLiteral("act.swf"));
  WriteArchive({QStringLiteral("act.swf")}, true);
  Click(QStringLiteral("act.swf"));
  ASSERT_EQ(loads.size(), 1u);
  const platform::FolderItem copy = platform::TemporaryFolder().Child(QStringLiteral("act.swf"));
  EXPECT_EQ(QString::fromUtf8(copy.ReadAll()), QStringLiteral("archived act.swf"));
  ASSERT_EQ(settings().TempMediaFiles.size(), 1);
  EXPECT_EQ(settings().TempMediaFiles[0], copy);
  EXPECT_TRUE(h().startedPrograms.isEmpty());

  // A member the archive lacks goes to the outside player, though the book folder has it.
  WriteBookFile(QStringLiteral("other.swf"));
  Click(QStringLiteral("other.KTS"));
  EXPECT_EQ(Started(), QStringList{BookPath(QStringLiteral("MacXRolvy"))});
  EXPECT_EQ(h().clipboard, QStringLiteral("other.KTS"));
  EXPECT_EQ(p().curPagename, QStringLiteral("MacXRolvy"));
  EXPECT_EQ(Activities().last(), QStringLiteral("other.KTS|"));
}

TEST_F(ActivityLaunch, ThePlayerWindowIsSizedByTheNameAndPlacedBesideTheReader) {
  p().resize(900, 700);
  WriteBookFile(QStringLiteral("X_VLP_700x500_a.swf"));
  WriteBookFile(QStringLiteral("intro.swf"));
  Click(QStringLiteral("X_VLP_700x500_a.swf"));
  FlashRolvy& w = Player();
  EXPECT_EQ(w.HTMLV->size(), QSize(700, 500));
  EXPECT_EQ(QSize(w.Width(), w.Height()), QSize(701, 501));
  EXPECT_EQ(w.Top(), ReaderTop());
  EXPECT_EQ(w.Left(), ReaderLeft() + (900 - 701) / 2);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("VelmoraPublish"));

  // Centred on a reader window 700 high.
  settings().CenterDialogBoxes = true;
  p().display().SetWindowSize(900, 700);
  Click(QStringLiteral("intro.SWF"));
  EXPECT_EQ(w.HTMLV->size(), QSize(640, 480));
  EXPECT_EQ(w.Top(), ReaderTop() + 109);

  // LEFT and RIGHT beside the reader window.
  settings().CenterDialogBoxes = false;
  settings().PagePosition = QStringLiteral("LEFT");
  Click(QStringLiteral("intro.swf"));
  EXPECT_EQ(w.Left(), ReaderLeft() + 10);
  settings().PagePosition = QStringLiteral("RIGHT");
  Click(QStringLiteral("intro.swf"));
  EXPECT_EQ(w.Left(), ReaderLeft() + 900 - 641 - 10);
}

TEST_F(ActivityLaunch, AWindowTallerThanTheScreenScrolls) {
  settings().TitleID = QStringLiteral("QJ2");
  WriteBookFile(QStringLiteral("Aqua.swf"));
  h().setScreenGeometry(QRect(0, 0, 1280, 600), QRect(0, 0, 1280, 600));
  settings().ScreenAvailHeight = 600;
  Click(QStringLiteral("Aqua.swf"));
  FlashRolvy& w = Player();
  EXPECT_EQ(w.Top(), 20);
  EXPECT_EQ(w.Height(), 580);
  EXPECT_EQ(w.Width(), 805 + 21);
  EXPECT_FALSE(w.vscroll->isHidden());
  EXPECT_EQ(w.vscroll->maximum(), 98);
  EXPECT_EQ(w.vscroll->value(), 98);
  // Activated, the window gives its scroll bar the keyboard, so that the arrow keys scroll.
  w.HTMLV->setFocus();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(w.isActiveWindow());
  EXPECT_TRUE(w.vscroll->hasFocus());
}

TEST_F(ActivityLaunch, OnTheMacTheActivityOpensInTheBrowser) {
  settings().PlatformName = QStringLiteral("Mac");
  WriteBookFile(QStringLiteral("S_quiz.swf"));
  WriteBookFile(QStringLiteral("S_quiz.htm"));
  WriteBookFile(QStringLiteral("VLP_700x0_a.swf"));
  Click(QStringLiteral("S_quiz.swf"));
  FlashRolvy& w = Player();
  EXPECT_EQ(QSize(w.Width(), w.Height()), QSize(321, 241));
  EXPECT_FALSE(w.isVisible());
  ASSERT_EQ(h().startedPrograms.size(), 1);
  EXPECT_EQ(h().startedPrograms[0].program, QStringLiteral("open"));
  EXPECT_EQ(h().startedPrograms[0].arguments,
            (QStringList{QStringLiteral("-a"), QStringLiteral("Safari"),
                         QUrl::fromLocalFile(BookPath(QStringLiteral("S_quiz.htm"))).toString()}));

  // Without a companion page, the wrapper page frames the movie at the name's size.
  Click(QStringLiteral("VLP_700x0_a.swf"));
  EXPECT_EQ(w.HTMLV->size(), QSize(640, 480));
  const platform::FolderItem page = platform::TemporaryFolder().Child(QStringLiteral("study.htm"));
  const QString text = QString::fromLatin1(page.ReadAll());
  EXPECT_TRUE(text.contains(QStringLiteral("width=\"700\" height=\"0\""))) << text.toStdString();
  EXPECT_EQ(h().startedPrograms.last().arguments.last(), QUrl::fromLocalFile(page.AbsolutePath()).toString());
  EXPECT_TRUE(loads.empty());

  // Nothing is written or opened while the temporary folder may not be written.
  settings().TempFolderWritable = false;
  page.Delete();
  Click(QStringLiteral("VLP_700x0_a.swf"));
  EXPECT_FALSE(page.Exists());
  EXPECT_EQ(h().startedPrograms.size(), 2);
}

TEST_F(ActivityLaunch, LabsStartTheLabProgramOnlyForALabFileOfTheBook) {
  h().clipboard = QStringLiteral("before");
  p().ClipTimer->SetMode(0);
  Click(QStringLiteral("missing.lab"));
  EXPECT_EQ(h().clipboard, QStringLiteral("before"));
  EXPECT_FALSE(p().ClipTimer->IsRunning());
  EXPECT_TRUE(h().startedPrograms.isEmpty());

  // The program itself is not looked for: a missing one is still asked for.
  WriteBookFile(QStringLiteral("Lab2.LAB"));
  Click(QStringLiteral("Lab2.LAB"));
  EXPECT_EQ(h().clipboard, QStringLiteral("Lab2.LAB"));
  EXPECT_TRUE(p().ClipTimer->IsRunning());
  ASSERT_EQ(h().startedPrograms.size(), 1);
  EXPECT_EQ(h().startedPrograms[0].workingFolder, dir.path() + QStringLiteral("/Book"));
  EXPECT_TRUE(Activities().isEmpty());
}

TEST_F(ActivityLaunch, QuizAndTestBanks) {
  ASSERT_TRUE(BookFixture::BindCipher());
  QByteArray scrambled;
  ASSERT_TRUE(EncodeScrambledText("  |TF|Q|T|  ", 4, &scrambled));
  WriteBookFile(QStringLiteral("PRE-u1.qiz"), scrambled);
  WriteBookFile(QStringLiteral("u2.qiz"), scrambled);

  Click(QStringLiteral("chapquiz.exe PRE-u1.qiz"));
  EXPECT_TRUE(settings().PreTestFlag);
  EXPECT_EQ(settings().QuizBankText, QStringLiteral("|TF|Q|T|"));
  EXPECT_EQ(quizWindows, QStringList{QStringLiteral("|TF|Q|T|")});  // a bank without a line end is its own title
  EXPECT_EQ(Activities().last(), QStringLiteral("chapquiz.exe PRE-u1.qiz|"));

  Click(QStringLiteral("u2.qiz"));
  EXPECT_FALSE(settings().PreTestFlag);

  // A missing bank opens no window over the bank read before.
  h().messages.clear();
  Click(QStringLiteral("gone.qz2"));
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("The quiz file gone.qz2 is missing.")});
  EXPECT_EQ(settings().QuizBankText, QStringLiteral("|TF|Q|T|"));

  // One that is there but empty, or a folder in its place, is damaged, not missing.
  WriteBookFile(QStringLiteral("empty.qz2"), QByteArray());
  QDir().mkpath(dir.path() + QStringLiteral("/Book/folder.qz2"));
  for (const char* name : {"empty.qz2", "folder.qz2"}) {
    h().messages.clear();
    Click(QString::fromLatin1(name));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("The question bank ") + QString::fromLatin1(name) +
                                      QStringLiteral(" is damaged and cannot be opened.")});
  }
  EXPECT_EQ(quizWindows.size(), 2);
}

// A web-served book: files are fetched into the book folder from PageLoc.
class WebActivityLaunch : public ActivityLaunch {
 public:
  void SetUp() override {
    ActivityLaunch::SetUp();
    ASSERT_TRUE(server.IsListening());
    settings().PageLoc = server.Url(QStringLiteral("/book/"));
  }
  LoopbackServer server;
};

TEST_F(WebActivityLaunch, AFlashFileIsFetchedOnceAndPlayedFromTheLocalCopy) {
  server.Serve(QStringLiteral("/book/act.swf"), "movie");
  Click(QStringLiteral("act.swf"));
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(QString::fromUtf8(platform::FolderItem(BookPath(QStringLiteral("act.swf"))).ReadAll()), QStringLiteral("movie"));
  Click(QStringLiteral("act.swf"));
  EXPECT_EQ(loads.size(), 2u);
  EXPECT_EQ(server.Requests(QStringLiteral("/book/act.swf")), 1);
  EXPECT_FALSE(p().StopWebDownload);
  EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(WebActivityLaunch, AFlashFileTheServerLacksFetchesTheAnimationAndItsMediaForThePlayer) {
  server.Serve(QStringLiteral("/book/anim.kts"), "activity x|pic1.BMP|loop.wav|");
  server.Serve(QStringLiteral("/book/pic1.PNG"), "png");
  server.Serve(QStringLiteral("/book/loop.wav"), "wav");
  WriteBookFile(QStringLiteral("loop.wav"), QByteArray());  // an empty copy is fetched again
  Click(QStringLiteral("anim.kts"));
  EXPECT_TRUE(Texts().isEmpty());
  EXPECT_EQ(server.Requests(QStringLiteral("/book/anim.swf")), 1);
  EXPECT_EQ(QString::fromUtf8(platform::FolderItem(BookPath(QStringLiteral("pic1.PNG"))).ReadAll()), QStringLiteral("png"));
  EXPECT_EQ(QString::fromUtf8(platform::FolderItem(BookPath(QStringLiteral("loop.wav"))).ReadAll()), QStringLiteral("wav"));
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("anim.swf"))));
  EXPECT_EQ(Started(), QStringList{BookPath(QStringLiteral("MacXRolvy"))});
  EXPECT_EQ(Activities(), QStringList{QStringLiteral("anim.kts|")});
}

}  // namespace
