// A practice quiz taken through its window: answers, the check, feedback, the score, the
// study guide, and leaving without checking.

#include <QKeyEvent>
#include <QLabel>

#include "PromptingHost.h"
#include "QuizzesFixture.h"
#include "platform/SpecialFolders.h"
#include "quizzes/LocalHtmlPages.h"
#include "quizzes/Quiz.h"
#include "tracking/TrackingText.h"
#include "window/Controls.h"
#include "window/Timer.h"

namespace {

using platform::Answer;

// A fixed-order bank (as a test hotspot hands it over), so the questions come in order.
const QString kBank = QStringLiteral(
    "_TST_Chapter 2 Quiz\r\n"
    "|SA|Which scale ranks hardness?|||||||Mohs~Mohs scale|1.1 What Is a Mineral?|\r\n"
    "|TF|Granite is metamorphic.||||||F||1.2 Three Families|\r\n"
    "|MC|<img src=x onerror=alert(1)>Which rock is sedimentary?|Basalt|Sandstone|Granite||2|||1.2|\r\n"
    "|TF|Weathering breaks rock.||||||T||1.3|");

// Adds one quiz window to the reader fixture. The tests call the window's event handlers directly,
// then read its public fields and widgets, the messages kept by the scripted host and the tracking
// file on disk.
class QuizWindowTest : public QuizzesTest {
 protected:
  // The bank text goes into the settings before the window is built, and Event_Open is called by
  // hand because nothing here shows the window. The reference lasts only until the next Open,
  // which replaces w and destroys the window before it.
  Quiz& Open(const QString& bank = kBank) {
    settings().QuizBankText = bank;
    w = std::make_unique<Quiz>(&p());
    w->Event_Open();
    return *w;
  }
  std::unique_ptr<Quiz> w;
};

}  // namespace

// Goes through one run in order: answer, a cancelled check, a real check, review, close. Each
// stage relies on the state the one before left, so steps cannot be moved on their own.
TEST_F(QuizWindowTest, AQuizTakenAndCheckedRecordsItsScoreAndShowsFeedback) {
  const QString path = CurrentFile();
  // Switched on first so that the next check proves opening the quiz turns it off; the last line
  // of the test proves closing turns it on again.
  p().PollTimer->SetEnabled(true);
  Quiz& q = Open();
  EXPECT_FALSE(p().PollTimer->Enabled());
  EXPECT_EQ(q.windowTitle(), QStringLiteral("_TST_Chapter 2 Quiz"));
  EXPECT_EQ(q.qTotal, 4);
  EXPECT_TRUE(q.btnqStudy->isHidden());
  EXPECT_EQ(q.stNumQ->text(), QStringLiteral("Question 1 of 4"));

  // A typed answer and Return; a second Return at once does nothing.
  q.efSA->setText(QStringLiteral("  mohs scale "));
  q.efSA_KeyDown(QString(QChar(13)));
  EXPECT_EQ(q.curQ, 2);
  // Answers are kept by question number from 1. The spaces around the typed text are gone but its
  // case is kept; the score below still accepts it against "Mohs~Mohs scale", so either
  // alternative counts and case does not.
  EXPECT_EQ(q.qyourAnswer[1], QStringLiteral("mohs scale"));
  q.efSA_KeyDown(QString(QChar(13)));
  EXPECT_EQ(q.curQ, 2);
  // True where False is right.
  q.rbTrue->click();
  q.btnqNext_MouseDown(0, 0);
  EXPECT_EQ(q.qyourAnswer[2], QStringLiteral("T"));
  // Choosing by the option's text; an empty fourth option hides its button.
  EXPECT_TRUE(q.rbMC[4]->isHidden());
  EXPECT_EQ(q.stQText->text(), QStringLiteral("<img src=x onerror=alert(1)>Which rock is sedimentary?"));
  // Plain text format makes the label show the bank's tags as characters; with Qt's automatic
  // format they could be taken for rich text.
  EXPECT_EQ(q.stQText->textFormat(), Qt::PlainText);
  // Pressing the text beside option 2 must act like its radio button. The stored answer is the
  // option's number, "2", which the review list later gives as the letter "B".
  q.rbMCText_MouseDown(2, 0, 0);
  q.btnqNext_MouseDown(0, 0);
  EXPECT_EQ(q.qyourAnswer[3], QStringLiteral("2"));
  // The last question is left unanswered: Check asks; Cancel goes on answering.
  host.host.msgBoxAnswers = {Answer::Cancel};
  q.btnqCheck_MouseDown(0, 0);
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].text,
            QStringLiteral("You have not answered all questions.\nDo you want to check your answers anyway?"));
  EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("Not all questions answered!"));
  EXPECT_TRUE(q.EditOK);
  // Cancel has to come back before anything is scored or written, so the file still holds no
  // result.
  EXPECT_EQ(tracking::ResultsOf(tracking::SplitFields(TextAt(path))).size(), 0);

  host.host.msgBoxAnswers = {Answer::Ok};
  q.btnqCheck_MouseDown(0, 0);
  // The messages add up over both checks: 0 is the cancelled question, 1 the same question asked
  // again, 2 the score.
  ASSERT_EQ(host.host.messages.size(), 3);
  // Questions 1 and 3 are right, 2 was answered True where F is the key, and 4 is blank. A blank
  // counts as wrong and stays in the total, so 2 of 4 gives 50.00%.
  EXPECT_EQ(host.host.messages[2].text,
            QStringLiteral("You correctly answered 2 out of 4 questions.\n\nYour score is: 50.00%\n\nYour data has "
                           "been saved in:") +
                path);
  EXPECT_EQ(host.host.messages[2].caption, QStringLiteral("Your Results"));
  const QList<tracking::Result> results = tracking::ResultsOf(tracking::SplitFields(TextAt(path)));
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(results[0].title, QStringLiteral("_TST_Chapter 2 Quiz"));
  EXPECT_EQ(results[0].correct, QStringLiteral("2"));
  EXPECT_EQ(results[0].possible, QStringLiteral("4"));
  EXPECT_EQ(results[0].score, QStringLiteral("50.00%"));
  // The answers as the student reads them: T becomes "True", 2 becomes "B" and a blank becomes "No
  // answer". Entry 0 is an empty filler that keeps the index equal to the question number.
  EXPECT_EQ(q.FAnswer, (QStringList{QString(), QStringLiteral("mohs scale"), QStringLiteral("True"), QStringLiteral("B"),
                                    QStringLiteral("No answer")}));

  // Review: question 1 read-only with its feedback, the study button where Check was.
  EXPECT_EQ(q.curQ, 1);
  EXPECT_FALSE(q.EditOK);
  EXPECT_FALSE(q.efSA->isEnabled());
  EXPECT_EQ(q.stComment->text(), QStringLiteral("Correct!"));
  EXPECT_FALSE(q.stComment->isHidden());
  EXPECT_EQ(q.stComment->palette().color(QPalette::WindowText), QColor(0, 128, 64));
  EXPECT_TRUE(q.btnqCheck->isHidden());
  EXPECT_FALSE(q.btnqStudy->isHidden());
  EXPECT_EQ(q.btnqStudy->x(), q.btnqCheck->x());
  EXPECT_TRUE(q.btnqNext->isEnabled());
  q.btnqNext_MouseDown(0, 0);
  EXPECT_EQ(q.stComment->text(), QStringLiteral("Incorrect! You should have answered:  False"));
  EXPECT_EQ(q.stComment->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_TRUE(q.rbTrue->isChecked());
  EXPECT_FALSE(q.rbTrue->isEnabled());
  q.btnqNext_MouseDown(0, 0);
  q.btnqNext_MouseDown(0, 0);
  EXPECT_EQ(q.stComment->text(), QStringLiteral("Incorrect! You should have answered:  True"));

  // A second check and the study guide record nothing more; closing asks nothing now.
  q.btnqCheck_MouseDown(0, 0);
  // Counted after the second check, so the comparison below covers the close alone.
  const int messages = host.host.messages.size();
  q.btnqClose_MouseDown(0, 0);
  EXPECT_TRUE(q.IsClosed());
  EXPECT_EQ(host.host.messages.size(), messages);
  EXPECT_EQ(tracking::ResultsOf(tracking::SplitFields(TextAt(path))).size(), 1);
  EXPECT_TRUE(p().PollTimer->Enabled());
}

TEST_F(QuizWindowTest, TheStudyGuideListsEveryQuestionEscaped) {
  CurrentFile(QStringLiteral("|Ann|<i>Lee</i>|S100|B2|"));
  Quiz& q = Open();
  q.efSA->setText(QStringLiteral("<b>Mohs</b>"));
  q.btnqNext_MouseDown(0, 0);
  q.rbFalse->click();
  q.btnqNext_MouseDown(0, 0);
  q.btnqNext_MouseDown(0, 0);
  q.btnqCheck_MouseDown(0, 0);
  // Drops whatever was opened up to the check, so the list compared below can hold only the study
  // guide's page.
  host.host.openedUrls.clear();
  // Moves the review off question 1. Otherwise the later check that the guide leaves the current
  // question alone could not be told from a jump back to the start.
  q.btnqNext_MouseDown(0, 0);
  q.btnqStudy_MouseDown(0, 0);
  const platform::FolderItem page = platform::TemporaryFolder().Child(QStringLiteral("study.htm"));
  ASSERT_EQ(host.host.openedUrls, QList<QUrl>{QUrl::fromLocalFile(page.AbsolutePath())});
  const QString html = QString::fromUtf8(page.ReadAll());
  EXPECT_TRUE(html.startsWith(QStringLiteral("<html>\n<head>\n<title>_TST_Chapter 2 Quiz</title>\n")));
  EXPECT_TRUE(html.endsWith(QStringLiteral("</body>\n</html>\n\n")));
  // The student as the tracking file names them, escaped.
  EXPECT_TRUE(html.contains(QStringLiteral("<P>Ann &lt;i&gt;Lee&lt;/i&gt;</TD>")));
  // Right, wrong and unanswered rows; the bank's and the student's markup is shown, not run.
  EXPECT_TRUE(html.contains(QStringLiteral("Which scale ranks hardness?</TD><TD WIDTH = 75 HEIGHT = 15>&lt;b&gt;Mohs"
                                           "&lt;/b&gt;</TD><TD WIDTH = 75 HEIGHT = 15>Incorrect</TD></TR>")));
  EXPECT_TRUE(html.contains(QStringLiteral("Granite is metamorphic.</TD><TD WIDTH = 75 HEIGHT = 15>False</TD><TD "
                                           "WIDTH = 75 HEIGHT = 15>Correct</TD></TR>")));
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt;Which rock is sedimentary?</TD><TD WIDTH "
                                           "= 75 HEIGHT = 15>No answer</TD><TD WIDTH = 75 HEIGHT = 15>Incorrect</TD>")));
  // Escaped text reads "&lt;img", which does not contain "<img", so this finds only a tag that got
  // through unescaped.
  EXPECT_FALSE(html.contains(QStringLiteral("<img")));
  EXPECT_FALSE(html.contains(QStringLiteral("<b>Mohs")));
  // The question on show is shown again; the score was recorded once.
  EXPECT_EQ(q.curQ, 2);
  EXPECT_EQ(tracking::ResultsOf(tracking::SplitFields(TextAt(settings().TrackingFilePath))).size(), 1);
}

TEST_F(QuizWindowTest, LeavingWithoutCheckingAsksAndRecordsNothing) {
  const QString path = CurrentFile();
  // Off before the quiz opens, unlike in the first test: closing must switch the timer on whatever
  // its state was before, not put the old state back.
  p().PollTimer->SetEnabled(false);
  Quiz& q = Open();
  q.efSA->setText(QStringLiteral("Mohs"));
  host.host.msgBoxAnswers = {Answer::Cancel};
  q.btnqClose_MouseDown(0, 0);
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].text, QStringLiteral("Are you sure you want to exit without checking your answers?"));
  EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("About to exit"));
  EXPECT_EQ(host.host.messages[0].buttons, platform::Buttons::OkCancel);
  EXPECT_FALSE(q.IsClosed());
  EXPECT_EQ(q.efSA->text(), QStringLiteral("Mohs"));

  host.host.msgBoxAnswers = {Answer::Ok};
  q.btnqClose_MouseDown(0, 0);
  EXPECT_TRUE(q.IsClosed());
  EXPECT_EQ(host.host.messages.size(), 2);
  EXPECT_EQ(tracking::ResultsOf(tracking::SplitFields(TextAt(path))).size(), 0);
  EXPECT_TRUE(p().PollTimer->Enabled());

  // The frame's close and a reject close too, recording nothing; Escape does nothing.
  for (int way = 0; way < 2; ++way) {
    // Each pass needs a fresh window, since the one before is closed. This also destroys the
    // window q refers to, so q must not be used from here on.
    Quiz& r = Open();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A Qt dialog normally turns Escape into reject(), and reject() does close this window in the
    // second pass, so the key has to be stopped before it gets that far.
    QApplication::sendEvent(&r, &esc);
    EXPECT_FALSE(r.IsClosed());
    if (way == 0)
      r.close();
    else
      r.reject();
    EXPECT_TRUE(r.IsClosed());
  }
  EXPECT_EQ(tracking::ResultsOf(tracking::SplitFields(TextAt(path))).size(), 0);

  // A bank with no question: told so, closed, nothing to record.
  host.host.messages.clear();
  Quiz& empty = Open(QStringLiteral("_TST_Nothing here"));
  EXPECT_TRUE(empty.IsClosed());
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("This quiz has no questions.")});

  // An unknown type is reported by each of the two displays at opening.
  host.host.messages.clear();
  Quiz& odd = Open(QStringLiteral("_TST_Odd\r\n|XX|What now?|||||||a|t|"));
  const QString unknown =
      QStringLiteral("Unkown question type found in test bank. Error 1001.\nType: XX\nQuestion: What now?\n");
  EXPECT_EQ(Texts(), (QStringList{unknown, unknown}));
  odd.AlreadySaved = true;
}

TEST_F(QuizWindowTest, ResultsKeptInTheBrowserGoToTheScorePage) {
  settings().SaveResultsAsHTML = true;
  QDir(dir.path()).mkpath(QStringLiteral("pbrowser"));
  QFile templ(Path(QStringLiteral("pbrowser/saveitORG.htm")));
  ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
  templ.write("#QuizTitle#:#qcTotalCorrect#/#qcTotalPoints#");
  // Closing writes out the buffered template, which the quiz must find complete when it fills in
  // the placeholders.
  templ.close();
  SetSupportBaseFolder(platform::FolderItem(dir.path()));
  Quiz& q = Open();
  q.efSA->setText(QStringLiteral("Mohs"));
  q.btnqCheck_MouseDown(0, 0);
  // Put back before the assertion below, because a failed ASSERT leaves the test at once and would
  // keep the changed folder for later tests.
  SetSupportBaseFolder(platform::FolderItem());
  QFile saved(Path(QStringLiteral("pbrowser/saveit.htm")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // One right answer out of four gives 1/4. The template has no line end, so the final newline is
  // added when the page is saved.
  EXPECT_EQ(saved.readAll(), QByteArray("_TST_Chapter 2 Quiz:1/4\n"));
  // Only the unanswered-questions box: no score message.
  EXPECT_EQ(host.host.messages.size(), 1);
}

TEST_F(QuizWindowTest, APreTestKeepsTheBankOrderAndShowsWhatToReview) {
  settings().TrackingFilePath = QStringLiteral("None");
  settings().PreTestFlag = true;
  Quiz& q = Open(Bank(QStringLiteral("Chapter 3 Pre-test"),
                      {QStringLiteral("TF|One?|T"), QStringLiteral("TF|Two?|F"), QStringLiteral("TF|Three?|T")}));
  // The first record ("never") is asked too, and the order is the bank's.
  ASSERT_EQ(q.qTotal, 4);
  EXPECT_EQ(q.questions[1].question, QStringLiteral("never"));
  EXPECT_EQ(q.questions[4].question, QStringLiteral("Three?"));
  settings().PreTestFlag = false;  // a later launch must not change this run
  q.btnqCheck_MouseDown(0, 0);
  // Nothing was answered, so the score is 0 of 4, written without a leading zero. The "never"
  // record has an empty key, yet a blank answer to it does not count as right. With no tracking
  // file, no path follows the score.
  EXPECT_TRUE(host.host.messages.last().text.endsWith(QStringLiteral("Your score is: .00%\n\n")));
  // Question 1 is the "never" record, whose topic is empty; question 2 is the first with a topic
  // to show.
  q.btnqNext_MouseDown(0, 0);
  EXPECT_FALSE(q.stComment1->isHidden());
  EXPECT_EQ(q.stComment1->text(), QStringLiteral("topic"));
  q.btnqStudy_MouseDown(0, 0);
  const QString html = QString::fromUtf8(platform::TemporaryFolder().Child(QStringLiteral("study.htm")).ReadAll());
  EXPECT_TRUE(html.contains(QStringLiteral("> Question: 2: One?</span>")));
  EXPECT_TRUE(html.contains(QStringLiteral("You should carefully study topic")));
}

// A close that arrives while a message box is open must wait, because the handler that raised the
// box still has to return into the window. Once the box is answered the close wins over the
// answer: OK at Check's prompt no longer scores, and Cancel at the close prompt no longer keeps
// the window.
TEST_F(QuizWindowTest, ACloseDuringAPromptClosesOnceThePromptIsAnswered) {
  const QString path = CurrentFile();
  struct Row {
    const char* what;
    const char* prompt;
    platform::Answer answer;
    bool answerAll;   // every question answered, so Check goes straight to the score
    bool closeButton; // the close button's prompt, else Check's
    int scores;       // score messages and records in the end
  } rows[] = {
      {"Check's prompt, OK", "You have not answered all", Answer::Ok, false, false, 0},
      {"the close button's prompt, Cancel", "Are you sure you want to exit", Answer::Cancel, false, true, 0},
      {"the score message", "You correctly answered", Answer::Ok, true, false, 1},
  };
  // Runs on over all passes, since they share one tracking file. The six passes expect 0, 0, 0, 0,
  // 1 and 2 records.
  int records = 0;
  for (const Row& row : rows) {
    for (const bool frame : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (frame ? ", the frame's close" : ", a close from code"));
      ScopedPromptingHost ph;
      Quiz& q = Open();
      // All four answers are right and none is blank, so Check skips its question and the score
      // message is the first box to appear.
      if (row.answerAll) {
        q.efSA->setText(QStringLiteral("Mohs"));
        q.btnqNext_MouseDown(0, 0);
        q.rbFalse->click();
        q.btnqNext_MouseDown(0, 0);
        q.rbMC[2]->click();
        q.btnqNext_MouseDown(0, 0);
        q.rbTrue->click();
      }
      ph.host.promptText = QString::fromLatin1(row.prompt);
      ph.host.answer = row.answer;
      ph.host.whileOpen = [&] {
        // Thirty requests must end in a single close. The cast is needed because close() returns a
        // bool and reject() nothing, and both branches of the conditional must have the same type.
        for (int i = 0; i < 30; ++i) frame ? (void)q.close() : q.reject();
        EXPECT_FALSE(q.IsClosed());
      };
      if (row.closeButton)
        q.btnqClose_MouseDown(0, 0);
      else
        q.btnqCheck_MouseDown(0, 0);
      // Proves that the prompt came up and the closes were tried; without it a pass whose prompt
      // never appeared could still succeed.
      EXPECT_TRUE(ph.host.ranWhileOpen);
      EXPECT_TRUE(q.IsClosed());
      EXPECT_FALSE(q.IsPrompting());
      EXPECT_EQ(ph.host.Scores(), row.scores);
      records += row.scores;
      EXPECT_EQ(int(tracking::ResultsOf(tracking::SplitFields(TextAt(path))).size()), records);
      // Nothing prompts after the close.
      const int shown = int(ph.host.messages.size());
      q.reject();
      EXPECT_EQ(int(ph.host.messages.size()), shown);
    }
  }
}
