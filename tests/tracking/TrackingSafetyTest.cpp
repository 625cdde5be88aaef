// The tracking file under failed saves, two writers at once and cuts.

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QSet>

#include "TrackingFixture.h"
#include "platform/AtomicWrite.h"
#include "tracking/ResultMessage.h"
#include "tracking/TrackingActions.h"
#include "tracking/TrackingStartup.h"
#include "window/Pages.h"
#include "tracking/TrackingText.h"

namespace {

// Puts a tracking file through failed writes, a held lock, two writing processes, cuts at
// successive bytes and leftovers of broken saves, and checks that acknowledged results stay and
// refused saves change nothing. Record drives most of this: it puts kMessage on the clipboard,
// lets GetClipBoardResults check and save it, and returns the last message shown, which is matched
// against CouldNotSave or the words of a good save. The write fault and the lock wait outlive a
// single call, so they have to be set back.
const QString kHeader = QStringLiteral("|Ann|Lee|S100|B2|");
// Sends 10 points possible, then 7 correct; CouldNotSave spells out 7 out of 10 and 70%, so the
// two have to change together.
const QString kMessage = QStringLiteral("ZRV|Lab 9|3/15/24|10:30|10|7|70%|");

// The message of a result not saved, with the cause the shared writer gives.
QString CouldNotSave(const QString& cause) {
  return QStringLiteral("You correctly answered 7 out of 10 questions.\n\nYour score is: 70%\n\nYour data could not "
                        "be saved. ") +
         cause +
         QStringLiteral("\n\nTo save results, insert the media containing your tracking file or click File, "
                        "Change Tracking Options to select a tracking file.");
}

// Builds n records with distinct titles; for i = 2 the text is Quiz 2|3/15/24|10:32|2|9|20.00% |
// with the blank of a submitted score. The score is filler, not worked out from 2 of 9.
QString Records(int n) {
  QString text;
  for (int i = 0; i < n; ++i)
    text += tracking::RecordText({QStringLiteral("Quiz %1").arg(i), QStringLiteral("3/15/24"), QStringLiteral("10:3%1").arg(i),
                                  QString::number(i), QStringLiteral("9"), QStringLiteral("%1.00% ").arg(i * 10)});
  return text;
}

class TrackingSafety : public TrackingTest {
 protected:
  void TearDown() override {
    // Turned off before the base tidies up, so a test that stops halfway leaves no fault for the
    // cleanup or the next test.
    platform::SetAtomicWriteFault(0);
    TrackingTest::TearDown();
  }
  // An activity's result left on the clipboard, recorded; the message shown.
  QString Record() {
    host.host.clipboard = kMessage;
    // Cleared so that the message returned belongs to this save.
    host.host.messages.clear();
    actions.GetClipBoardResults();
    return host.host.messages.isEmpty() ? QString() : host.host.messages.back().text;
  }
  // Hidden names are included because files left by a broken save start with a dot.
  QStringList Entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
  QStringList Titles(const QString& path) const {
    QStringList titles;
    for (const tracking::Result& r : tracking::ResultsOf(tracking::SplitFields(ReadTrackingFile(QString(), path))))
      titles << r.title;
    return titles;
  }
  static QString Title() { return QStringLiteral("BIO Lab 9"); }
  // Gives BIO Lab 9|3/15/24|10:30|7|10|70%|, the title with its book ID and the counts in the
  // record's order.
  static QString NewRecord() {
    return tracking::RecordText(tracking::ResultOf(tracking::ParseResultMessage(kMessage), Title()));
  }
  TrackingActions actions{nullptr};
};

TEST_F(TrackingSafety, ASaveFailedAtAnyStepSaysSoAndKeepsTheFileAsItWas) {
  const QString path = CurrentFile(QStringLiteral("t.tk4"), kHeader + Records(3));
  platform::SetAtomicWriteFault(0);
  ASSERT_TRUE(Record().contains(QStringLiteral("Your data has been saved in:")));
  // Read right after a save that went through, so it counts the steps of a full write. The loop
  // then makes each of them fail once, starting at 1 because 0 means no fault.
  const int steps = platform::AtomicWriteStepCount();
  // With a count of 0 the loop would try no step and the test would pass without checking
  // anything.
  ASSERT_GE(steps, 7);
  const QByteArray kept = Bytes(path);
  for (int failAt = 1; failAt <= steps; ++failAt) {
    platform::SetAtomicWriteFault(failAt);
    EXPECT_EQ(Record(), CouldNotSave(QStringLiteral("The tracking file ") + path + QStringLiteral(" could not be written.")))
        << "step " << failAt;
    EXPECT_TRUE(settings().TrackingSaveFailed) << "step " << failAt;
    platform::SetAtomicWriteFault(0);
    EXPECT_EQ(Bytes(path), kept) << "step " << failAt;
    // Neither a half-written copy nor a lock file may stay beside the tracking file.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("t.tk4")}) << "step " << failAt;
  }
}

TEST_F(TrackingSafety, ALockHeldElsewhereMakesTheSaveFailWithinTheWait) {
  const QString path = CurrentFile(QStringLiteral("t.tk4"), kHeader);
  QLockFile other(tracking::LockPathFor(path));
  ASSERT_TRUE(other.tryLock(0));
  // Shortened so that the refusal comes quickly; it is set to 5000 further down, once the saves
  // are done.
  tracking::SetLockWait(200);
  EXPECT_EQ(Record(), CouldNotSave(QStringLiteral("The tracking file ") + path + QStringLiteral(" is in use by another program.")));
  other.unlock();
  EXPECT_TRUE(Record().contains(QStringLiteral("saved in")));
  tracking::SetLockWait(5000);
  // One title, not two: the refused save added nothing.
  EXPECT_EQ(Titles(path), QStringList{Title()});
}

TEST_F(TrackingSafety, TwoReadersAppendingAtOnceLoseNoAcknowledgedResult) {
  const QString path = CurrentFile(QStringLiteral("shared.tk4"), kHeader);
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess a, b;
  for (QProcess* p : {&a, &b}) {
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::SeparateChannels);
  }
  const QString helper = QStringLiteral(VELMORA_BIN_DIR "/tracking_appender");
  a.start(helper, {path, QStringLiteral("60"), QStringLiteral("A")});
  // Both are started before either is waited for, so their saves can overlap.
  b.start(helper, {path, QStringLiteral("60"), QStringLiteral("B")});
  ASSERT_TRUE(a.waitForFinished(90000));
  ASSERT_TRUE(b.waitForFinished(90000));
  QStringList acknowledged;
  for (QProcess* p : {&a, &b})
    for (const QString& line : QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n')))
      if (line.startsWith(QStringLiteral("ACK "))) acknowledged << line.mid(4);
  EXPECT_EQ(a.exitCode(), 0);
  EXPECT_EQ(b.exitCode(), 0);
  // 60 from each process; a title counts as acknowledged when the helper printed it after ACK.
  EXPECT_EQ(acknowledged.size(), 120);
  const QStringList titles = Titles(path);
  for (const QString& title : acknowledged) EXPECT_TRUE(titles.contains(title)) << qPrintable(title);
  // A set drops duplicates, so equal sizes mean that no title was stored twice.
  EXPECT_EQ(titles.size(), QSet<QString>(titles.begin(), titles.end()).size());
  EXPECT_FALSE(QFileInfo::exists(tracking::LockPathFor(path)));
}

TEST_F(TrackingSafety, AFileCutShortIsRefusedWithItsBytesKeptUnlessTheCutEndsARecord) {
  const QString full = kHeader + Records(6);
  const QString path = CurrentFile(QStringLiteral("t.tk4"), full);
  const QByteArray whole = Bytes(path);
  ASSERT_GT(whole.count('\n'), 2);  // several 76-column lines
  int refused = 0, appended = 0;
  for (qsizetype cut = 1; cut < whole.size(); ++cut) {
    // The file is written anew for each cut, as a save that went through has changed it.
    Put(path, whole.left(cut));
    host.host.messages.clear();
    const QString before = ReadTrackingFile(QString(), path);
    const QString result = Record();
    if (result == CouldNotSave(QStringLiteral("The file ") + path + QStringLiteral(" does not read as a tracking file."))) {
      ++refused;
      EXPECT_EQ(Bytes(path), whole.left(cut)) << "cut at " << cut;
    } else {
      ++appended;
      ASSERT_TRUE(result.contains(QStringLiteral("saved in"))) << "cut at " << cut;
      // Only a text that ends where a record ends is appended to, and it keeps every result.
      EXPECT_TRUE(tracking::HasTrackingForm(before)) << "cut at " << cut;
      EXPECT_TRUE(full.startsWith(before)) << "cut at " << cut;
      // (A cut just after the names reads as a header of two fields, which gets its two
      // empty ones.)
      const QString head = before.count(QLatin1Char('|')) == 3 ? before + QStringLiteral("||") : before;
      EXPECT_EQ(ReadTrackingFile(QString(), path), head + NewRecord()) << "cut at " << cut;
    }
  }
  // At least one cut must be refused; the exact split is printed and not checked.
  EXPECT_GT(refused, 0);
  std::printf("cuts refused %d, appended %d\n", refused, appended);
}

TEST_F(TrackingSafety, AHeaderOfTwoFieldsTakesResultsAfterFourFields) {
  const QString path = CurrentFile(QStringLiteral("t.tk4"), QStringLiteral("|Ann|Lee|"));
  EXPECT_TRUE(Record().contains(QStringLiteral("saved in")));
  EXPECT_TRUE(Record().contains(QStringLiteral("saved in")));
  // The first save fills up the header with two empty fields, |Ann|Lee| becoming |Ann|Lee|||; the
  // second finds four fields and adds none.
  EXPECT_EQ(ReadTrackingFile(QString(), path), QStringLiteral("|Ann|Lee|||") + NewRecord() + NewRecord());
}

TEST_F(TrackingSafety, StartUpRemovesTheLeftoversOfSavesCutShortBesideTheTrackingFile) {
  const QString path = CurrentFile(QStringLiteral("t.tk4"), kHeader);
  // What a kill during a save leaves, and files of other names that stay.
  for (const char* name : {".t.tk4.vrsave-Q1w2E3", ".t.tk4.vrsave-abcdef~", ".t.tk4.keep", "t.tk4.vrsave-abcdef"})
    Put(Path(QLatin1String(name)), QByteArray("x"));
  // Left more than an hour ago: a newer one may be a second reader's save (the atomic
  // writer's own tests show that one stays).
  host.host.setNow(QDateTime::currentDateTime().addSecs(2 * 60 * 60));
  Pages pages;
  TrackingStartup startup(pages);
  startup.CheckCurrentTrackFile();
  QStringList left = Entries();
  left.sort();
  // The two hidden names that go on with vrsave after the tracking file's name are gone; a hidden
  // file with another ending and a vrsave name without the leading dot stay.
  EXPECT_EQ(left, (QStringList{QStringLiteral(".t.tk4.keep"), QStringLiteral("t.tk4"), QStringLiteral("t.tk4.vrsave-abcdef")}));
  EXPECT_EQ(ReadTrackingFile(QString(), path), kHeader);
}

TEST(TrackingForm, HeaderAndWholeRecordsOnly) {
  // A whole text starts with a bar and has 5 bars for the header and 6 more per record: 5, 11 and
  // 17 pass, 8 does not. The two-field header with its 3 bars is the one exception.
  const struct {
    const char* text;
    bool whole;
  } cases[] = {
      {"|Ann|Lee|S100|B2|", true},
      {"|Ann|Lee|", true},  // a header of two fields
      {"|Ann|Lee|S100|B2|Lab|3/15/24|10:30|1|1|100.00%|", true},
      {"|Ann|Lee|S100|B2|Lab|3/15/24|10:30|1|1|100.00% |Quiz|d|t|2|4|50.00%|", true},
      {"|Ann|Lee|S100|", false},
      {"|Ann|Lee|S100|B2|Lab|3/15/24|10:30|", false},
      {"|Ann|Lee|S100|B2|Lab|3/15/24|10:30|1|1|100.00%|Quiz|", false},
      {"Ann|Lee|S100|B2|", false},
      {"|", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(tracking::HasTrackingForm(QString::fromUtf8(c.text)), c.whole) << c.text;
}

}  // namespace
