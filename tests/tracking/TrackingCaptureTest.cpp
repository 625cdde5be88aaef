// Activity results left on the clipboard, recorded into the tracking file.

#include <QFileInfo>

#include <functional>
#include <memory>

#include "TrackingFixture.h"
#include "tracking/TrackingActions.h"
#include "window/Pages.h"

namespace {

// First name, last name, student ID and section, followed directly by the results that a test
// expects to be appended.
const QString kHeader = QStringLiteral("|Ann|Lee|S100|B2|");
// After the marker come title, date, time, questions asked, correct answers and percent. The file
// stores the two counts the other way round, so "10|7" here is recorded as "7|10".
const QString kMessage = QStringLiteral("ZRV|Lab 1|3/15/24|10:30|10|7|70%|");

// The score text that kMessage yields; boxes for other counts have to be spelled out in their
// rows.
QString Head() {
  return QStringLiteral("You correctly answered 7 out of 10 questions.\n\nYour score is: 70%\n\n");
}
QString CouldNotSave(const QString& cause) {
  return Head() + QStringLiteral("Your data could not be saved. ") + cause +
         QStringLiteral("\n\nTo save results, insert the media containing your tracking file or click File, Change "
                        "Tracking Options to select a tracking file.");
}

// What the remembered pointer leads to: nothing written, a path in a folder that Prepare does not
// create, a file that does not exist, the good file, or a file with unreadable content.
enum class PointerState { Missing, NoItem, MissingFile, Current, Damaged };

// Fixture for results that arrive on the clipboard. Prepare sets up the tracking file, the setting
// and the pointer, which can disagree on purpose; a test then fills the clipboard, runs an action
// and checks the message box, the file and the clipboard.
class CaptureTest : public TrackingTest {
 protected:
  // The current tracking file "t.tk4" and a pointer in the given state.
  QString Prepare(PointerState state) {
    const QString path = Path(QStringLiteral("t.tk4"));
    // Written in every state, even those whose pointer leads elsewhere, so a test can always check
    // that this file was left alone.
    WriteTrackingFile(kHeader, path);
    settings().TrackingFilePath = path;
    switch (state) {
      case PointerState::Missing: break;
      // The setting still names t.tk4 while the pointer does not, which is why the "Cannot read"
      // box names t.tk4.
      case PointerState::NoItem: tracking::WritePointer(Path(QStringLiteral("gone/t.tk4"))); break;
      case PointerState::MissingFile:
        tracking::WritePointer(Path(QStringLiteral("deleted.tk4")));
        // Here the setting follows the pointer, so the box names the deleted file rather than
        // t.tk4.
        settings().TrackingFilePath = Path(QStringLiteral("deleted.tk4"));
        break;
      case PointerState::Current: tracking::WritePointer(path); break;
      case PointerState::Damaged:
        // Replaces the good content written above, so callers must take their "before" bytes after
        // Prepare.
        Put(path, Bytes(Fixture(QStringLiteral("damaged.tk4"))));
        tracking::WritePointer(path);
        break;
    }
    return path;
  }

  // Built without a window; the test of the clipboard timer and the viewer makes its own object
  // with one.
  TrackingActions actions{nullptr};
};

}  // namespace

TEST_F(CaptureTest, ClipboardMessagesAgainstTheTrackingFile) {
  // This path and the texts built from it are made once, before the loop calls SetUp again, so
  // they rely on Path giving the same result each time.
  const QString path = Path(QStringLiteral("t.tk4"));
  const QString saved = Head() + QStringLiteral("Your data has been saved in:\n") + path;
  const QString cannotRead = QStringLiteral("Cannot read Tracking data from: ") + path +
                             QStringLiteral("\nCheck that the media is correctly inserted into the drive or select a "
                                            "Tracking file.");
  const auto none = [] { settings().TrackingFilePath = QStringLiteral("None"); };
  // Each row is one clipboard text against one file state. Counts are kept as text: "10 pts" with
  // a blank correct count is recorded as "|10 pts", while " 70 " is trimmed to "70". Zero or
  // negative counts record nothing and show no box, yet the clipboard is still emptied.
  const struct {
    const char* name;
    PointerState pointer;
    QString clipboard;
    // Runs after Prepare, so it can override the setting made there.
    std::function<void()> adjust;
    QString box;       // "" for no box
    QString recorded;  // the file's text afterwards; "" when its bytes must not change
    // True for result messages even when saving failed; links, launch messages and ordinary copied
    // text must stay on the clipboard.
    bool clipboardEmptied;
  } cases[] = {
      {"saved", PointerState::Current, kMessage, {}, saved, kHeader + QStringLiteral("BIO Lab 1|3/15/24|10:30|7|10|70%|"),
       true},
      {"lower case", PointerState::Current, QStringLiteral("zrv|Lab 1|3/15/24|10:30|10|7|70%|"), {}, saved,
       kHeader + QStringLiteral("BIO Lab 1|3/15/24|10:30|7|10|70%|"), true},
      {"title with .kts", PointerState::Current, QStringLiteral("ZRV|intro.kts|3/15/24|10:30|10|7|70%|"), {}, saved,
       kHeader + QStringLiteral("BIO intro.kts|3/15/24|10:30|7|10|70%|"), true},
      {"counts as the activity writes them", PointerState::Current, QStringLiteral("ZRV|Lab 1|d|t|10 pts|| 70 |"), {},
       QStringLiteral("You correctly answered  out of 10 pts questions.\n\nYour score is: 70\n\nYour data has been "
                      "saved in:\n") +
           path,
       kHeader + QStringLiteral("BIO Lab 1|d|t||10 pts|70|"), true},
      {"no result", PointerState::Current, QStringLiteral("ZRV|Lab 1|d|t|0|0|0%|"), {}, QString(), QString(), true},
      {"bogus numbers", PointerState::Current, QStringLiteral("ZRV|Lab 1|d|t|-3|7|70%|"), {}, QString(), QString(), true},
      {"link hand-off", PointerState::Current, QStringLiteral("lesson3.kts"), {}, QString(), QString(), false},
      {"launch message", PointerState::Current, QStringLiteral("ZRVIPS|140|130|251|316|lesson3.kts|"), {}, QString(),
       QString(), false},
      {"copied text", PointerState::Current, QStringLiteral("photosynthesis"), {}, QString(), QString(), false},
      {"no file chosen", PointerState::Current, kMessage, none, Head(), QString(), true},
      {"no file chosen, tracking on", PointerState::Current, kMessage,
       [&] {
         none();
         // With tracking on, a missing choice of file is spelled out after the score; the row
         // above, which does not switch it on, expects the score alone.
         settings().TrackingEnabled = true;
       },
       Head() + QStringLiteral("No tracking file has been selected. Your data has NOT  been saved:\n"), QString(), true},
      {"medium out", PointerState::NoItem, kMessage, {}, cannotRead, QString(), true},
      {"deleted file", PointerState::MissingFile, kMessage, {},
       CouldNotSave(QStringLiteral("The tracking file ") + Path(QStringLiteral("deleted.tk4")) +
                    QStringLiteral(" was not found.")),
       QString(), true},
      {"no pointer: the student is told to choose a tracking file", PointerState::Missing, kMessage, {},
       CouldNotSave(QStringLiteral("No tracking file is remembered; choose one in Tracking Options.")), QString(), true},
      {"damaged file", PointerState::Damaged, kMessage, {},
       CouldNotSave(QStringLiteral("The file ") + path + QStringLiteral(" does not read as a tracking file.")), QString(),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each row a fresh fixture, so settings, pointer and clipboard from the row before
    // cannot leak in.
    SetUp();
    host.host.messages.clear();
    Prepare(c.pointer);
    const QByteArray before = Bytes(path);
    if (c.adjust) c.adjust();
    host.host.clipboard = c.clipboard;
    actions.GetClipBoardResults();

    if (c.box.isEmpty()) {
      EXPECT_TRUE(host.host.messages.isEmpty()) << Texts().join('|').toStdString();
    } else {
      ASSERT_EQ(host.host.messages.size(), 1);
      EXPECT_EQ(host.host.messages[0].text, c.box);
      EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("Your Results"));
    }
    // An unchanged file is compared byte by byte, which also works for the damaged one; a recorded
    // result is compared as decoded text.
    if (c.recorded.isEmpty())
      EXPECT_EQ(Bytes(path), before);
    else
      EXPECT_EQ(ReadTrackingFile(QString(), path), c.recorded);
    EXPECT_EQ(host.host.clipboard.isEmpty(), c.clipboardEmptied);
  }
  // A failed save must not create the file that the pointer named.
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("deleted.tk4"))));
}

// CloseAndSaveInPlace records in the same form as the clipboard command but shows its box without
// a caption and words its failures differently. The prefix is added even to a title that already
// starts with "bio", giving "BIO bio Lab 1".
TEST_F(CaptureTest, InPlaceResultsUseTheirOwnWording) {
  const QString path = Path(QStringLiteral("t.tk4"));
  const struct {
    const char* name;
    PointerState pointer;
    QString clipboard;
    // "none" in lower case counts as no file chosen, just as "None" does in the test above.
    QString trackingFilePath;  // "" keeps the current file
    QString box;
    QString recorded;  // "" when the file's bytes must not change
  } cases[] = {
      {"saved", PointerState::Current, QStringLiteral("ZRV|bio Lab 1|3/15/24|10:30|10|7|70%|"), QString(),
       Head() + QStringLiteral("Your data has been saved in:\n") + path,
       kHeader + QStringLiteral("BIO bio Lab 1|3/15/24|10:30|7|10|70%|")},
      {"no file chosen", PointerState::Current, kMessage, QStringLiteral("none"),
       Head() + QStringLiteral("Your results have not been saved. You have not selected a Tracking file or you have "
                               "turned tracking off.\n"),
       QString()},
      {"medium out", PointerState::NoItem, kMessage, QString(),
       QStringLiteral("Cannot read Tracking data from: ") + path +
           QStringLiteral("\nCheck that the media is correctly inserted into the drive and try again."),
       QString()},
      {"no result", PointerState::NoItem, QStringLiteral("ZRV|Lab 1|d|t|0|0|0%|"), QString(), QString(), QString()},
  };
  // The last row pairs an empty result with a bad pointer and expects no box, so the counts must
  // be judged before the file is looked for.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    host.host.messages.clear();
    Prepare(c.pointer);
    const QByteArray before = Bytes(path);
    if (!c.trackingFilePath.isEmpty()) settings().TrackingFilePath = c.trackingFilePath;
    host.host.clipboard = c.clipboard;
    actions.CloseAndSaveInPlace();
    if (c.box.isEmpty()) {
      EXPECT_TRUE(host.host.messages.isEmpty()) << Texts().join('|').toStdString();
    } else {
      ASSERT_EQ(host.host.messages.size(), 1);
      EXPECT_EQ(host.host.messages[0].text, c.box);
      EXPECT_TRUE(host.host.messages[0].caption.isEmpty());
    }
    if (c.recorded.isEmpty())
      EXPECT_EQ(Bytes(path), before);
    else
      EXPECT_EQ(ReadTrackingFile(QString(), path), c.recorded);
    // Holds for every row, saved or not, since each clipboard text here is a result message.
    EXPECT_TRUE(host.host.clipboard.isEmpty());
  }
}

TEST_F(CaptureTest, TheWatchStopsAtAMessageAndTheViewerLeavesThePage) {
  Pages pages;
  TrackingActions onWindow(&pages);
  Prepare(PointerState::Current);
  // A starting mode other than 0, so that the stop can be seen: a link leaves it at 2, a result
  // message sets it to 0.
  pages.ClipTimer->SetMode(2);
  host.host.clipboard = QStringLiteral("lesson3.kts");
  onWindow.GetClipBoardResults();
  EXPECT_EQ(pages.ClipTimer->Mode(), 2);
  // Even a message with nothing to record stops the timer, so stopping does not depend on a
  // successful save.
  host.host.clipboard = QStringLiteral("ZRV|Lab 1|d|t|0|0|0%|");
  onWindow.GetClipBoardResults();
  EXPECT_EQ(pages.ClipTimer->Mode(), 0);

  host.host.clipboard = kMessage;
  onWindow.CloseAndSaveInPlace();
  // The viewer is moved far above the visible area rather than checked for being hidden, and the
  // arrow cursor must be back afterwards.
  EXPECT_EQ(WindowTop(pages.IP_HTML), -1000);
  EXPECT_EQ(pages.cursor().shape(), Qt::ArrowCursor);
}
