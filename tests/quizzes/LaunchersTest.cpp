// The quiz, test, midterm and final buttons: the tracking-file refusal, the warning,
// loading the bank (once over the web for a web-served book), damaged banks, and the
// windows they open.

#include <QTimer>

#include "LoopbackServer.h"
#include "platform/Wait.h"
#include "QuizzesFixture.h"
#include "quizzes/Quiz.h"
#include "quizzes/QuizLaunchers.h"
#include "quizzes/Test.h"
#include "tracking/TrackingText.h"

namespace {

using platform::Answer;

// Compared whole with the recorded message texts, so a changed word or line break in the
// launchers' refusal fails the test here.
const QString kRefusal = QStringLiteral(
    "You must select a Tracking File before taking a test.\nIf you want to take this test, click OK, then use the "
    "File menu to create or select a Tracking File.");
const QString kStartCaption = QStringLiteral("Do you want to start this test?");

// Drives the launchers through the window's own quizzes() object. Results are read back from three
// places: the bank text in settings(), the message boxes that host.host records, and the windows
// caught by WhenModal.
class LaunchersTest : public QuizzesTest {
 protected:
  QuizLaunchers& l() { return p().quizzes(); }
  // Three records, yet the timed test run over this bank below reports 2 points possible, so a
  // changed record count here also changes that expectation.
  QString ChapterBank() const {
    return Bank(QStringLiteral("Chapter 1 Test"),
                {QStringLiteral("TF|A?|T"), QStringLiteral("TF|B?|F"), QStringLiteral("SA|C?|c")});
  }
  // Closes the test window as soon as it shows, noting its title.
  void CloseTestWhenShown(QString* title) {
    // Has to be armed before the button is pressed: the press returns only after the test window
    // has closed, so nothing placed after it could reach the window. The title string must live
    // until then, because the callback writes through the pointer.
    WhenModal<::Test>([title](::Test& t) {
      *title = t.windowTitle();
      t.close();
    });
  }
};

}  // namespace

TEST_F(LaunchersTest, NoTrackingFileRefusesEveryTest) {
  Settings& s = settings();
  s.TestButtonFile = QStringLiteral("chapt1.qiz");
  WriteBank(QStringLiteral("chapt1.qiz"), ChapterBank());
  // The path is tried empty, as "None" and as "none", because all three count as having no
  // tracking file.
  struct Case {
    const char* what;
    QString path;
    std::function<void()> press;
  } cases[] = {
      {"empty, chapter test", QString(), [this] { l().btnTest_MouseDown(0, 0); }},
      {"None again", QStringLiteral("None"), [this] { l().btnTest_MouseDown(0, 0); }},
      {"none in lower case", QStringLiteral("none"), [this] { l().btnTest_MouseDown(0, 0); }},
      {"midterm", QString(), [this] { l().btnMidterm_MouseDown(0, 0); }},
      {"final", QString(), [this] { l().btnFinal_MouseDown(0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case expects exactly one message, so those of the case before must go first.
    host.host.messages.clear();
    s.TrackingFilePath = c.path;
    // chapt1.qiz exists and can be read, so a chapter test that loaded it would replace this text.
    // Finding it unchanged shows that the refusal comes before the bank is read.
    s.QuizBankText = QStringLiteral("earlier");
    c.press();
    EXPECT_EQ(Texts(), QStringList{kRefusal});
    EXPECT_EQ(s.QuizBankText, QStringLiteral("earlier"));
    // An empty path is also rewritten to "None" by the refusal, so later code meets one spelling
    // of "no file".
    if (c.path.isEmpty()) EXPECT_EQ(s.TrackingFilePath, QStringLiteral("None"));
  }
}

TEST_F(LaunchersTest, TheChapterTestAsksThenRunsAndRecords) {
  // Gives the run a tracking file, without which both presses would end in the refusal. The path
  // is kept to read the recorded score back.
  const QString path = CurrentFile();
  Settings& s = settings();
  WriteBank(QStringLiteral("chapt1.qiz"), ChapterBank());

  // No: the bank stays read, no window.
  s.TestButtonFile = QStringLiteral("chapt1.qiz");
  // One answer is queued, for this press only. The second press queues none and still gets its
  // window, so the host's answer without a script lets the test start.
  host.host.msgBoxAnswers = {Answer::No};
  l().btnTest_MouseDown(0, 0);
  // A fatal check, because the next lines index messages[0].
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].caption, kStartCaption);
  EXPECT_EQ(host.host.messages[0].buttons, platform::Buttons::YesNo);
  EXPECT_TRUE(host.host.messages[0].text.startsWith(QStringLiteral("You are about to start a timed test.")));
  // The chapter test reads its bank before it asks, so the text is there even after No. The
  // midterm below does it the other way round.
  EXPECT_EQ(s.QuizBankText, ChapterBank());
  EXPECT_FALSE(TestWindowExists());

  // Yes: the window opens over the bank; closing it records the score once.
  host.host.messages.clear();
  QString title;
  CloseTestWhenShown(&title);
  l().btnTest_MouseDown(0, 0);
  EXPECT_EQ(title, QStringLiteral("Chapter 1 Test"));
  EXPECT_FALSE(TestWindowExists());
  // Message 0 is the start question again and message 1 the score report, which ends in the
  // tracking file's path.
  ASSERT_EQ(host.host.messages.size(), 2);
  EXPECT_TRUE(host.host.messages[1].text.endsWith(QStringLiteral("Your data has been saved in:") + path));
  // The file is read back through the tracking code's own parser. Exactly one result shows that
  // closing the window did not record twice.
  const QList<tracking::Result> results = tracking::ResultsOf(tracking::SplitFields(TextAt(path)));
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(results[0].title, QStringLiteral("Chapter 1 Test"));
  EXPECT_EQ(results[0].possible, QStringLiteral("2"));
}

TEST_F(LaunchersTest, ADamagedBankIsRefusedAndOpensNothing) {
  CurrentFile();
  Settings& s = settings();
  // The two files fail at different depths: the first is plain text without a bank's form, while
  // the second is valid Base64 whose decoded bytes are not cipher text, so decoding Base64 alone
  // does not expose it.
  WriteRaw(QStringLiteral("chapt2.qiz"), "this is no bank at all%%%4");
  WriteRaw(QStringLiteral("chapt3.qz2"), QByteArray("garbage that is not the cipher text").toBase64());
  for (const char* name : {"chapt2.qiz", "chapt3.qz2"}) {
    SCOPED_TRACE(name);
    host.host.messages.clear();
    s.TestButtonFile = QString::fromLatin1(name);
    l().btnTest_MouseDown(0, 0);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("The question bank ") + QString::fromLatin1(name) +
                                   QStringLiteral(" is damaged and cannot be opened.")});
    // A damaged bank empties the text instead of leaving the previous bank in place.
    EXPECT_TRUE(s.QuizBankText.isEmpty());
    EXPECT_FALSE(TestWindowExists());
  }
  // The quiz hotspots refuse it the same way.
  EXPECT_TRUE(QuizLaunchers::ReadShiftedDataFile(QString(), QStringLiteral("chapt2.qiz")).isEmpty());
}

TEST_F(LaunchersTest, MidtermAsksFirstAndReadsEitherForm) {
  CurrentFile();
  Settings& s = settings();
  // Only the .qz2 form is written, so the midterm can open only if the launcher looks for that
  // form as well.
  WriteBank(QStringLiteral("midterm.qz2"), Bank(QStringLiteral("Midterm Exam"), {QStringLiteral("TF|A?|T"),
                                                                               QStringLiteral("TF|B?|T")}));
  // No: the bank is not read.
  s.QuizBankText = QStringLiteral("earlier");
  host.host.msgBoxAnswers = {Answer::No};
  l().btnMidterm_MouseDown(0, 0);
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].caption, kStartCaption);
  // The question comes before the read here, so after No the earlier text is still in place.
  EXPECT_EQ(s.QuizBankText, QStringLiteral("earlier"));

  // Yes: a book that has only the enciphered midterm still gets its test.
  host.host.messages.clear();
  QString title;
  CloseTestWhenShown(&title);
  // The pause that lets the page and the wait cursor be drawn is the reader window's own wait.
  bool pausedAsWindowWait = false;
  QTimer watch;
  // The timer can tick only while the press runs an event loop. Ticks also come while the test
  // window is open, so the results are or-ed together: one tick that sees the window waiting is
  // enough.
  QObject::connect(&watch, &QTimer::timeout, [&] { pausedAsWindowWait |= platform::IsWaiting(&p()); });
  watch.start(5);
  l().btnMidterm_MouseDown(0, 0);
  watch.stop();
  EXPECT_TRUE(pausedAsWindowWait);
  EXPECT_EQ(title, QStringLiteral("Midterm Exam"));
  EXPECT_EQ(host.host.messages.size(), 2);
}

TEST_F(LaunchersTest, AWebBookFetchesItsBankOnceAndKeepsNoFailedFetch) {
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  QByteArray stored;
  // The server hands out the scrambled form, so the text comparison below holds only if LoadBank
  // also unscrambles what it fetched.
  ASSERT_TRUE(quizzes::StoreBank(ChapterBank(), quizzes::BankForm::Scrambled, 5, keys::QuizDataPassword(),
                                 CipherTable::Current().encrypt, &stored));
  server.Serve(QStringLiteral("/book/chapt1.qiz"), stored);
  Settings& s = settings();
  // A web address as the page location makes the book a web-served one. It ends in a slash, and
  // the bank's name follows it directly: /book/ and chapt1.qiz give /book/chapt1.qiz.
  s.PageLoc = server.Url(QStringLiteral("/book/"));

  EXPECT_EQ(l().LoadBank(QStringLiteral("chapt1.qiz")), quizzes::BankRead::Ok);
  EXPECT_EQ(s.QuizBankText, ChapterBank());
  EXPECT_EQ(p().LocalFile.Name(), QStringLiteral("chapt1.qiz"));
  EXPECT_EQ(l().LoadBank(QStringLiteral("chapt1.qiz")), quizzes::BankRead::Ok);
  // Two loads but one request: the second load was met from the copy the first one kept.
  EXPECT_EQ(server.Requests(QStringLiteral("/book/chapt1.qiz")), 1);

  // A missing bank is reported, leaves nothing in the book folder and is asked for again.
  EXPECT_EQ(l().LoadBank(QStringLiteral("chapt2.qiz")), quizzes::BankRead::Empty);
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_TRUE(host.host.messages[0].text.startsWith(QStringLiteral("Error during HTTP file transfer: ")));
  // A file left by the failed fetch would be taken for the bank at the next load, and the server
  // would not be asked again.
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("chapt2.qiz"))));
  l().LoadBank(QStringLiteral("chapt2.qiz"));
  EXPECT_EQ(server.Requests(QStringLiteral("/book/chapt2.qiz")), 2);
}

TEST_F(LaunchersTest, ABankNameOfAnotherEndingLeavesTheBankAsItWasAndAMissingBankEmptiesIt) {
  Settings& s = settings();
  WriteBank(QStringLiteral("chapt1.qiz"), ChapterBank());
  WriteRaw(QStringLiteral("chapt1.txt"), QByteArray("not a bank"));
  const QString earlier = QStringLiteral("earlier bank");
  // The ending decides. chapt1.txt exists but is no bank name, so the text stays; chapt9.qiz is a
  // bank name without a file, so the text is emptied; CHAPT1.QIZ finds chapt1.qiz in spite of its
  // capitals.
  const struct {
    const char* name;
    QString after;  // what the bank holds after the load
  } cases[] = {{"chapt1.txt", earlier}, {"", earlier},          {"chapt1", earlier},
               {"chapt9.qiz", QString()}, {"chapt9.qz2", QString()}, {"CHAPT1.QIZ", ChapterBank()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.QuizBankText = earlier;
    l().LoadBank(QString::fromLatin1(c.name));
    EXPECT_EQ(s.QuizBankText, c.after);
  }
}

TEST_F(LaunchersTest, TheQuizButtonNeedsNoTrackingFile) {
  Settings& s = settings();
  s.TrackingFilePath = QStringLiteral("None");
  WriteBank(QStringLiteral("pre-chap1.qiz"), ChapterBank());
  s.QuizButtonFile = QStringLiteral("pre-chap1.qiz");
  QString title;
  WhenModal<Quiz>([&title](Quiz& q) {
    title = q.windowTitle();
    q.close();
  });
  l().btnQuiz_MouseDown(0, 0);
  EXPECT_EQ(title, QStringLiteral("Chapter 1 Test"));
  // Set for pre-chap1.qiz and clear again after chap2.qiz below, so the flag does not stay on from
  // one press to the next.
  EXPECT_TRUE(s.PreTestFlag);
  EXPECT_EQ(s.QuizBankText, ChapterBank());
  // Neither the refusal nor the start question appears, unlike with the test buttons.
  EXPECT_TRUE(host.host.messages.isEmpty());

  // An empty bank opens no window.
  WriteRaw(QStringLiteral("chap2.qiz"), "");
  s.QuizButtonFile = QStringLiteral("chap2.qiz");
  l().btnQuiz_MouseDown(0, 0);
  EXPECT_TRUE(s.QuizBankText.isEmpty());
  EXPECT_FALSE(s.PreTestFlag);
  // An empty bank passes without a message, whereas the damaged ones above are reported.
  EXPECT_TRUE(host.host.messages.isEmpty());
}
