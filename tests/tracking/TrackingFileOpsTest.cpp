// Backing up and moving the tracking file.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "TrackingFixture.h"
#include "tracking/Backup.h"
#include "tracking/TrackingActions.h"
#include "window/Controls.h"

namespace {

// Runs the backup and move actions on a real tracking file in the test's own folder and checks the
// messages, the target, the pointer file and the settings afterwards. Copy and Move first queue
// the save dialog's answers, then arm the answer to the confirmation box, then start the action,
// since the action shows both while it runs. SetUp records the starting state that Unchanged
// compares with after a backup or a refused move. The scripted host collects messages and dialogs,
// so a test that acts several times has to clear or count them.
const QString kText = QStringLiteral("|Ann|Lee|S100|B2|BIO Quiz|3/15/24|10:30 AM|3|4|75.00%|");

// Answers the confirmation box as soon as it is shown.
void AnswerBox(bool proceed) {
  // The flag is captured by value because the box is answered later, inside the action, when
  // AnswerBox has already returned.
  WhenModal<Backup>([proceed](Backup& box) { (proceed ? box.pbContinue : box.pbCancel)->click(); });
}

class FileOpsTest : public TrackingTest {
 protected:
  void SetUp() override {
    TrackingTest::SetUp();
    current = CurrentFile(QStringLiteral("t.tk4"), kText);
    pointerBefore = Bytes(tracking::PointerFile().AbsolutePath());
  }
  void Copy(const QStringList& answers) {
    host.host.saveFileAnswers = answers;
    AnswerBox(true);
    actions.CopyTrackingFile();
  }
  void Move(const QStringList& answers) {
    host.host.saveFileAnswers = answers;
    AnswerBox(true);
    actions.MoveTrackingFile();
  }
  // Compares the pointer's raw bytes, the path in the settings and the text read back, so a change
  // to one of the three is enough to fail. The read depends on the pointer as well: the last test
  // gets an empty text for a file the pointer does not name.
  bool Unchanged() const {
    return Bytes(tracking::PointerFile().AbsolutePath()) == pointerBefore && settings().TrackingFilePath == current &&
           ReadTrackingFile(QString(), current) == kText;
  }
  QStringList Captions() const {
    QStringList c;
    for (const auto& m : host.host.messages) c << m.caption;
    return c;
  }

  TrackingActions actions{nullptr};
  QString current;
  QByteArray pointerBefore;
};

const QString kExtension =
    QStringLiteral("Tracking file must have .tk4 extension.\nPlease enter a tracking file name that ends with: .tk4");

}  // namespace

TEST_F(FileOpsTest, BackupCopiesWhereTheStudentChooses) {
  const QString dest = Path(QStringLiteral("Backup.TK4"));
  Put(dest, "an older file");
  // Three answers give three dialogs: x.txt and y lack the extension and the student is asked
  // again, then Backup.TK4 passes, as the extension's letter case does not count. The older file
  // put there is overwritten.
  Copy({Path(QStringLiteral("x.txt")), Path(QStringLiteral("y")), dest});
  EXPECT_EQ(Texts().mid(0, 2), (QStringList{kExtension, kExtension}));
  ASSERT_EQ(host.host.messages.size(), 3);
  EXPECT_EQ(host.host.messages[2].caption, QStringLiteral("Backup Complete"));
  EXPECT_EQ(host.host.messages[2].text,
            QStringLiteral("Your Tracking file has been saved as: \n") + dest +
                QStringLiteral("\n\nMake a note of this location so you can easily find your backup in the future."));
  EXPECT_EQ(Bytes(dest), Bytes(current));
  EXPECT_EQ(host.host.fileDialogs[0].suggestedName, QStringLiteral("t.tk4"));
  EXPECT_TRUE(Unchanged());
  // The dialog asked nothing about the existing file: the copy's own checks decide.
  for (const auto& d : host.host.fileDialogs) EXPECT_EQ(d.replace, platform::ReplaceQuestion::DontAsk);
}

TEST_F(FileOpsTest, BackupRefusesTheFileItselfByAnyPath) {
  QDir(dir.path()).mkdir(QStringLiteral("sub"));
  ASSERT_TRUE(QFile::link(current, Path(QStringLiteral("link.tk4"))));
  // The same file by three routes: another letter case, a symbolic link and a detour through sub,
  // which has to exist for that path to resolve.
  for (const QString& same : {Path(QStringLiteral("T.TK4")), Path(QStringLiteral("link.tk4")),
                              Path(QStringLiteral("sub/../t.tk4"))}) {
    host.host.messages.clear();
    Copy({same});
    ASSERT_EQ(host.host.messages.size(), 1) << same.toStdString();
    EXPECT_EQ(host.host.messages[0].text, QStringLiteral("Action cancelled. Tracking file not backed up."));
    EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("Backup Cancelled"));
    EXPECT_TRUE(Unchanged());
  }
  // Holds on a file system that tells case apart. There T.TK4 would be a new file, yet the backup
  // is refused because a name that differs in case alone counts as the same.
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("T.TK4"))));
}

TEST_F(FileOpsTest, BackupCancelledOrRefusedSaysSo) {
  // The box's Cancel: nothing at all.
  host.host.saveFileAnswers = {Path(QStringLiteral("b.tk4"))};
  AnswerBox(false);
  actions.CopyTrackingFile();
  EXPECT_TRUE(host.host.messages.isEmpty());
  // No dialog was opened, so the box comes before the question for a target.
  EXPECT_TRUE(host.host.fileDialogs.isEmpty());
  // The save dialog dismissed.
  Copy({});
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("Action cancelled. Tracking file not backed up.")});
  // A target that may not be written gets no copy, and the student hears of it.
  host.host.messages.clear();
  tracking::SetWriteCheck([](const platform::FolderItem& i) { return !i.Path().contains(QLatin1String("locked")); });
  Copy({Path(QStringLiteral("locked.tk4"))});
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_TRUE(host.host.messages[0].text.startsWith(QLatin1String("The Tracking file could not be copied to: ")));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("locked.tk4"))));
  EXPECT_TRUE(Unchanged());
}

TEST_F(FileOpsTest, MoveTakesTheFileAndThePointerAlong) {
  const QString dest = Path(QStringLiteral("moved.tk4"));
  Put(dest, "another tracking file");
  // Taken before the move, since the old path is gone afterwards.
  const QByteArray bytes = Bytes(current);
  Move({Path(QStringLiteral("moved.txt")), dest});
  EXPECT_EQ(Texts(), (QStringList{kExtension, QStringLiteral("Your data has been saved in:\n") + dest}));
  EXPECT_EQ(Captions().last(), QStringLiteral("Move Complete"));
  EXPECT_FALSE(QFileInfo::exists(current));
  EXPECT_EQ(Bytes(dest), bytes);
  EXPECT_EQ(settings().TrackingFilePath, dest);
  // The pointer file holds the path as UTF-8 in Base64, followed by a line break.
  EXPECT_EQ(Bytes(tracking::PointerFile().AbsolutePath()), dest.toUtf8().toBase64() + "\n");
  EXPECT_EQ(ReadTrackingFile(QString(), dest), kText);
  for (const auto& d : host.host.fileDialogs) EXPECT_EQ(d.replace, platform::ReplaceQuestion::DontAsk);
}

// A rename cannot cross from one file system to another, so here the content has to be copied and
// the old file removed. Machines without /dev/shm skip the test.
TEST_F(FileOpsTest, MoveAcrossFileSystems) {
  QTemporaryDir elsewhere(QStringLiteral("/dev/shm/tracking-XXXXXX"));
  if (!elsewhere.isValid()) GTEST_SKIP() << "no second file system";
  const QString onTmpfs = elsewhere.filePath(QStringLiteral("t.tk4"));
  WriteTrackingFile(kText, onTmpfs);
  // CurrentFile would use the test's folder, so the file, its pointer and the settings path are
  // set one by one here.
  ASSERT_TRUE(tracking::WritePointer(onTmpfs));
  settings().TrackingFilePath = onTmpfs;
  const QString dest = Path(QStringLiteral("disk.tk4"));
  Move({dest});
  EXPECT_FALSE(QFileInfo::exists(onTmpfs));
  EXPECT_EQ(ReadTrackingFile(QString(), dest), kText);
  EXPECT_EQ(settings().TrackingFilePath, dest);
}

TEST_F(FileOpsTest, MoveRefusals) {
  ASSERT_TRUE(QFile::link(current, Path(QStringLiteral("link.tk4"))));
  Move({Path(QStringLiteral("link.tk4"))});
  Move({});
  tracking::SetWriteCheck([](const platform::FolderItem& i) { return !i.Path().contains(QLatin1String("locked")); });
  Move({Path(QStringLiteral("locked.tk4"))});
  AnswerBox(false);
  actions.MoveTrackingFile();
  // Four attempts give three messages: Cancel in the box stays silent. A move onto the file itself
  // is reported in the backup's words, the dismissed dialog and the locked target in the move's.
  EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Action cancelled. Tracking file not backed up."),
                                  QStringLiteral("Action cancelled. Tracking file not moved."),
                                  QStringLiteral("Action cancelled. Tracking file not moved.")}));
  EXPECT_EQ(Captions(), (QStringList{"Backup Cancelled", "Move Cancelled", "Move Cancelled"}));
  EXPECT_TRUE(Unchanged());

  // No pointer: there is no file to move.
  host.host.messages.clear();
  // Comes after the Unchanged check, which reads the pointer.
  tracking::PointerFile().Delete();
  Move({Path(QStringLiteral("x.tk4"))});
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("File not found"));
  EXPECT_TRUE(QFileInfo::exists(current));
}

TEST_F(FileOpsTest, APointerThatCannotBeWrittenAfterAMoveIsReported) {
  // Refuses writes to the pointer file alone, so the tracking file is moved first and then the
  // step that records its new place fails.
  tracking::SetWriteCheck(
      [](const platform::FolderItem& i) { return !i.Path().endsWith(QLatin1String("ZRV-savedfolder.dat")); });
  const QString dest = Path(QStringLiteral("moved.tk4"));
  Move({dest});
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].text,
            QStringLiteral("Your Tracking file has been moved to: ") + dest +
                QStringLiteral("\nChoose it with File, Change Tracking Options, Open before you go on."));
  EXPECT_EQ(ReadTrackingFile(QString(), dest), QString());  // the pointer still names the old place
  EXPECT_EQ(Bytes(tracking::PointerFile().AbsolutePath()), pointerBefore);
}
