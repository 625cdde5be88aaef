// The tracking file store: the enciphered file, the pointer file, and the guards that keep
// a student's results from being lost.

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

#include "TrackingFixture.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "platform/Base64Forms.h"

using tracking::ReadStatus;

namespace {

const QString kHeader = QStringLiteral("|Ann|Lee|S100|B2|");
const QString kResults = kHeader + QStringLiteral("BIO Quiz|3/15/24|10:30 AM|3|4|75.00%|BIO Lab|3/16/24|9:00 AM|7|10|70%|");

}  // namespace

TEST_F(TrackingTest, RoundTripIn76ColumnLines) {
  const QString text = QStringLiteral("|Zoë|Ñúñez-Ørsted|S-ü42|Sección 3|") +
                       QString(QStringLiteral("BIO Quiz|3/15/24|10:30 AM|3|4|75.00%|")).repeated(20);
  const QString path = CurrentFile(QStringLiteral("a.tk4"), text);
  EXPECT_EQ(ReadTrackingFile(QString(), path), text);

  const QList<QByteArray> lines = Bytes(path).split('\n');
  ASSERT_GT(lines.size(), 2);
  for (int i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 77) << "line " << i;  // 76 and the CR
  EXPECT_LE(lines.last().size(), 76);
  EXPECT_FALSE(lines.last().endsWith('\r'));

  // The single-line form of other enciphered files reads the same.
  Put(path, platform::EncodeBase64Line(Encrypt(text.toUtf8(), keys::TrackingDataPassword())));
  EXPECT_EQ(ReadTrackingFile(QString(), path), text);
}

TEST_F(TrackingTest, WritingCutsAfterTheLastBar) {
  const struct {
    QString written;
    QString read;
  } cases[] = {{kHeader + QStringLiteral("xyz"), kHeader}, {QStringLiteral("abc"), QStringLiteral("a")},
               {QString(), QString()}};
  for (const auto& c : cases) {
    const QString path = CurrentFile(QStringLiteral("cut.tk4"), c.written);
    EXPECT_EQ(ReadTrackingFile(QString(), path), c.read) << c.written.toStdString();
  }
  EXPECT_EQ(QFileInfo(Path(QStringLiteral("cut.tk4"))).size(), 0);
}

TEST_F(TrackingTest, ThePointerDecidesWhetherAnythingIsRead) {
  const QString path = Path(QStringLiteral("t.tk4"));
  WriteTrackingFile(kResults, path);
  // No pointer: the empty location names the program folder, which exists.
  EXPECT_EQ(ReadTrackingFile(QString(), path), kResults);
  // A remembered file on a medium that is not there: nothing, though path exists.
  ASSERT_TRUE(tracking::WritePointer(Path(QStringLiteral("gone/t.tk4"))));
  EXPECT_TRUE(tracking::RememberedItem().IsNull());
  EXPECT_EQ(ReadTrackingFile(QString(), path), QString());
  EXPECT_EQ(tracking::ReadTrackingText(path).status, ReadStatus::Unavailable);
  // A remembered file that was deleted: nothing either.
  ASSERT_TRUE(tracking::WritePointer(Path(QStringLiteral("deleted.tk4"))));
  EXPECT_FALSE(tracking::RememberedItem().IsNull());
  EXPECT_EQ(ReadTrackingFile(QString(), path), QString());
  // A path that does not exist.
  ASSERT_TRUE(tracking::WritePointer(path));
  EXPECT_EQ(ReadTrackingFile(QString(), Path(QStringLiteral("none.tk4"))), QString());

  // The pointer is the Base64 of the path and one line end.
  EXPECT_EQ(Bytes(tracking::PointerFile().AbsolutePath()), path.toUtf8().toBase64() + "\n");
}

TEST_F(TrackingTest, AFailedWriteLeavesTheFileAndTheFlag) {
  const QString path = CurrentFile(QStringLiteral("t.tk4"), kResults);
  const QByteArray before = Bytes(path);
  tracking::SetWriteCheck([](const platform::FolderItem& item) { return !item.Path().endsWith(QLatin1String("t.tk4")); });
  settings().TrackingSaveFailed = false;
  WriteTrackingFile(kHeader, path);
  EXPECT_TRUE(settings().TrackingSaveFailed);
  EXPECT_EQ(Bytes(path), before);

  // Neither a folder, a file in a missing folder nor another kind of file is written.
  tracking::SetWriteCheck(nullptr);
  QDir(dir.path()).mkdir(QStringLiteral("folder.tk4"));
  Put(Path(QStringLiteral("notes.txt")), "keep");
  for (const QString& p : {Path(QStringLiteral("folder.tk4")), Path(QStringLiteral("gone/x.tk4")),
                           Path(QStringLiteral("notes.txt"))}) {
    settings().TrackingSaveFailed = false;
    WriteTrackingFile(kHeader, p);
    EXPECT_TRUE(settings().TrackingSaveFailed) << p.toStdString();
  }
  EXPECT_EQ(Bytes(Path(QStringLiteral("notes.txt"))), QByteArray("keep"));

  // A later success leaves the flag to the caller.
  WriteTrackingFile(kHeader, path);
  EXPECT_TRUE(settings().TrackingSaveFailed);
  EXPECT_EQ(ReadTrackingFile(QString(), path), kHeader);
}

TEST_F(TrackingTest, AWriteThatFailsHalfWayKeepsEveryResult) {
  const QString path = CurrentFile(QStringLiteral("t.tk4"), kResults);
  QString big = kResults;
  for (int i = 0; i < 200; ++i) big += QStringLiteral("BIO Quiz %1|3/15/24|10:30 AM|3|4|75.00%|").arg(i);

  // The file system refuses to let a file grow past 2 KiB: the new file stops half way.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 2048;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  settings().TrackingSaveFailed = false;
  WriteTrackingFile(big, path);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_TRUE(settings().TrackingSaveFailed);
  EXPECT_EQ(ReadTrackingFile(QString(), path).toStdString(), kResults.toStdString()) << Bytes(path).size();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("t.tk4")});
}

TEST_F(TrackingTest, UnusableFilesAreNeverWrittenOver) {
  const QString record = QStringLiteral("BIO Lab 2|d|t|1|2|50%|");
  QByteArray wrongKey = platform::EncodeBase64Lines76(Encrypt(kResults.toUtf8(), QByteArray("SomeOtherPassword")));
  QByteArray damaged = Bytes(Fixture(QStringLiteral("damaged.tk4")));
  ASSERT_FALSE(damaged.isEmpty());
  const struct {
    const char* name;
    QByteArray content;
  } cases[] = {{"damaged.tk4", damaged}, {"wrongkey.tk4", wrongKey}, {"notbase64.tk4", QByteArray("%%%% not base64")}};
  for (const auto& c : cases) {
    const QString path = Path(QString::fromLatin1(c.name));
    Put(path, c.content);
    ASSERT_TRUE(tracking::WritePointer(path));
    settings().TrackingFilePath = path;
    EXPECT_EQ(tracking::ReadTrackingText(path).status, ReadStatus::Unreadable) << c.name;
    EXPECT_EQ(ReadTrackingFile(QString(), path), QString()) << c.name;
    EXPECT_EQ(tracking::AppendTrackingRecord(path, record), tracking::AppendOutcome::Refused) << c.name;
    EXPECT_TRUE(settings().TrackingSaveFailed);
    EXPECT_EQ(Bytes(path), c.content) << c.name;
  }

  // An empty file is a new tracking file: it gets the student's header, then the record.
  const QString empty = Path(QStringLiteral("empty.tk4"));
  Put(empty, QByteArray());
  ASSERT_TRUE(tracking::WritePointer(empty));
  settings().TrackingFilePath = empty;
  settings().StudentHeader = kHeader;
  EXPECT_EQ(tracking::ReadTrackingText(empty).status, ReadStatus::Empty);
  EXPECT_EQ(tracking::AppendTrackingRecord(empty, record), tracking::AppendOutcome::Saved);
  EXPECT_EQ(ReadTrackingFile(QString(), empty), kHeader + record);
}

TEST_F(TrackingTest, AppendsGoToThePointersTrackingFileOnly) {
  const QString record = QStringLiteral("BIO Lab 2|d|t|1|2|50.00%|");
  const QString path = CurrentFile(QStringLiteral("t.tk4"), kHeader + QStringLiteral("BIO Quiz|d|t|3|4|75.00% |"));
  EXPECT_EQ(tracking::AppendTrackingRecord(path, record), tracking::AppendOutcome::Saved);
  EXPECT_EQ(tracking::AppendTrackingRecord(path, record), tracking::AppendOutcome::Saved);
  // The submitted mark survives the appends.
  EXPECT_EQ(ReadTrackingFile(QString(), path), kHeader + QStringLiteral("BIO Quiz|d|t|3|4|75.00% |") + record + record);

  // The pointer names another tracking file than the setting: the result goes there, and
  // the setting's file is left as it was.
  const QByteArray current = Bytes(path);
  const QString other = Path(QStringLiteral("other.tk4"));
  WriteTrackingFile(kHeader, other);
  ASSERT_TRUE(tracking::WritePointer(other));
  QString cause = QStringLiteral("stale");
  EXPECT_EQ(tracking::AppendTrackingRecord(other, record, &cause), tracking::AppendOutcome::Saved);
  EXPECT_TRUE(cause.isEmpty());
  EXPECT_EQ(ReadTrackingFile(QString(), other), kHeader + record);
  EXPECT_EQ(Bytes(path), current);

  // A file that is no tracking file is refused with its cause, and nothing is written.
  const QString notes = Path(QStringLiteral("notes.txt"));
  Put(notes, "keep");
  ASSERT_TRUE(tracking::WritePointer(notes));
  settings().TrackingFilePath = notes;
  EXPECT_EQ(tracking::AppendTrackingRecord(notes, record, &cause), tracking::AppendOutcome::Refused);
  EXPECT_EQ(cause, notes + QStringLiteral(" is not a tracking file: its name does not end in .tk4."));
  EXPECT_EQ(Bytes(notes), QByteArray("keep"));
}

TEST_F(TrackingTest, FixturesReadAsWritten) {
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"new.tk4", kHeader},
      {"results.tk4", kHeader + QStringLiteral("BIO Cells quiz|3/15/24|10:30 AM|3|4|75.00%|BIOIssue: Page 12|3/15/24|"
                                               "10:31 AM|||Yes|BIO Lab 1|3/16/24|9:00 AM|7|10|70%|")},
      {"submitted.tk4", kHeader + QStringLiteral("BIO Cells quiz|3/15/24|10:30 AM|3|4|75.00% |BIO Lab 2|3/16/24|"
                                                 "9:00 AM|1|2|50.00% |BIO Lab 3|3/17/24|9:00 AM|2|2|100.00%|")},
  };
  for (const auto& c : cases) {
    const QString copy = Path(QString::fromLatin1(c.name));
    ASSERT_TRUE(QFile::copy(Fixture(QString::fromLatin1(c.name)), copy)) << c.name;
    EXPECT_EQ(ReadTrackingFile(QString(), copy), c.text) << c.name;
    // Written again, a text gives the same bytes: the form is fixed.
    WriteTrackingFile(c.text, copy);
    EXPECT_EQ(Bytes(copy), Bytes(Fixture(QString::fromLatin1(c.name)))) << c.name;
  }
}

TEST_F(TrackingTest, InstructorFileRoundTrip) {
  ASSERT_TRUE(tracking::WriteSavedInstructorID(QStringLiteral("prof.émile@school.example")));
  EXPECT_EQ(Bytes(tracking::InstructorFile().AbsolutePath()),
            QStringLiteral("prof.émile@school.example").toUtf8().toBase64() + "\n");
  bool readable = false;
  EXPECT_EQ(tracking::ReadSavedInstructorID(&readable), QStringLiteral("prof.émile@school.example"));
  EXPECT_TRUE(readable);
  tracking::InstructorFile().Delete();
  EXPECT_EQ(tracking::ReadSavedInstructorID(&readable), QString());
  EXPECT_FALSE(readable);
}

// An earlier build wrote TAB, CR and LF in titles: such a file reads and takes a new result.
// What no title ever held (NUL, the other control characters) still marks a text that did
// not decipher.
TEST_F(TrackingTest, TitlesWithTabsAndLineEndsFromAnEarlierBuildRead) {
  const QString record = QStringLiteral("BIO Lab 2|3/16/24|9:00 AM|1|2|50.00%|");
  const struct {
    const char* name;
    QString title;
    bool reads;
  } cases[] = {
      {"tab", QStringLiteral("Check:\tThe Rock Cycle"), true},
      {"cr lf", QStringLiteral("a\r\nb"), true},
      {"lf", QStringLiteral("a\nb"), true},
      {"nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
      {"control", QStringLiteral("A\x01" "B"), false},
      {"delete", QStringLiteral("A\x7f"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = kHeader + c.title + QStringLiteral("|3/15/24|10:30 AM|3|4|75.00%|");
    const QString path = CurrentFile(QStringLiteral("old.tk4"), QString());
    const QByteArray written =
        platform::EncodeBase64Lines76(Encrypt(text.toUtf8(), keys::TrackingDataPassword()));
    Put(path, written);
    settings().StudentHeader = kHeader;
    EXPECT_EQ(tracking::ReadTrackingText(path).status, c.reads ? ReadStatus::Ok : ReadStatus::Unreadable);
    EXPECT_EQ(tracking::AppendTrackingRecord(path, record),
              c.reads ? tracking::AppendOutcome::Saved : tracking::AppendOutcome::Refused);
    if (c.reads)
      EXPECT_EQ(ReadTrackingFile(QString(), path), text + record);
    else
      EXPECT_EQ(Bytes(path), written);
  }
}
