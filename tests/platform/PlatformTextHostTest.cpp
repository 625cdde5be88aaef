// Text encodings, line splitting, Base64 forms, and the hosts.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Base64Forms.h"
#include "platform/FileUtility.h"
#include "platform/QtHost.h"
#include "platform/ScriptedHost.h"
#include "platform/TextEncodings.h"
#include "platform/Wait.h"

using namespace platform;

namespace {

// Checks how text and bytes are converted, how a write past the file size limit ends, and how the
// two hosts behave. The conversion tests run tables of input and expected output, including
// damaged input. The scripted host is used through the global host() call, as the program would
// use it, and answers from queues the test fills. The QtHost tests open real dialogs, which block
// their caller in a nested event loop, so timers set beforehand do the closing and a last-resort
// timer keeps a stuck prompt from hanging the run.
TEST(TextEncodings, SplitLinesAtEveryKindOfLineEnd) {
  // A line end closes a line and does not open another, so "one\n" is one line and "a\n\n" is two.
  // Empty text still gives one empty line. CR LF counts as one end, which makes "a\r\n\r\nb\r\n"
  // three lines: "a", an empty one and "b".
  const struct {
    const char* text;
    QStringList lines;
  } cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\r\ntwo\rthree\nfour", {"one", "two", "three", "four"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR is two line ends
      {"\n", {""}},
      {"\r\r", {"", ""}},
      {"a\n\n", {"a", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(TextEncodings, MacRomanDecodesAndEncodesItsOwnCharacters) {
  const struct {
    unsigned char byte;
    char16_t unicode;
  } cases[] = {{0x41, u'A'},     {0x80, u'Ä'},     {0x8A, u'ä'},     {0xA5, u'•'},     {0xCA, u'\u00A0'},
               {0xD2, u'\u201C'}, {0xD5, u'\u2019'}, {0xDB, u'\u20AC'}, {0xF0, u'\uF8FF'}, {0xFF, u'\u02C7'}};
  for (const auto& c : cases) {
    const QByteArray byte(1, char(c.byte));
    EXPECT_EQ(DecodeText(byte, Encoding::MacRoman), QString(QChar(c.unicode))) << int(c.byte);
    EXPECT_EQ(EncodeText(QString(QChar(c.unicode)), Encoding::MacRoman), byte) << int(c.byte);
  }
  // Every byte value comes back as it was: the table holds 128 different characters.
  QByteArray all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int b = 0; b < 256; ++b) all.append(char(b));
  EXPECT_EQ(EncodeText(DecodeText(all, Encoding::MacRoman), Encoding::MacRoman), all);
  EXPECT_EQ(EncodeText(DecodeText(all, Encoding::Raw), Encoding::Raw), all);
  // What the set cannot hold becomes one '?' per character, even outside 16 bits.
  EXPECT_EQ(EncodeText(QString::fromUtf8("a\u6F22\U0001F600b"), Encoding::MacRoman), "a??b");
  // The byte order mark is dropped when decoding. The literal is split before "e" because the
  // compiler would otherwise read that letter as part of the hex escape.
  EXPECT_EQ(DecodeText("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e", Encoding::UTF8), QString::fromUtf8("Grüße"));
}

TEST(TextEncodings, BookTextIsUtf8WhenItIsValidUtf8AndMacRomanOtherwise) {
  // Bytes that are not valid UTF-8 are read as Mac Roman as a whole. So 0x8E becomes é, and a
  // UTF-8 character cut off after 0xC3 becomes the square root sign that Mac Roman has at that
  // place.
  const struct {
    const char* name;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"UTF-8", "riv\xC3\xA9.ipv", QStringLiteral("riv\u00E9.ipv")},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" "Caf\xC3\xA9", QStringLiteral("Caf\u00E9")},
      {"Mac Roman", "riv\x8E.ipv", QStringLiteral("riv\u00E9.ipv")},
      {"a cut UTF-8 character", "Caf\xC3", QStringLiteral("Caf\u221A")},
      {"plain", "HOT|1|", QStringLiteral("HOT|1|")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::DecodeUtf8OrMacRoman(c.bytes), c.text);
    // The expected answer is taken from the row's name: only names starting with "Mac" or "a cut"
    // stand for bytes that are not UTF-8. A new row has to follow this, and renaming one can break
    // the test.
    EXPECT_EQ(platform::IsUtf8(c.bytes), !QByteArray(c.name).startsWith("Mac") && !QByteArray(c.name).startsWith("a cut"));
  }
}

TEST(TextEncodings, ALineThatIsNoTextGoesAndTheOthersStayAsStored) {
  // Starts as true, so the false below must come from the call.
  bool dropped = true;
  EXPECT_EQ(platform::WithoutDamagedLines("a\r\nb\n", &dropped), QByteArray("a\r\nb\n"));
  EXPECT_FALSE(dropped);
  // The length is given because the text holds a zero byte, where a plain literal would end. The
  // middle line goes together with its CR LF, while the tab in the last line is allowed.
  EXPECT_EQ(platform::WithoutDamagedLines(QByteArray("a\r\nb\0c\r\nd\te", 11), &dropped), QByteArray("a\r\nd\te"));
  EXPECT_TRUE(dropped);
  // A CR alone also ends a line, so 0x01 costs only the first line and 0x7F only the last; "x"
  // keeps its line end.
  EXPECT_EQ(platform::WithoutDamagedLines(QByteArray("\x01\rx\n\x7f", 5), &dropped), QByteArray("x\n"));
}

TEST(FileSizeLimit, AWritePastTheLimitFailsInsteadOfEndingTheProgram) {
  // The process number keeps test runs at the same time apart. Path and name are made before the
  // fork, so parent and child use the same ones.
  const QString path = QDir::temp().filePath(QStringLiteral("velmora-fsize-%1").arg(::getpid()));
  const QByteArray name = QFile::encodeName(path);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The limit and the signal setting apply to this child process only. It leaves through _exit, so
  // it never returns into the test framework as a second copy of the run.
  if (child == 0) {
    // Going past the limit raises SIGXFSZ, which ends a process by default. Once it is ignored,
    // the write itself fails with EFBIG, and the program can report that.
    platform::IgnoreFileSizeLimitSignal();
    struct rlimit limit{1, 1};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The first byte fills the limit; the next one is past it.
    const bool failed = fd >= 0 && ::write(fd, "a", 1) == 1 && ::write(fd, "b", 1) < 0 && errno == EFBIG;
    ::_exit(failed ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::unlink(name.constData());
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  // The child gives 0 when the second write failed as it should and 3 otherwise; -1 stands for an
  // end by signal.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

TEST(Base64Forms, BothReadersTakeBothForms) {
  QByteArray data;
  for (int i = 0; i < 200; ++i) data.append(char(i * 7));
  const QByteArray line = UtilityBase64::Base64Encode(data);
  const QByteArray lines = EncodeBase64Lines76(data);
  EXPECT_FALSE(line.contains('\n') || line.contains('\r'));
  const QList<QByteArray> split = lines.split('\n');
  // 200 bytes make 67 groups of four characters, 268 in all: three lines of 76, which is 228, and
  // a last one of 40.
  ASSERT_EQ(split.size(), 4);  // 268 characters
  // Splitting at LF leaves the CR on each full line. The last line has no line end after it.
  EXPECT_EQ(split[0], line.left(76) + "\r");
  EXPECT_EQ(split[3], line.mid(228));

  QByteArray lfOnly = lines;
  lfOnly.replace("\r\n", "\n");
  // The same data on one line, with CR LF, with LF alone, and with blanks around it; both readers
  // must skip the white space.
  for (const QByteArray& form : {line, lines, lfOnly, " " + line + "\t\r\n"}) {
    EXPECT_EQ(UtilityBase64::Base64Decode(form), data);
    QByteArray strict;
    EXPECT_TRUE(DecodeBase64Strict(form, &strict));
    EXPECT_EQ(strict, data);
  }
}

TEST(Base64Forms, StrictReaderFlagsDamage) {
  // In order: a character outside the alphabet, the two characters of the URL form, one padding
  // sign too few, a single character left over, and padding in the middle.
  for (const char* damaged : {"QUJD*RA==", "QUJD-_==", "QUJDRA=", "QUJDR", "QU=JDRA=="}) {
    // The output starts filled, because a failed call must empty it and not leave old or
    // half-decoded bytes for the caller.
    QByteArray out = "left over";
    EXPECT_FALSE(DecodeBase64Strict(damaged, &out)) << damaged;
    EXPECT_TRUE(out.isEmpty()) << damaged;
  }
  QByteArray out;
  EXPECT_TRUE(DecodeBase64Strict("QUJDRA==", &out));
  EXPECT_EQ(out, "ABCD");
  // Empty input is valid, and it must also clear the "ABCD" from the call before.
  EXPECT_TRUE(DecodeBase64Strict("", &out));
  EXPECT_TRUE(out.isEmpty());
}

TEST(ScriptedHost, RecordsAndAnswersFromItsQueues) {
  // Kept to show at the end that the scope put the earlier host back, whatever that was.
  Host* before = installedHost();
  {
    ScopedHost scoped;
    ScriptedHost& h = scoped.host;
    EXPECT_EQ(&host(), &h);
    {
      // Scopes can be nested: the inner host takes over and the outer one returns when it ends.
      ScopedHost inner;
      EXPECT_EQ(&host(), &inner.host);
    }
    EXPECT_EQ(&host(), &h);

    // One answer is queued for four prompts. The first takes No; with the queue empty, the others
    // get the agreeing button, Yes or Ok.
    h.msgBoxAnswers = {Answer::No};
    EXPECT_EQ(host().MsgBox("Save?", Icon::Question, Buttons::YesNoCancel, "Notes"), Answer::No);
    EXPECT_EQ(host().MsgBox("Save?", Icon::Question, Buttons::YesNo, "Notes"), Answer::Yes);
    EXPECT_EQ(host().MsgBox("Go on?", Icon::Caution, Buttons::OkCancel, ""), Answer::Ok);
    host().MsgBox("Done.");
    ASSERT_EQ(h.messages.size(), 4);
    EXPECT_EQ(h.messages[0].caption, "Notes");
    EXPECT_EQ(h.messages[2].icon, Icon::Caution);
    EXPECT_EQ(h.messages[3].text, "Done.");
    EXPECT_EQ(h.messages[3].buttons, Buttons::Ok);

    h.askAnswers = {2};
    EXPECT_EQ(host().Ask("Which?", "", {"A", "B", "C"}, 0, 1), 2);
    // With no queued answer left, Ask returns the default index, here 1, and not the cancel index
    // 2.
    EXPECT_EQ(host().Ask("Which?", "", {"A", "B", "C"}, 1, 2), 1);
    EXPECT_EQ(h.questions.size(), 2);

    h.openFileAnswers = {"/books/a.vlf"};
    EXPECT_EQ(host().OpenFileDialog("Open", "/books", "*.vlf"), "/books/a.vlf");
    // An empty queue answers like a cancelled dialog, with an empty path.
    EXPECT_EQ(host().OpenFileDialog("Open", "/books", "*.vlf"), "");
    EXPECT_EQ(host().SaveFileDialog("Save", "/docs", "results.txt", ""), "");
    // Open and save dialogs are recorded in one list in the order of the calls, so the save dialog
    // is at index 2.
    EXPECT_EQ(h.fileDialogs.size(), 3);
    EXPECT_EQ(h.fileDialogs[2].suggestedName, "results.txt");

    host().OpenUrl(QUrl("https://example.org/x"));
    host().StartProgram("/usr/bin/player", {"a b.swf", "; rm -rf"}, "/books");
    host().Quit();
    host().Beep();
    host().SetClipboardText("ZRVIPS|1");
    ASSERT_EQ(h.startedPrograms.size(), 1);
    // Each argument stays one entry, with its spaces and signs; nothing is joined into a command
    // line or split again.
    EXPECT_EQ(h.startedPrograms[0].arguments, QStringList({"a b.swf", "; rm -rf"}));
    EXPECT_EQ(h.startedPrograms[0].workingFolder, "/books");
    EXPECT_EQ(h.openedUrls, QList<QUrl>({QUrl("https://example.org/x")}));
    EXPECT_EQ(h.quitCount, 1);
    EXPECT_EQ(h.beepCount, 1);
    EXPECT_EQ(host().ClipboardText(), "ZRVIPS|1");

    EXPECT_FALSE(host().KeyDown(Key::Shift));
    h.setKeyDown(Key::Shift);
    EXPECT_TRUE(host().KeyDown(Key::Shift));
    EXPECT_EQ(host().AvailableGeometry(), QRect(0, 0, 1280, 1024));
    h.setScreenGeometry(QRect(0, 0, 800, 600), QRect(0, 0, 800, 560));
    // The second rectangle is the usable part of the screen, so the height is 560 and not 600.
    EXPECT_EQ(host().AvailableGeometry().height(), 560);
    // The clock stands still unless a test moves it, so the two calls cannot differ by chance.
    EXPECT_EQ(host().Now(), host().Now());
  }
  EXPECT_EQ(installedHost(), before);
}

TEST(QtHost, TracksKeysAndQuitsBeforeTheLoopRuns) {
  QtHost h;
  QWidget target;
  EXPECT_FALSE(h.KeyDown(Key::Escape));  // starts watching
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &press);
  EXPECT_TRUE(h.KeyDown(Key::Escape));
  EXPECT_FALSE(h.KeyDown(Key::PageDown));
  // The last argument marks an automatic repeat. A held key sends such releases while it is still
  // down, so this one must not count as letting go.
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(&target, &repeat);
  EXPECT_TRUE(h.KeyDown(Key::Escape));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &release);
  EXPECT_FALSE(h.KeyDown(Key::Escape));

  // Asked before the event loop runs, the quit ends it as soon as it starts.
  h.Quit();
  QTimer guard;
  guard.setSingleShot(true);
  // The guard ends the loop with 1, so the 0 expected below can only come from the quit asked for
  // earlier.
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(5000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
}

// A last resort, so that a prompt that stays open cannot hang the test: after 5 s it
// rejects every modal dialog. A test that still finds the timer active ended without it.
void StartLastResort(QTimer& guard) {
  guard.setSingleShot(true);
  // Rejecting the topmost dialog can uncover another one below it, so this goes on until no modal
  // dialog is left.
  QObject::connect(&guard, &QTimer::timeout, [] {
    while (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  guard.start(5000);
}

TEST(QtHost, APromptBelongsToItsWindowAndGoesWithIt) {
  QtHost h;
  struct Row {
    const char* what;
    bool question;  // Ask, else an OK/Cancel message box
    bool deleted;   // the window deleted, else closed, while the prompt waits
    int expected;   // the way out: Cancel, or Ask's cancel index
  } rows[] = {
      {"message box, window closed", false, false, int(Answer::Cancel)},
      {"message box, window deleted", false, true, int(Answer::Cancel)},
      {"question, window closed", true, false, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QPointer<QDialog> owner = new QDialog;
    // A plain copy of the address, because the QPointer becomes null when the window is deleted.
    // It is only compared with the prompt's parent and never followed.
    QDialog* const window = owner;
    QWidget* promptParent = nullptr;
    int answer = -1;
    QTimer guard;
    StartLastResort(guard);
    // Fires once exec has started the window's loop, so the prompt opens from inside a running
    // window, as in the program.
    QTimer::singleShot(0, owner, [&] {
      // Has no window as its context and runs inside the prompt's own loop. It notes the prompt's
      // parent first, because the next step makes the prompt go.
      QTimer::singleShot(50, [&] {
        QWidget* prompt = QApplication::activeModalWidget();
        promptParent = prompt ? prompt->parentWidget() : nullptr;
        if (row.deleted)
          delete owner;
        else
          owner->done(QDialog::Rejected);
      });
      // The prompt blocks here until the timer above ends it. The window may be gone by then, so
      // the result goes into a variable of the test.
      answer = row.question ? h.Ask(QStringLiteral("Which?"), QString(),
                                    {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Never mind")}, 0, 2)
                            : int(h.MsgBox(QStringLiteral("Go on?"), Icon::Question, Buttons::OkCancel,
                                           QStringLiteral("Asking")));
    });
    owner->exec();
    EXPECT_TRUE(guard.isActive());  // the prompt went with its window, not by the last resort
    EXPECT_EQ(promptParent, window);
    EXPECT_EQ(answer, row.expected);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(owner.isNull(), row.deleted);
    // Does nothing when the row has already deleted the window, since the QPointer is null then.
    delete owner;
  }
}

// A window that goes once its waits are over (the way windows that can close during their
// own waits are deleted) and closes while its prompt is open: the prompt ends through its
// way out, and the window is still there when the prompt returns to its handler.
TEST(QtHost, AWindowClosedDuringItsPromptGoesOnlyAfterThePromptReturned) {
  QtHost h;
  QPointer<QDialog> owner = new QDialog;
  bool aliveAfterPrompt = false;
  int answer = -1;
  QTimer guard;
  StartLastResort(guard);
  QTimer::singleShot(0, owner, [&] {
    // Asks for the deletion while the prompt below is still waiting, so it has to be held back
    // until that wait is over.
    QTimer::singleShot(50, [&] { platform::DeleteAfterWaits(owner); });
    answer = int(h.MsgBox(QStringLiteral("Go on?"), Icon::Question, Buttons::OkCancel, QStringLiteral("Asking")));
    // Read straight after the prompt returns, at the point where a real handler would go on using
    // its window.
    aliveAfterPrompt = !owner.isNull();
  });
  owner->exec();
  // No event loop is running any more, so a deletion still waiting in the queue is carried out
  // here before the checks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isActive());
  EXPECT_EQ(answer, int(Answer::Cancel));
  EXPECT_TRUE(aliveAfterPrompt);
  EXPECT_TRUE(owner.isNull());
  delete owner;
}

// The save dialog asks "replace?" of an existing file unless its caller answers that itself.
TEST(QtHost, ASaveDialogAsksToReplaceOnlyWhenTheCallerWantsIt) {
  QtHost h;
  for (const ReplaceQuestion replace : {ReplaceQuestion::Ask, ReplaceQuestion::DontAsk}) {
    // Stays -1 if no file dialog ever appears, which fails for both ways of asking.
    int asks = -1;
    QTimer guard;
    StartLastResort(guard);
    QTimer poll;
    // SaveFileDialog blocks until its dialog closes, so a repeating timer looks for the dialog
    // from inside that loop, notes its option and rejects it. The overwrite question itself never
    // has to come up.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      asks = d->testOption(QFileDialog::DontConfirmOverwrite) ? 0 : 1;
      d->reject();
    });
    poll.start(10);
    EXPECT_EQ(h.SaveFileDialog(QStringLiteral("Save"), QDir::tempPath(), QStringLiteral("t.tk4"),
                               QStringLiteral("Tracking Files (*.tk4)"), replace),
              QString());
    EXPECT_TRUE(guard.isActive());
    EXPECT_EQ(asks, replace == ReplaceQuestion::Ask ? 1 : 0);
  }
}

}  // namespace
