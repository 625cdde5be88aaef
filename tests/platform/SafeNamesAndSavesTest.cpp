// Child refuses every name that could leave its folder; the atomic write reports each
// failed step with the old file untouched and nothing left behind.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/AtomicWrite.h"
#include "platform/FolderItem.h"
#include "platform/PathGuard.h"
#include "platform/ScriptedHost.h"

#include <unistd.h>

using platform::FolderItem;

namespace {

// Runs the name lookup and the atomic save against real temporary folders, links included. The
// first fixture lays out a folder with links that lead in and out of it, then asks for names that
// must be refused and names that must be found. The second starts from one saved file and saves
// over it with a fault set at a numbered step, through a link, and beside leftover temporary
// files. The fault number outlives the call that sets it, so a test sets it before a save and the
// teardown puts it back to 0.
class SafeNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath(QStringLiteral("book/sub"));
    put(QStringLiteral("x"), "outside");
    put(QStringLiteral("book/page1.pag"), "inside");
    put(QStringLiteral("book/sub/a.png"), "inside too");
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("x")), root.filePath(QStringLiteral("book/out"))));
    ASSERT_TRUE(QFile::link(root.path(), root.filePath(QStringLiteral("book/updir"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("book/page1.pag")), root.filePath(QStringLiteral("book/in"))));
    book = FolderItem(root.filePath(QStringLiteral("book")));
  }
  // A failed ASSERT_TRUE returns from this helper only, so SetUp carries on after it. The bytes
  // reach the disk when f closes on leaving the scope.
  void put(const QString& relative, const QByteArray& bytes) {
    QFile f(root.filePath(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QTemporaryDir root;
  FolderItem book;
};

TEST_F(SafeNames, ChildRefusesEveryNameThatCouldLeaveItsFolder) {
  // One sample of each way out: parent steps, percent-encoding, an embedded NUL, an absolute path,
  // drive letters, backslashes and links. "sub/a.png" exists and stays inside, yet is refused
  // because Child takes a single name; paths of several parts go through InternalPath or
  // SafeSubPath. "OUT" is here because lookup ignores case, so it must not reach the link "out"
  // either.
  const QString hostile[] = {QStringLiteral(".."),        QStringLiteral("../x"),     QStringLiteral("."),
                             QStringLiteral("a/../../x"), QStringLiteral("%2e%2e/x"), QStringLiteral("sub/a.png"),
                             QStringLiteral("x") + QChar(0) + QStringLiteral("y"),
                             root.filePath(QStringLiteral("x")),                      QStringLiteral("C:\\x"),
                             QStringLiteral("C:x"),       QStringLiteral("..\\x"),    QStringLiteral("out"),
                             QStringLiteral("OUT"),       QStringLiteral("updir"),    QStringLiteral("")};
  for (const QString& name : hostile) {
    // A refused name gives a null item, and what is called on that item has to fail quietly.
    const FolderItem item = book.Child(name);
    EXPECT_TRUE(item.IsNull()) << qPrintable(name);
    EXPECT_FALSE(item.Exists()) << qPrintable(name);
    EXPECT_TRUE(item.ReadAll().isEmpty()) << qPrintable(name);
    EXPECT_FALSE(item.WriteAllAtomic("written")) << qPrintable(name);
    EXPECT_FALSE(item.Delete()) << qPrintable(name);
    // A child of a null item is null too, so chaining calls cannot lead back to a real file.
    EXPECT_TRUE(item.Child(QStringLiteral("x")).IsNull()) << qPrintable(name);
    EXPECT_FALSE(platform::SafeChild(book, name)) << qPrintable(name);
  }
  // "%2e%2e" is only a name; ".vlf" names with dots and a 5,000-character name are names too,
  // and find nothing outside.
  EXPECT_EQ(book.Child(QStringLiteral("...vlf")).Path(), book.Path() + QStringLiteral("/...vlf"));
  EXPECT_FALSE(book.Child(QString(5000, QLatin1Char('a'))).Exists());
  EXPECT_EQ(QFile(root.filePath(QStringLiteral("x"))).size(), 7);
  // What stays: plain names, a link that stays inside, the program's own multi-part paths.
  EXPECT_EQ(book.Child(QStringLiteral("PAGE1.PAG")).ReadAll(), "inside");
  EXPECT_EQ(book.Child(QStringLiteral("in")).ReadAll(), "inside");
  EXPECT_EQ(book.InternalPath(QStringLiteral("sub/a.png")).ReadAll(), "inside too");
  // The backslash counts as a separator here and case is ignored, so this finds sub/a.png.
  EXPECT_EQ(platform::SafeSubPath(book, QStringLiteral("sub\\A.PNG"))->ReadAll(), "inside too");
  EXPECT_FALSE(FolderItem::IsBareName(QStringLiteral("a/b")));
  EXPECT_TRUE(FolderItem::IsBareName(QStringLiteral("page1.pag")));
}

class AtomicSave : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    target = FolderItem(dir.filePath(QStringLiteral("Tracking.tk4")));
    ASSERT_TRUE(target.WriteAllAtomic(kOld));
  }
  // A failed ASSERT ends a test early, so the fault is cleared here and not only in the test
  // bodies.
  void TearDown() override { platform::SetAtomicWriteFault(0); }
  // Temporary files start with a dot, so without QDir::Hidden one left behind would go unseen.
  QStringList Entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

  static constexpr const char* kOld = "the old results";
  QTemporaryDir dir;
  FolderItem target;
};

TEST_F(AtomicSave, EachStepFailedInTurnIsReportedAndLeavesTheOldFileAndNothingElse) {
  const QByteArray fresh(200000, 'n');
  platform::SetAtomicWriteFault(0);
  ASSERT_TRUE(target.WriteAllAtomic(kOld));
  platform::SetAtomicWriteFault(0);
  ASSERT_TRUE(target.WriteAllAtomic(fresh));
  // The loop bound comes from a completed save of the same bytes the loop will fail, so it follows
  // any change in the number of steps.
  const int steps = platform::AtomicWriteStepCount();
  // The lower limit matters: with a count of 0 the loop below would not run and the test would
  // pass without checking a failure.
  ASSERT_GE(steps, 7);  // create, permissions, write, sync, close, open folder, link, rename, folder sync
  for (int failAt = 1; failAt <= steps; ++failAt) {
    platform::SetAtomicWriteFault(0);
    // Written with the fault off, so each round starts from the old bytes whatever the round
    // before left.
    ASSERT_TRUE(target.WriteAllAtomic(kOld));
    platform::SetAtomicWriteFault(failAt);
    QString error;
    EXPECT_FALSE(platform::WriteFileAtomic(target.Path(), fresh, &error)) << "step " << failAt;
    EXPECT_FALSE(error.isEmpty()) << "step " << failAt;
    platform::SetAtomicWriteFault(0);
    // The old bytes must be there even when the failing step comes after the rename; the save then
    // has to put the old file back.
    EXPECT_EQ(target.ReadAll(), QByteArray(kOld)) << "step " << failAt << ": " << qPrintable(error);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Tracking.tk4")}) << "step " << failAt;
  }
  // Past the last step, the save goes through.
  platform::SetAtomicWriteFault(steps + 1);
  EXPECT_TRUE(target.WriteAllAtomic(fresh));
  EXPECT_EQ(target.ReadAll(), fresh);
}

TEST_F(AtomicSave, KeepsPermissionsWritesThroughLinksAndCleansOnlyItsOwnLeftovers) {
  QFile::setPermissions(target.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  ASSERT_TRUE(target.WriteAllAtomic("new"));
  // The rename puts a new file in place, so the old mode has to be carried over. A private 0600
  // file would lack ReadGroup and a common 0644 one would show ReadOther; only the kept 0640
  // passes all three checks.
  const QFile::Permissions kept = QFile::permissions(target.Path());
  EXPECT_TRUE(kept.testFlag(QFile::ReadGroup));
  EXPECT_FALSE(kept.testFlag(QFile::ReadOther));
  EXPECT_FALSE(kept.testFlag(QFile::WriteGroup));
  const FolderItem link(dir.filePath(QStringLiteral("current.tk4")));
  ASSERT_TRUE(QFile::link(target.Path(), link.Path()));
  // Renaming onto the link's own path would replace the link by a plain file and leave the target
  // old.
  ASSERT_TRUE(link.WriteAllAtomic("through"));
  EXPECT_TRUE(QFileInfo(link.Path()).isSymLink());
  EXPECT_EQ(target.ReadAll(), "through");
  EXPECT_FALSE(FolderItem(dir.path()).WriteAllAtomic("x"));

  // Both have the leading dot, the target's name, ".vrsave-" and six characters, with or without
  // "~". They stand in sorted order ("Z" before "a") to match the sorted result below.
  const QStringList leftovers{QStringLiteral(".Tracking.tk4.vrsave-ZZZZZZ~"), QStringLiteral(".Tracking.tk4.vrsave-a1B2c3")};
  // Near misses that must survive: three characters instead of six, no leading dot, another
  // target's name, no ".vrsave-".
  const QStringList others{QStringLiteral(".Tracking.tk4.vrsave-abc"), QStringLiteral("Tracking.tk4.vrsave-abcdef"),
                           QStringLiteral(".Other.tk4.vrsave-abcdef"), QStringLiteral("Tracking.tk4.Ab12Cd")};
  for (const QString& name : leftovers + others) ASSERT_TRUE(FolderItem(dir.filePath(name)).WriteAllAtomic("x"));
  // Within the hour a leftover may be a second reader's save running now: it stays.
  const QDateTime now = QDateTime::currentDateTime();
  // The clock is passed in, so the files age without waiting: 50 minutes is under the hour and
  // removes nothing, two hours removes both.
  EXPECT_TRUE(platform::RemoveAtomicWriteLeftovers(target, now.addSecs(50 * 60)).isEmpty());
  QStringList removed = platform::RemoveAtomicWriteLeftovers(target, now.addSecs(2 * 60 * 60));
  removed.sort();
  EXPECT_EQ(removed, leftovers);
  for (const QString& name : others) EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << qPrintable(name);
}

TEST_F(AtomicSave, TheNextSaveRemovesItsTargetsLeftoversOlderThanAnHourAndKeepsNewerOnes) {
  // What a kill during a save leaves: the temporary file, and the second name of the old
  // file made just before the rename (a hard link, which counts as a change of the file).
  const QString temp = dir.filePath(QStringLiteral(".Tracking.tk4.vrsave-Q1w2E3"));
  const QString linked = dir.filePath(QStringLiteral(".Tracking.tk4.vrsave-Q1w2E3~"));
  ASSERT_TRUE(FolderItem(temp).WriteAllAtomic("half a save"));
  // The old file was last written long ago; its second name was made now.
  {
    QFile old(target.Path());
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
  }
  // Both names now share one file whose modification time is 30 days old. The linked name must
  // still survive the save a minute later, so its age cannot be taken from the modification time.
  ASSERT_EQ(::link(QFile::encodeName(target.Path()).constData(), QFile::encodeName(linked).constData()), 0);
  const QString other = dir.filePath(QStringLiteral(".Other.tk4.vrsave-Q1w2E3"));
  ASSERT_TRUE(FolderItem(other).WriteAllAtomic("another file's"));

  platform::ScopedHost scoped;
  const QDateTime now = QDateTime::currentDateTime();
  // The removing case has to stay last, since the leftovers are not made again between rounds.
  const struct {
    const char* when;
    QDateTime clock;
    bool removed;
  } cases[] = {{"a minute later", now.addSecs(60), false},
               {"59 minutes later", now.addSecs(59 * 60), false},
               {"two hours later", now.addSecs(2 * 60 * 60), true}};
  for (const auto& c : cases) {
    scoped.host.setNow(c.clock);
    ASSERT_TRUE(target.WriteAllAtomic(c.when)) << c.when;
    EXPECT_EQ(target.ReadAll(), QByteArray(c.when));
    // Exactly one of the two may be true: the file exists or this round removed it.
    EXPECT_NE(QFileInfo::exists(temp), c.removed) << c.when;
    EXPECT_NE(QFileInfo::exists(linked), c.removed) << c.when;
    EXPECT_TRUE(QFileInfo::exists(other)) << c.when;  // another target's
  }
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral(".Other.tk4.vrsave-Q1w2E3"), QStringLiteral("Tracking.tk4")}));
}

}  // namespace
