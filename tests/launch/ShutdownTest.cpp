// The folder-rights check at start-up and the shutdown routine.

#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "app/FolderRightsCheck.h"
#include "app/ScrambledText.h"
#include "app/LaunchOptions.h"

namespace {

// Checks which folder rights a start needs and what shutdown does in which order.
// FolderRightsCheck turns missing rights into one message and a set of flags, and
// TestReadWriteLocations stores the flags and either lets the start go on or shows the message and
// quits. ShutDownAll runs with its bookmark and media calls replaced by recorders, so that their
// order can be compared along with the timers, the tracking-file notice and the keep-list
// clean-up. ShutDownStarted lets it run once, and a test that wants another full run clears that
// flag first.
const char* const kTempWrite =
    "Cannot write to Specialfolder.Temporary.\nPlease configure this computer to provide Write rights to the "
    "Specialfolder.Temporary, then restart the program.\n";
const char* const kTempRead =
    "Cannot read from Specialfolder.Temporary.\nPlease configure this computer to provide Read rights to the "
    "Specialfolder.Temporary, then restart the program.\n";
const char* const kDocsWrite =
    "Cannot write to the Specialfolder.Documents.\nPlease configure this computer to provide Write rights to the "
    "Specialfolder.Documents, then restart the program.\n";
// The doubled spaces belong to the message. It is compared character by character, so tidying them
// here would break the test.
const char* const kDocsRead =
    "Cannot read from  the Specialfolder.Documents.\nPlease configure this computer to provide Read  rights to the "
    "Specialfolder.Documents, then restart the program.\n";

// Messages are joined in a fixed order: Temporary before Documents, and write before read within
// each. Missing write access to preferences gives no message, just a false flag, because Documents
// can stand in for that folder.
TEST(FolderRightsCheck, ReportsEveryMissingRightInOrder) {
  // A plain TEST has no fixture, so the home folder is moved here, and this must happen before the
  // folders below are looked up.
  ScopedHome home;
  const platform::FolderItem prefs = platform::PreferencesFolder(), temp = platform::TemporaryFolder(),
                             docs = platform::DocumentsFolder();
  struct Case {
    bool prefsW, tempW, tempR, docsW, docsR;
    QString message;
  };
  const Case cases[] = {
      {true, true, true, true, true, ""},
      {false, true, true, true, true, ""},
      {true, true, true, false, true, kDocsWrite},
      {true, false, true, true, false, QLatin1String(kTempWrite) + QLatin1String(kDocsRead)},
      {true, false, false, false, false,
       QLatin1String(kTempWrite) + kTempRead + QLatin1String(kDocsWrite) + kDocsRead},
  };
  for (const Case& c : cases) {
    // Fresh rights for each case, so that refusals do not add up from one to the next.
    platform::ScriptedFolderRights rights;
    if (!c.prefsW) rights.DenyWrite(prefs);
    if (!c.tempW) rights.DenyWrite(temp);
    if (!c.tempR) rights.DenyRead(temp);
    if (!c.docsW) rights.DenyWrite(docs);
    if (!c.docsR) rights.DenyRead(docs);
    const FolderRightsResult r = FolderRightsCheck::Check(prefs, temp, docs, rights);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.prefsWritable, c.prefsW);
    EXPECT_EQ(r.tempWritable, c.tempW);
    EXPECT_EQ(r.docsWritable, c.docsW);
  }
}

class StartupRightsTest : public LaunchTest {};

// With all rights present, the folder trace is the one message shown, and it does not stop the
// start.
TEST_F(StartupRightsTest, AllRightsLetStartUpGoOnAndDebugModeNamesTheFolders) {
  settings().DebugMode = true;
  EXPECT_TRUE(pages->launch().TestReadWriteLocations());
  EXPECT_TRUE(settings().PrefsFolderWritable && settings().TempFolderWritable && settings().DocsFolderWritable);
  EXPECT_EQ(host.host.quitCount, 0);
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].text,
            QStringLiteral("8. SpecialFolder.Temporary: \n") + platform::TemporaryFolder().AbsolutePath() +
                QStringLiteral("\n\nSpecialFolder.Documents: \n") + platform::DocumentsFolder().AbsolutePath() +
                QStringLiteral("\n"));
}

TEST_F(StartupRightsTest, PreferencesNotWritableSendsPerUserFilesToDocuments) {
  rights.rights.DenyWrite(platform::PreferencesFolder());
  EXPECT_TRUE(pages->launch().TestReadWriteLocations());
  EXPECT_FALSE(settings().PrefsFolderWritable);
  EXPECT_TRUE(settings().DocsFolderWritable);
  EXPECT_TRUE(host.host.messages.isEmpty());
  // The folder is chosen from the flags that the check has just stored in the settings.
  EXPECT_EQ(FolderRightsCheck::PerUserFolder(settings()), platform::DocumentsFolder());
}

// Debug mode is on, yet a single message appears: the start ends at the missing right, before the
// folder trace. The quit is requested from the host and also marked in QuickExitFlag, which keeps
// shutdown from showing the tracking-file notice.
TEST_F(StartupRightsTest, AMissingRightEndsTheProgramWithoutTheTrace) {
  settings().DebugMode = true;
  rights.rights.DenyWrite(platform::DocumentsFolder());
  EXPECT_FALSE(pages->launch().TestReadWriteLocations());
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].text, QLatin1String(kDocsWrite));
  EXPECT_EQ(host.host.messages[0].icon, platform::Icon::None);
  EXPECT_EQ(host.host.messages[0].caption, QString());
  EXPECT_EQ(host.host.quitCount, 1);
  EXPECT_TRUE(pages->QuickExitFlag);
}

// The two hooks record their names in calls, which gives the tests the order of the steps. The
// start state is a local book with bookmarks on and every listed timer running, so a test changes
// only what it is about.
class ShutdownTest : public LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    LaunchOptions& l = pages->launch();
    l.WriteBookMarkPage = [this] { calls << QStringLiteral("bookmark"); };
    l.StopSoundVideo = [this] {
      calls << QStringLiteral("stop");
      // The media are stopped after shutdown has begun, so no stop page is loaded.
      EXPECT_TRUE(settings().ShutDownStarted);
    };
    settings().AllowBookmarks = true;
    settings().PageLoc = QStringLiteral("Local");
    for (Timer* t : timers()) {
      // A long period, so that no timer fires while a test is running.
      t->SetPeriod(100000);
      t->SetMode(2);
      t->SetEnabled(true);
    }
  }
  // A timer that shutdown has to stop is checked only if it is in this list, and the count of 11
  // in the tests must change along with it.
  std::vector<Timer*> timers() const {
    Pages& p = *pages;
    return {p.CheckExitTimer, p.ClipTimer,   p.PollTimer,      p.tmrMacRefresh,   p.tmrRefreshPages, p.QueryTimer,
            p.tmrDrawHot,     p.tmrVideoUpdate, p.tmrVideoUpdate1, p.tmrAutoAdvance, p.tmrSubmitBackup};
  }
  int running() const {
    int n = 0;
    for (Timer* t : timers()) n += t->IsRunning();
    return n;
  }
  QStringList calls;
};

// The second call must do nothing: ShutDownStarted is already set, so each hook is recorded once.
// Here the media stop before the bookmark is written.
TEST_F(ShutdownTest, StopsEveryTimerAndWritesTheBookmarkOnce) {
  ASSERT_EQ(running(), 11);
  pages->launch().ShutDownAll();
  pages->launch().ShutDownAll();
  EXPECT_EQ(running(), 0);
  EXPECT_EQ(calls, (QStringList{"stop", "bookmark"}));
  EXPECT_TRUE(settings().ShutDownStarted);
}

// A web book and an existing tracking file are set up so that the clean-up and the notice would
// both have a reason to run. The Mac path skips them and still stops the timers and the media. The
// platform name is given in lower case here and as "Mac" further down, and both must count.
TEST_F(ShutdownTest, OnTheMacTheBookmarkComesFirstAndNothingElseFollows) {
  settings().PlatformName = QStringLiteral("mac");
  settings().PageLoc = QStringLiteral("https://x");
  const QString tracking = QDir(home.path()).filePath(QStringLiteral("S.tk4"));
  Write(platform::FolderItem(tracking), "x");
  settings().TrackingFilePath = tracking;
  pages->lbDat.AddRow(QStringLiteral("row"));
  pages->launch().ShutDownAll();
  EXPECT_EQ(calls, (QStringList{"bookmark", "stop"}));
  EXPECT_EQ(running(), 0);
  EXPECT_TRUE(host.host.messages.isEmpty());
  // Reading a keep-list would have replaced this row or cleared it.
  EXPECT_EQ(pages->lbDat.ListCount(), 1);  // no keep-list clean-up
}

TEST_F(ShutdownTest, NothingHappensBeforeABookIsOpen) {
  // An empty title stands for no open book. Shutdown then returns before it sets ShutDownStarted,
  // so a later call can still do the whole work.
  settings().TitleID.clear();
  pages->launch().ShutDownAll();
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(running(), 11);
  EXPECT_FALSE(settings().ShutDownStarted);
}

// The notice needs a path that is neither empty nor "none", a file that exists there, no authoring
// tool as the starter and no early exit. Each case after the first fails one of these.
TEST_F(ShutdownTest, TellsWhereTheTrackingFileIsOnlyWhenThereIsOne) {
  const QString tracking = QDir(home.path()).filePath(QStringLiteral("Student.tk4"));
  Write(platform::FolderItem(tracking), "x");
  struct Case {
    const char* why;
    QString path;
    QString vlpLaunchPath;
    bool quickExit;
    bool notice;
  };
  const Case cases[] = {
      {"a tracking file", tracking, "", false, true},
      {"none", "none", "", false, false},
      {"empty", "", "", false, false},
      {"a deleted file", tracking + QStringLiteral("x"), "", false, false},
      {"started by the authoring tool", tracking, "/tool", false, false},
      {"an early exit", tracking, "", true, false},
  };
  for (const Case& c : cases) {
    // Without this reset every case after the first would return at once and show no message,
    // whatever its settings.
    settings().ShutDownStarted = false;
    settings().TrackingFilePath = c.path;
    settings().VLPLaunchPath = c.vlpLaunchPath;
    pages->QuickExitFlag = c.quickExit;
    // The host keeps all messages, so the count for a case is right only if those of the case
    // before are gone.
    host.host.messages.clear();
    pages->launch().ShutDownAll();
    ASSERT_EQ(host.host.messages.size(), c.notice ? 1 : 0) << c.why;
    if (c.notice) {
      EXPECT_EQ(host.host.messages[0].text, QStringLiteral("Your tracking file is ") + tracking);
      EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("Tracking file"));
      EXPECT_EQ(host.host.messages[0].icon, platform::Icon::Note);
      EXPECT_EQ(host.host.messages[0].buttons, platform::Buttons::Ok);
    }
  }
}

// ShutDownAll takes no list name, so the list must be Book.lst in the program folder, matching the
// book name Book. The page location makes it a web book; with the fixture's "Local" nothing would
// be deleted.
TEST_F(ShutdownTest, AWebBookIsCleanedByItsKeepListAndBookmarksCanBeOff) {
  settings().AllowBookmarks = false;
  settings().PageLoc = QStringLiteral("https://books.example/bio");
  const platform::FolderItem page = Program(QStringLiteral("Book")).Child(QStringLiteral("page1.pag"));
  Write(page, "x");
  const platform::FolderItem kept = Program(QStringLiteral("Book")).Child(QStringLiteral("page2.pag"));
  Write(kept, "x");
  // A well-formed list that names one of the two pages.
  QByteArray list;
  // The list has to name something that is in the folder, since one that keeps nothing is not
  // acted on and page1.pag would stay.
  ASSERT_TRUE(EncodeScrambledText("page2.pag\r\n", 7, &list));
  Write(Program(QStringLiteral("Book.lst")), list);
  pages->launch().ShutDownAll();
  EXPECT_FALSE(page.Exists());
  EXPECT_TRUE(kept.Exists());
  EXPECT_EQ(calls, QStringList{"stop"});
  // The Mac's shorter shutdown writes no bookmark either.
  settings().ShutDownStarted = false;
  settings().PlatformName = QStringLiteral("Mac");
  // The first shutdown has already recorded its "stop", which would otherwise be counted again.
  calls.clear();
  pages->launch().ShutDownAll();
  EXPECT_EQ(calls, QStringList{"stop"});
  settings().PlatformName = QStringLiteral("Linux");
}

}  // namespace
