// The timed test window: opening, questions and answers, the timer, Check and closing,
// and the score it records.

#include <QBuffer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTcpServer>

#include "LoopbackServer.h"
#include "PromptingHost.h"
#include "QuizzesFixture.h"
#include "quizzes/Quiz.h"
#include "quizzes/Test.h"
#include "quizzes/TestSelection.h"
#include "tracking/TrackingText.h"
#include "window/Controls.h"
#include "window/Timer.h"

namespace {

using platform::Answer;

// Drives the timed test window directly through its handlers, with no real clock or mouse, and
// checks its labels, stored answers, score and records. Open puts a bank text in the settings,
// seeds the shuffle and opens a window held in w; AnswerOnScreen and AnswerAll then work on that
// window's current question. Replies to message boxes come from the fixture's host, which also
// keeps the messages for checking. A closed window stays readable, because w holds it until the
// next Open replaces it. The last test opens the practice quiz beside the timed test to compare
// how they look.
class TestWindowTest : public QuizzesTest {
 protected:
  // Opens a test over bank (seeded, so the order repeats).
  ::Test& Open(const QString& bank) {
    // The bank and the seed have to be in place before Event_Open, which builds the shuffled
    // questions from them.
    settings().QuizBankText = bank;
    quizzes::SeedQuizRandom(11);
    // The new window is built before the assignment deletes the old one. A reference returned by
    // an earlier Open dangles from here on, so each test finishes with one window before opening
    // the next.
    w = std::make_unique<::Test>(&p());
    w->Event_Open();
    return *w;
  }
  // Puts the right (or a wrong) answer of the question on show on screen.
  void AnswerOnScreen(bool right) {
    // Questions count from 1, so curQ indexes the list directly and entry 0 is a placeholder.
    const quizzes::TestBankRecord& q = w->questions[w->curQ];
    const QString type = q.type.toUpper();
    // A short answer may list several accepted texts parted by "~"; the first is used.
    // "Paris~paris city" is typed as "  Paris ", and the blanks around it check that scoring
    // ignores them.
    if (type == QLatin1String("SA")) w->efSA->setText(right ? QStringLiteral("  ") + q.saAnswers.section(QLatin1Char('~'), 0, 0) + QStringLiteral(" ")
                                                           : QStringLiteral("wrong"));
    // The right button is clicked in either case; for a wrong answer the next line then moves the
    // choice to the other button, so a changed mind is exercised too.
    if (type == QLatin1String("TF")) (q.tfAnswer == QLatin1String("T") ? w->rbTrue : w->rbFalse)->click();
    if (type == QLatin1String("TF") && !right) (q.tfAnswer == QLatin1String("T") ? w->rbFalse : w->rbTrue)->click();
    // The wrong option is the one after the right one, wrapping at four: 3 gives 4, and 4 gives 4
    // % 4 + 1 = 1. For answers 1 to 4 it cannot hit the right one.
    if (type == QLatin1String("MC")) w->rbMC[right ? q.mcAnswer.toInt() : (q.mcAnswer.toInt() % 4) + 1]->click();
  }
  // Expects question 1 on show. The first rightOnes questions get right answers and the rest wrong
  // ones, so a number at or above qTotal answers everything right. Next is pressed between
  // questions but not after the last, whose answer therefore stays on screen, not yet stored.
  void AnswerAll(int rightOnes) {
    for (int n = 1; n <= w->qTotal; ++n) {
      AnswerOnScreen(n <= rightOnes);
      if (n < w->qTotal) w->btnqNext_MouseDown(0, 0);
    }
  }
  // Counts the results in the tracking file by parsing it with the tracking code's own functions,
  // so a malformed record would show up as a wrong count.
  int Records(const QString& path) {
    return int(tracking::ResultsOf(tracking::SplitFields(TextAt(path))).size());
  }

  // As a member of the derived fixture it is destroyed before the base fixture's members.
  std::unique_ptr<::Test> w;
};

// One or more questions of each type. Opening leaves one of the five out and shuffles the rest, so
// a test may not assume which type comes first or last.
const QStringList kMixed{QStringLiteral("SA|Capital?|Paris~paris city"), QStringLiteral("TF|Layers?|T"),
                         QStringLiteral("MC|Which?|3"), QStringLiteral("TF|Granite?|F"),
                         QStringLiteral("SA|Magma?|magma")};

}  // namespace

// The window is built but not opened, so these are the values before any bank or setting is
// applied.
TEST_F(TestWindowTest, ANewWindowShowsItsDesign) {
  ::Test t(&p());
  EXPECT_EQ(t.windowTitle(), QStringLiteral("Test"));
  EXPECT_EQ(t.size(), QSize(740, 568));
  EXPECT_EQ(t.stNumQ->text(), QStringLiteral("Question 1 of 10"));
  EXPECT_EQ(t.stQText->text(), QStringLiteral("Untitled"));
  EXPECT_EQ(t.stTimeLeft->text(), QStringLiteral("Minutes Remaining:"));
  EXPECT_EQ(t.stMinutesLeft->text(), QStringLiteral("30"));
  EXPECT_EQ(t.pbTimer->maximum(), 30);
  EXPECT_EQ(t.pbTimer->value(), 0);
  EXPECT_TRUE(t.stComment->isHidden() && t.stComment1->isHidden() && t.btnqStudy->isHidden());
  // Answer controls are hidden by moving them to top -1000 and shown again from top 160; the later
  // tests look for these two positions.
  EXPECT_EQ(t.HideIt, -1000);
  EXPECT_EQ(t.ShowIt, 160);
  // Mode 0 is the stopped timer: it turns to 2 when the test opens and back to 0 when time is up.
  EXPECT_EQ(t.tmrTest->Mode(), 0);
  EXPECT_EQ(t.tmrTest->Period(), 60000);
  EXPECT_EQ(t.rbMC[2]->text(), QStringLiteral("&B."));
  // Moving a box moves its option with it.
  const int before = WindowTop(t.rbMC[3]);
  // The option sits inside its box, so its place in the window has to follow by the same 50.
  SetWindowTop(t.MCBox[3], WindowTop(t.MCBox[3]) + 50);
  EXPECT_EQ(WindowTop(t.rbMC[3]), before + 50);
}

TEST_F(TestWindowTest, OpeningSizesTheTestAndShowsTheFirstQuestion) {
  // Switched on first, so that finding it off below proves that opening did it.
  p().PollTimer->SetEnabled(true);
  ::Test& t = Open(Bank(QStringLiteral("Midterm: Rocks"), kMixed));
  EXPECT_EQ(t.windowTitle(), QStringLiteral("Midterm: Rocks"));
  // Five records after the first: one more is left out of the shuffled list.
  EXPECT_EQ(t.qTotal, 4);
  // The time depends on the title: this one gives 90 minutes, while "Chapter 1 Test" with the same
  // questions runs out after 30 ticks.
  EXPECT_EQ(t.MaxMinutes, 90);
  EXPECT_EQ(t.stMinutesLeft->text(), QStringLiteral("90"));
  EXPECT_EQ(t.pbTimer->maximum(), 90);
  EXPECT_FALSE(p().PollTimer->Enabled());
  EXPECT_EQ(t.tmrTest->Mode(), 2);
  EXPECT_TRUE(t.EditOK);
  EXPECT_EQ(t.curQ, 1);
  EXPECT_EQ(t.stNumQ->text(), QStringLiteral("Question 1 of 4"));
  QStringList asked;
  for (int n = 1; n <= t.qTotal; ++n) asked << t.questions[n].question;
  EXPECT_FALSE(asked.contains(QStringLiteral("never")));
  // Four texts still make four in a set, so the shuffle repeated no question.
  EXPECT_EQ(QSet<QString>(asked.begin(), asked.end()).size(), 4);

  // Back and Next: first, middle, last.
  struct State {
    // The rows must stand in rising order, because the loop below reaches each question by
    // pressing Next. Question 3 is passed on the way to 4.
    int q;
    bool backShown, backEnabled, nextShown, nextEnabled;
  } states[] = {{1, false, false, true, true}, {2, true, true, true, true}, {4, true, true, false, false}};
  for (const State& st : states) {
    SCOPED_TRACE(st.q);
    while (t.curQ < st.q) t.btnqNext_MouseDown(0, 0);
    EXPECT_EQ(t.curQ, st.q);
    EXPECT_EQ(!t.btnqBack->isHidden(), st.backShown);
    EXPECT_EQ(t.btnqBack->isEnabled(), st.backEnabled);
    EXPECT_EQ(!t.btnqNext->isHidden(), st.nextShown);
    EXPECT_EQ(t.btnqNext->isEnabled(), st.nextEnabled);
  }
  // Two steps back from question 4 lead to 2, where the checks of the Return key begin.
  t.btnqBack_MouseDown(0, 0);
  t.btnqBack_MouseDown(0, 0);
  // Return twice on question 2 moves on by one; a key in between re-arms it.
  t.Event_KeyDown(QString(QChar(13)));
  EXPECT_EQ(t.curQ, 3);
  t.Event_KeyDown(QString(QChar(13)));
  EXPECT_EQ(t.curQ, 3);
  t.Event_KeyDown(QStringLiteral("x"));
  t.Event_KeyDown(QString(QChar(13)));
  EXPECT_EQ(t.curQ, 4);
  t.CloseWindow();
}

TEST_F(TestWindowTest, OneQuestionAndAnswersOfEachType) {
  {
    ::Test& one = Open(Bank(QStringLiteral("Short"), {QStringLiteral("TF|Only?|T"), QStringLiteral("TF|Only?|T")}));
    // Two records leave one question, by the same rule that makes four out of five.
    EXPECT_EQ(one.qTotal, 1);
    EXPECT_TRUE(one.btnqBack->isHidden());
    // A lone question is both first and last. It takes the first question's look, with Next shown,
    // but Next is disabled; the last of several questions hides it.
    EXPECT_FALSE(one.btnqNext->isHidden());
    EXPECT_FALSE(one.btnqNext->isEnabled());
    one.CloseWindow();
  }
  // Drops whatever the first window said, so that the check for no messages further down speaks
  // for the second window alone.
  host.host.messages.clear();
  ::Test& t = Open(Bank(QStringLiteral("Types"), kMixed));
  // Questions of a known order in place of the shuffled ones.
  t.questions = {{}, {"SA", "S?", {}, {}, {}, {}, {}, {}, "x", {}}, {"tf", "A?", {}, {}, {}, {}, {}, "T", {}, {}},
                 {"TF", "B?", {}, {}, {}, {}, {}, "F", {}, {}}, {"MC", "M?", "a", "b", "c", "d", "2", {}, {}, {}}};
  // The total and the answer list must fit the replaced questions: four questions, and five
  // entries because entry 0 is unused.
  t.qTotal = 4;
  t.qyourAnswer = QStringList(5, QString());
  // Jumps to a question by its text, without saving the answer on show. That separates what
  // ShowQuestion does from what SaveAnswers does; a text that is not found changes nothing.
  const auto go = [&t](const char* question) {
    for (int n = 1; n <= t.qTotal; ++n)
      if (t.questions[n].question == QLatin1String(question)) {
        t.curQ = n;
        t.ShowQuestion();
      }
  };
  go("S?");
  t.efSA->setText(QStringLiteral("  Mohs scale "));
  // The index is noted because curQ changes with every jump, while the stored answer is looked up
  // afterwards.
  const int sa = t.curQ;
  go("A?");
  EXPECT_EQ(t.qyourAnswer[sa], QString());  // moving without Back or Next stores nothing
  go("S?");
  t.efSA->setText(QStringLiteral("  Mohs scale "));
  // Next stores the answer before it moves, with the outer blanks trimmed off.
  t.btnqNext_MouseDown(0, 0);
  EXPECT_EQ(t.qyourAnswer[sa], QStringLiteral("Mohs scale"));
  go("S?");
  EXPECT_EQ(t.efSA->text(), QStringLiteral("Mohs scale"));
  // "Mohs scale" has ten characters, so the cursor stands at the end and typing goes on from
  // there.
  EXPECT_EQ(t.efSA->cursorPosition(), 10);
  EXPECT_EQ(WindowTop(t.efSA), 160);

  // A true/false choice does not show on the next true/false question; leaving one
  // unanswered keeps what was stored.
  go("A?");
  t.rbTrue->click();
  t.SaveAnswers();
  go("B?");
  EXPECT_FALSE(t.rbTrue->isChecked());
  EXPECT_FALSE(t.rbFalse->isChecked());
  // Nothing is checked here, so saving must not store the choice left over from the question
  // before.
  t.SaveAnswers();
  EXPECT_EQ(t.qyourAnswer[t.curQ], QString());
  go("A?");
  // The choice comes back from the stored answer, since showing the other question had cleared
  // both buttons. The type of this question is a lower-case "tf", which must work like "TF".
  EXPECT_TRUE(t.rbTrue->isChecked());
  EXPECT_EQ(WindowTop(t.rbFalse), 200);

  // Clicking an option's text chooses it alone.
  go("M?");
  // Option 1 is chosen first, so that the click on the third option's text has a choice to
  // displace.
  t.rbMC[1]->click();
  t.rbMCText_MouseDown(3, 0, 0);
  EXPECT_TRUE(t.rbMC[3]->isChecked());
  EXPECT_FALSE(t.rbMC[1]->isChecked() || t.rbMC[2]->isChecked() || t.rbMC[4]->isChecked());
  EXPECT_EQ(t.rbMC[1]->text(), QStringLiteral("&A "));
  // The boxes stack downwards from the shown position: 160 plus three steps of 40 is 280.
  EXPECT_EQ(WindowTop(t.MCBox[4]), 280);
  t.SaveAnswers();
  EXPECT_EQ(t.qyourAnswer[t.curQ], QStringLiteral("3"));
  // Frozen answers.
  t.EditOK = false;
  // With EditOK off, neither the click nor the save may replace the stored 3.
  t.rbMC[2]->click();
  t.SaveAnswers();
  EXPECT_EQ(t.qyourAnswer[t.curQ], QStringLiteral("3"));
  EXPECT_TRUE(host.host.messages.isEmpty());
  // A test marked as saved closes without a score message.
  t.AlreadySaved = true;
  t.CloseWindow();
}

TEST_F(TestWindowTest, AnUnknownTypeIsReportedByBothDisplaysAndShowsNoControls) {
  ::Test& t = Open(Bank(QStringLiteral("Odd"), {QStringLiteral("XX|What?|x"), QStringLiteral("XX|What?|x")}));
  // Shown twice at opening, as the quiz is: each display reports it.
  const QString unknown =
      QStringLiteral("Unkown question type found in test bank. Error 1001.\nType: XX\nQuestion: What?\n");
  // An assertion, because the lines below index both messages.
  ASSERT_EQ(host.host.messages.size(), 2);
  EXPECT_EQ(host.host.messages[0].text, unknown);
  EXPECT_EQ(host.host.messages[1].text, unknown);
  // The casts give the list a single element type. One control stands for each known type, and all
  // must be at the hidden position.
  for (QWidget* c : {static_cast<QWidget*>(t.efSA), static_cast<QWidget*>(t.MCBox[1]), static_cast<QWidget*>(t.rbTrue)})
    EXPECT_EQ(WindowTop(c), -1000);
  t.AlreadySaved = true;
  t.CloseWindow();
}

TEST_F(TestWindowTest, TimeUpClosesScoresAndRecordsOnceWithTheAnswerOnScreen) {
  const QString path = CurrentFile();
  // Off beforehand, so that finding it on at the end shows that the close started it again.
  p().PollTimer->SetEnabled(false);
  ::Test& t = Open(Bank(QStringLiteral("Chapter 1 Test"), kMixed));
  // Three right answers and a wrong fourth, which is left on screen.
  AnswerAll(3);
  // The last answer is still only on screen: it must count.
  const quizzes::TestBankRecord& last = t.questions[t.curQ];
  // If the shuffle put a short answer last, the wrong text is replaced by the right one, making 4
  // correct. For another type the wrong choice stays and 3 are correct.
  if (last.type.toUpper() == QLatin1String("SA")) {
    t.efSA->setText(last.saAnswers.section(QLatin1Char('~'), 0, 0));
  }
  const bool lastIsSA = last.type.toUpper() == QLatin1String("SA");
  QStringList labels;
  // Bounded at 30 and stopped by a close, so a list of exactly 30 labels, from "29" down to "0",
  // shows that the window closed on the last tick and no earlier.
  for (int tick = 1; tick <= 30 && !t.IsClosing(); ++tick) {
    t.tmrTest_Action();
    labels << t.stMinutesLeft->text();
  }
  EXPECT_EQ(labels.size(), 30);
  EXPECT_EQ(labels.first(), QStringLiteral("29"));
  EXPECT_EQ(labels.last(), QStringLiteral("0"));
  // The bar counts minutes used while the label counts minutes left.
  EXPECT_EQ(t.pbTimer->value(), 30);
  EXPECT_TRUE(t.IsClosing());
  EXPECT_TRUE(t.AlreadySaved);
  EXPECT_FALSE(t.EditOK);
  EXPECT_EQ(t.tmrTest->Mode(), 0);
  EXPECT_TRUE(p().PollTimer->Enabled());
  const int correct = lastIsSA ? 4 : 3;
  EXPECT_EQ(t.TotalCorrect, correct);
  EXPECT_EQ(t.TotalPossible, 4);

  // One result, in the record form the report and the submission read.
  const QList<tracking::Result> results = tracking::ResultsOf(tracking::SplitFields(TextAt(path)));
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(results[0].title, QStringLiteral("Chapter 1 Test"));
  EXPECT_EQ(results[0].date, QStringLiteral("3/15/24"));
  EXPECT_EQ(results[0].correct, QString::number(correct));
  EXPECT_EQ(results[0].possible, QStringLiteral("4"));
  // Percentages carry two decimals: 3 of 4 is 75.00%, 4 of 4 is 100.00%.
  EXPECT_EQ(results[0].score, lastIsSA ? QStringLiteral("100.00%") : QStringLiteral("75.00%"));
  EXPECT_TRUE(TextAt(path).startsWith(QString::fromUtf8(kHeader) + QStringLiteral("Chapter 1 Test|3/15/24|")));
  // The last field ends with a bar as well, so a further record can be appended straight after it.
  EXPECT_TRUE(TextAt(path).endsWith(QStringLiteral("%|")));

  ASSERT_EQ(host.host.messages.size(), 1);
  const auto& m = host.host.messages[0];
  EXPECT_EQ(m.caption, QStringLiteral("Your Results"));
  EXPECT_EQ(m.text, QStringLiteral("You correctly answered ") + QString::number(correct) +
                        QStringLiteral(" out of 4 questions.\n\nYour score is: ") + results[0].score +
                        QStringLiteral("\n\nYour data has been saved in:") + path);

  // Any later close records nothing more.
  t.tmrTest_Action();
  t.close();
  t.Event_Close();
  EXPECT_EQ(Records(path), 1);
  EXPECT_EQ(host.host.messages.size(), 1);
}

TEST_F(TestWindowTest, CheckAsksAboutUnansweredQuestionsAndCloseAsksFirst) {
  const QString path = CurrentFile();
  ::Test& t = Open(Bank(QStringLiteral("Chapter 1 Test"), kMixed));
  // Question 1 gets its right answer on screen only; nothing has stored it yet.
  AnswerOnScreen(true);
  host.host.msgBoxAnswers = {Answer::Cancel};
  t.btnqCheck_MouseDown(0, 0);
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].text,
            QStringLiteral("You have not answered all questions.\nDo you want to check your answers anyway?"));
  EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("Not all questions answered!"));
  EXPECT_EQ(host.host.messages[0].buttons, platform::Buttons::OkCancel);
  EXPECT_EQ(host.host.messages[0].icon, platform::Icon::Question);
  EXPECT_FALSE(t.IsClosing());
  // Check has to store the answer on show before it looks for unanswered questions, or the one
  // just given would count as missing.
  EXPECT_FALSE(t.qyourAnswer[1].isEmpty());  // the answer on screen was kept

  // Close: Cancel changes nothing, OK scores what was given.
  host.host.msgBoxAnswers = {Answer::Cancel};
  t.btnqClose_MouseDown(0, 0);
  EXPECT_EQ(host.host.messages.last().text, QStringLiteral("Are you sure you want to exit?"));
  EXPECT_EQ(host.host.messages.last().caption, QStringLiteral("About to exit"));
  EXPECT_FALSE(t.IsClosing());
  EXPECT_EQ(Records(path), 0);

  // Check asks again, OK ends the test.
  host.host.msgBoxAnswers = {Answer::Ok};
  t.btnqCheck_MouseDown(0, 0);
  // Index 2 is the third box: Check's first question, the close button's, and now Check's again.
  EXPECT_EQ(host.host.messages[2].caption, QStringLiteral("Not all questions answered!"));
  EXPECT_TRUE(t.IsClosing());
  EXPECT_TRUE(t.AlreadyPrompted);
  // Only question 1 was answered, and rightly; the three left empty score nothing.
  EXPECT_EQ(t.TotalCorrect, 1);
  EXPECT_EQ(Records(path), 1);
}

TEST_F(TestWindowTest, EveryWayOfClosingRecordsOnce) {
  const QString path = CurrentFile();
  struct Way {
    const char* what;
    std::function<void(::Test&)> close;
  } ways[] = {
      {"Check with everything answered",
       [this](::Test& t) {
         // Five is more than the four questions asked, so every answer is right and Check has no
         // reason to ask.
         AnswerAll(5);
         t.btnqCheck_MouseDown(0, 0);
       }},
      {"close button, OK", [](::Test& t) { t.btnqClose_MouseDown(0, 0); }},
      {"the frame's close", [](::Test& t) { t.close(); }},
      {"reject (as from code)", [](::Test& t) { t.reject(); }},
  };
  // All ways write to the same tracking file, so the expected count grows by one with each.
  int expected = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    host.host.messages.clear();
    ::Test& t = Open(Bank(QStringLiteral("Chapter 1 Test"), kMixed));
    // Escape ends nothing.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A QDialog rejects itself on Escape by default, which would end and score the test on a stray
    // key press.
    QApplication::sendEvent(&t, &esc);
    EXPECT_FALSE(t.IsClosing());
    way.close(t);
    EXPECT_TRUE(t.IsClosing());
    // Closing again by two routes must leave the count as it is.
    t.close();
    t.done(0);
    EXPECT_EQ(Records(path), ++expected);
    EXPECT_TRUE(host.host.messages.last().text.startsWith(QStringLiteral("You correctly answered ")));
  }
  // Everything answered right: Check asked nothing.
  EXPECT_TRUE(TextAt(path).contains(QStringLiteral("|4|4|100.00%|")));
}

TEST_F(TestWindowTest, WithoutATrackingFileOrQuestionsNothingIsWritten) {
  // No tracking file: the score without the saved line.
  settings().TrackingFilePath = QStringLiteral("None");
  {
    ::Test& t = Open(Bank(QStringLiteral("T"), kMixed));
    // Nothing was answered, and a score of zero is written ".00%", with no digit before the point.
    // The text ending in two line breaks shows that no saved line follows.
    t.close();
    ASSERT_EQ(host.host.messages.size(), 1);
    EXPECT_TRUE(host.host.messages[0].text.endsWith(QStringLiteral("Your score is: .00%\n\n")));
  }
  // A bank with no question: told so, and nothing recorded.
  const QString path = CurrentFile();
  host.host.messages.clear();
  p().PollTimer->SetEnabled(false);
  ::Test& t = Open(Bank(QStringLiteral("T"), {}));
  // Opening itself closed the window. The reference is still good because w owns it.
  EXPECT_TRUE(t.IsClosing());
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("This test has no questions.")});
  EXPECT_EQ(Records(path), 0);
  EXPECT_TRUE(p().PollTimer->Enabled());

  // Closing while the reader shuts down records but leaves the reader's polling alone.
  host.host.messages.clear();
  ::Test& u = Open(Bank(QStringLiteral("T"), kMixed));
  // Set after opening, so that it is the close that meets it. Opening had turned polling off, and
  // it must stay off.
  settings().ShuttingDown = true;
  u.close();
  EXPECT_EQ(Records(path), 1);
  EXPECT_FALSE(p().PollTimer->Enabled());
}

TEST_F(TestWindowTest, TheButtonBarIsLaidOutFromTheBooksPictures) {
  QImage button(79, 22, QImage::Format_RGB32);
  button.fill(Qt::darkBlue);
  for (const char* name : {"buttonbar.png", "btnqClose.png", "btnqBack.png", "btnqNext.png", "btnqCheck.png"})
    ASSERT_TRUE(button.save(BookPath(QString::fromLatin1(name)), "PNG"));
  // btnqStudy.png is missing: that button keeps its design width.
  struct Case {
    int zoom;
    // The row starts at 10 times the zoom and each button follows at the previous one's right
    // edge. At zoom 2 that is 20, then 20 + 158 = 178, 336, 494 and 652.
    QList<int> lefts;
    int width;
  } cases[] = {{1, {10, 89, 168, 247, 326}, 79}, {2, {20, 178, 336, 494, 652}, 158}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    // Set before Open, because the bar is laid out while the window opens.
    settings().ZoomFactor = c.zoom;
    ::Test& t = Open(Bank(QStringLiteral("T"), kMixed));
    QList<int> lefts;
    for (Canvas* b : {t.btnqClose, t.btnqBack, t.btnqNext, t.btnqCheck, t.btnqStudy}) lefts << b->x();
    EXPECT_EQ(lefts, c.lefts);
    EXPECT_EQ(t.btnqCheck->width(), c.width);
    // The width comes from the scaled picture; with no picture the design's 79 stays, even at zoom
    // 2.
    EXPECT_EQ(t.btnqStudy->width(), 79);
    EXPECT_FALSE(t.btnqClose->Backdrop.isNull());
    EXPECT_TRUE(t.btnqStudy->Backdrop.isNull());
    // The bar itself keeps one width at both zooms, whatever the size of its picture.
    EXPECT_EQ(t.buttonbar->width(), 737);
    t.AlreadySaved = true;
    t.CloseWindow();
  }
}

TEST_F(TestWindowTest, AWebBookFetchesAMissingPictureOnceAndReportsAFailedOne) {
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  QImage button(60, 22, QImage::Format_RGB32);
  button.fill(Qt::darkGreen);
  // Encoded in memory, so that this picture exists on the server but not in the book's folder.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  button.save(&buffer, "PNG");
  for (const char* name : {"buttonbar.png", "btnqClose.png", "btnqBack.png", "btnqCheck.png", "btnqStudy.png"})
    ASSERT_TRUE(button.save(BookPath(QString::fromLatin1(name)), "PNG"));
  server.Serve(QStringLiteral("/book/btnqNext.png"), png);
  settings().PageLoc = server.Url(QStringLiteral("/book/"));

  for (int run = 0; run < 2; ++run) {
    ::Test& t = Open(Bank(QStringLiteral("T"), kMixed));
    // 60 is the width of the fetched picture and 79 the design's, so this tells a loaded picture
    // from a missing one.
    EXPECT_EQ(t.btnqNext->width(), 60);
    // A second test reads the copy the first one fetched.
    EXPECT_EQ(t.WebFile, run == 0 ? server.Url(QStringLiteral("/book/btnqNext.png")) : QString());
    t.AlreadySaved = true;
    t.CloseWindow();
  }
  // One request over both runs shows that the copy was reused; the total shows that pictures
  // already in the folder were not asked for.
  EXPECT_EQ(server.Requests(QStringLiteral("/book/btnqNext.png")), 1);
  EXPECT_EQ(server.TotalRequests(), 1);
  EXPECT_TRUE(host.host.messages.isEmpty());

  // A picture the server lacks: one message, nothing kept, the design width.
  QFile::remove(BookPath(QStringLiteral("btnqCheck.png")));
  ::Test& t = Open(Bank(QStringLiteral("T"), kMixed));
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("Error during HTTP file transfer: 404")});
  EXPECT_EQ(t.HTTPTransferStatus, QStringLiteral("404"));
  // The body of an error reply must not be stored under the picture's name, or the next test would
  // take it for the picture.
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("btnqCheck.png"))));
  EXPECT_EQ(t.btnqCheck->width(), 79);
  t.AlreadySaved = true;
  t.CloseWindow();

  // No server at all: the socket's error code in decimal, as the reader window says it.
  QTcpServer closed;
  // Listening lets the system pick a free port. After the close nothing answers there, so the
  // connection is refused.
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  settings().PageLoc = QStringLiteral("http://127.0.0.1:%1/book/").arg(port);
  host.host.messages.clear();
  ::Test& refused = Open(Bank(QStringLiteral("T"), kMixed));
  // One message, because the Check button's picture is the one still missing from the folder.
  ASSERT_EQ(Texts().size(), 1);
  // The code differs between systems, so the pattern asks for decimal digits and no particular
  // number.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Error during HTTP file transfer: Socket Error: \\d+$"))
                  .match(Texts()[0])
                  .hasMatch())
      << Texts()[0].toStdString();
  refused.AlreadySaved = true;
  refused.CloseWindow();
}

TEST_F(TestWindowTest, TimeUpOrACloseDuringAPromptClosesOnceThePromptIsAnswered) {
  const QString path = CurrentFile();
  // Three records leave two questions, so Next has a second unknown one to show and report.
  const QStringList unknown{QStringLiteral("XX|Odd one?|x"), QStringLiteral("XX|Odd two?|x"),
                            QStringLiteral("XX|Odd three?|x")};
  struct Row {
    const char* what;
    QStringList questions;
    const char* prompt;                        // the prompt during which it happens
    std::function<void(::Test&)> act;          // what the user does to get that prompt
    std::function<void(::Test&)> whileOpen;    // what happens while it is open
  };
  // Thirty ticks use up the whole time this title allows.
  const auto ticks = [](::Test& t) {
    for (int i = 0; i < 30; ++i) t.tmrTest_Action();
  };
  const auto check = [](::Test& t) { t.btnqCheck_MouseDown(0, 0); };
  const auto closeButton = [](::Test& t) { t.btnqClose_MouseDown(0, 0); };
  const Row rows[] = {
      {"time up during Check's prompt", kMixed, "You have not answered all", check, ticks},
      {"time up during the close button's prompt", kMixed, "Are you sure you want to exit?", closeButton, ticks},
      {"time up during an unknown type's message", unknown, "Unkown question type",
       [](::Test& t) { t.btnqNext_MouseDown(0, 0); }, ticks},
      {"a close from code during Check's prompt", kMixed, "You have not answered all", check,
       [](::Test& t) { t.reject(); }},
      {"the frame's close during the close button's prompt", kMixed, "Are you sure you want to exit?", closeButton,
       [](::Test& t) { t.close(); }},
      {"time up during the score message", kMixed, "You correctly answered",
       [this](::Test& t) {
         // With every question answered Check asks nothing, so the prompt reached is the score
         // message.
         AnswerAll(4);
         t.btnqCheck_MouseDown(0, 0);
       },
       ticks},
  };
  int expected = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new host for each row, so its counts of scores start from zero.
    ScopedPromptingHost ph;
    ::Test& t = Open(Bank(QStringLiteral("Chapter 1 Test"), row.questions));
    // Set after Open on purpose: unknown types are already reported while the window opens, and
    // the action must wait for the message that Next brings up.
    ph.host.promptText = QString::fromLatin1(row.prompt);
    const bool scoreMessage = ph.host.promptText.startsWith(QStringLiteral("You correctly"));
    // Runs inside the call to act below, while the message is still up, so the locals it captures
    // by reference are alive.
    ph.host.whileOpen = [&] {
      row.whileOpen(t);
      // Inside a question of the test: still open, nothing scored or said yet.
      if (!scoreMessage) {
        EXPECT_FALSE(t.IsClosing());
        EXPECT_FALSE(t.AlreadySaved);
      }
    };
    row.act(t);
    // Without this a row whose prompt did not appear would pass over the checks inside it.
    EXPECT_TRUE(ph.host.ranWhileOpen);
    // The score message counts itself while it is open. During the other prompts no score may have
    // been shown yet.
    EXPECT_EQ(ph.host.scoresWhileOpen, scoreMessage ? 1 : 0);
    EXPECT_EQ(ph.host.Scores(), 1);
    EXPECT_TRUE(t.IsClosing());
    EXPECT_FALSE(t.IsPrompting());
    EXPECT_EQ(Records(path), ++expected);
    // Nothing later records or says it again.
    t.tmrTest_Action();
    t.btnqCheck_MouseDown(0, 0);
    t.close();
    EXPECT_EQ(ph.host.Scores(), 1);
    EXPECT_EQ(Records(path), expected);
  }
}

namespace {

// What the timed test and the practice quiz do differently with the same multiple-choice
// question whose fourth option is empty, in a book that words "Question n of m" its own
// way: the fourth option, the number line, where the options stand and, on the Mac, the
// option texts' font (the test's " Arial" keeps its leading blank).
TEST_F(QuizzesTest, TheTestAndTheQuizShowTheSameQuestionEachInItsOwnLook) {
  // A reference to the shared settings, so the changes below reach both windows and outlast each
  // round.
  Settings& s = settings();
  s.Msg_Quiz_Question = QStringLiteral("Frage");
  s.Msg_Quiz_Of = QStringLiteral("von");
  quizzes::Bank bank;
  bank.title = QStringLiteral("Bank");
  const quizzes::TestBankRecord mc{QStringLiteral("MC"), QStringLiteral("Which?"), QStringLiteral("a"),
                                   QStringLiteral("b"), QStringLiteral("c"), QString(), QStringLiteral("1"),
                                   QString(), QString(), QStringLiteral("topic")};
  // Three equal copies, so the checks hold whichever of them is shown first. The timed test drops
  // the first record and one more, which leaves 2 of the 4; the quiz's number line says 4.
  bank.records << quizzes::TestBankRecord{QStringLiteral("SA"), QStringLiteral("never"), {}, {}, {}, {}, {}, {}, {}, {}}
               << mc << mc << mc;
  const struct Row {
    const char* window;
    // Both windows are built behind their common base class, so a single loop can check either.
    std::function<std::unique_ptr<QuestionDialog>(Pages&)> make;
    bool fourthShown;
    QString number;
    int buttonLeft, textLeft;
    // These arrays count from 0 while the window's options count from 1, hence the i - 1 below.
    int buttonTop[4], textTop[4], textHeight[4];  // each option's, its tops in its box
    QString macTextFont;
  } rows[] = {
      {"timed test", [](Pages& p) { return std::make_unique<::Test>(&p); }, true, QStringLiteral("Question 1 of 2"), 30,
       66, {3, 3, 2, 3}, {6, 6, 6, 6}, {40, 40, 40, 40}, QStringLiteral(" Arial")},
      {"practice quiz", [](Pages& p) { return std::make_unique<Quiz>(&p); }, false, QStringLiteral("Frage 1 von 4"), 25,
       62, {0, 0, -1, 0}, {4, 4, 3, 4}, {44, 46, 47, 43}, QStringLiteral("Arial")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.window);
    for (const char* platform : {"Linux", "Mac"}) {
      SCOPED_TRACE(platform);
      s.PlatformName = QString::fromLatin1(platform);
      const bool mac = s.PlatformName == QLatin1String("Mac");
      s.QuizBankText = quizzes::BankText(bank);
      // Seeded again for each window, so that all four rounds shuffle from the same start.
      quizzes::SeedQuizRandom(11);
      std::unique_ptr<QuestionDialog> w = r.make(p());
      w->Event_Open();
      ASSERT_EQ(w->curQ, 1);
      EXPECT_EQ(w->stNumQ->text(), r.number);
      // For the empty fourth option the quiz hides the button; the timed test shows it beside an
      // empty text.
      EXPECT_EQ(!w->rbMC[4]->isHidden(), r.fourthShown);
      for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        // Options 1 to 3 read "a", "b" and "c", counted up from the letter; the fourth is empty.
        EXPECT_EQ(w->rbMCText[i]->text(), i < 4 ? QString(QChar(u'a' + (i - 1))) : QString());
        // On the Mac the font is compared and the positions are skipped, as the numbers in the
        // rows are for the other platform.
        if (mac) {
          EXPECT_EQ(w->rbMCText[i]->font().family(), r.macTextFont);
          continue;
        }
        EXPECT_EQ(WindowLeft(w->rbMC[i]), r.buttonLeft);
        EXPECT_EQ(WindowLeft(w->rbMCText[i]), r.textLeft);
        EXPECT_EQ(w->rbMC[i]->y(), r.buttonTop[i - 1]);
        EXPECT_EQ(w->rbMCText[i]->y(), r.textTop[i - 1]);
        EXPECT_EQ(w->rbMCText[i]->height(), r.textHeight[i - 1]);
      }
      w->close();
    }
  }
  // Puts the platform name back after the last round left it at "Mac".
  s.PlatformName = QStringLiteral("Linux");
}

}  // namespace
