// The practice quiz as plain functions: the questions it asks, feedback, scoring, the
// report and the window's place.

#include <QSet>

#include <gtest/gtest.h>

#include "app/App.h"
#include "quizzes/QuizLogic.h"
#include "quizzes/TestSelection.h"

using namespace quizzes;

namespace {

// Builds a bank of short-answer records Q1, Q2 and so on in bank order, so a test can tell from
// the question text which record was chosen and where it stood.
QString BankOf(const QString& title, int records) {
  Bank b;
  b.title = title;
  for (int i = 1; i <= records; ++i)
    b.records << TestBankRecord{"SA", QStringLiteral("Q%1").arg(i), {}, {}, {}, {}, {}, {}, "a", "t"};
  return BankText(b);
}

// Questions count from 1 up to and including qTotal(); index 0 of the list is not a question.
QStringList Asked(const QuizPlan& p) {
  QStringList q;
  for (int n = 1; n <= p.qTotal(); ++n) q << p.questions[n].question;
  return q;
}

// The key sits in a different field for each type: ninth for SA, eighth for TF and seventh for MC,
// after the four choices. The tenth field is the review topic.
TestBankRecord SA(const char* key) { return {"SA", "q", {}, {}, {}, {}, {}, {}, key, {}}; }
TestBankRecord TF(const char* key) { return {"TF", "q", {}, {}, {}, {}, {}, key, {}, {}}; }
TestBankRecord MC(const char* key) { return {"MC", "q", "a", "b", "c", "d", key, {}, {}, {}}; }

}  // namespace

TEST(QuizPlan, WhichQuestionsAndInWhatOrder) {
  // A fixed seed makes the random order repeatable, so the check below that two plans differ
  // cannot fail by chance on some runs.
  SeedQuizRandom(5);
  const QuizPlan eight = PlanQuiz(BankOf(QStringLiteral("Quiz"), 8), false);
  const QStringList a = Asked(eight);
  EXPECT_EQ(a.size(), 8);
  // Eight different texts out of eight records: no question is drawn twice and none is left out.
  EXPECT_EQ(QSet<QString>(a.begin(), a.end()).size(), 8);
  EXPECT_TRUE(a.contains(QStringLiteral("Q1")));  // the quiz asks the first record too
  // Not seeded again, so this plan draws on from where the first one stopped and gets another
  // order.
  EXPECT_NE(Asked(PlanQuiz(BankOf(QStringLiteral("Quiz"), 8), false)), a);
  // An ordinary quiz stops at 10 questions, however many records the bank holds.
  EXPECT_EQ(PlanQuiz(BankOf(QStringLiteral("Quiz"), 30), false).qTotal(), 10);

  QStringList first15;
  for (int i = 1; i <= 15; ++i) first15 << QStringLiteral("Q%1").arg(i);
  // The second argument asks for a pre-test, which takes the first 15 records in bank order
  // without shuffling.
  EXPECT_EQ(Asked(PlanQuiz(BankOf(QStringLiteral("Pre"), 20), true)), first15);
  // A pre-test bank with fewer than 15 records asks what it has.
  EXPECT_EQ(PlanQuiz(BankOf(QStringLiteral("Pre"), 5), true).qTotal(), 5);

  // The "_TST_" mark lifts both rules: all 25 records are asked, in bank order, though this is not
  // planned as a pre-test. The mark stays in the title.
  const QuizPlan marked = PlanQuiz(QStringLiteral("_TST_") + BankOf(QStringLiteral("Fixed"), 25), false);
  EXPECT_TRUE(marked.marked);
  EXPECT_EQ(marked.title, QStringLiteral("_TST_Fixed"));
  EXPECT_EQ(marked.qTotal(), 25);
  EXPECT_EQ(Asked(marked).first(), QStringLiteral("Q1"));
  EXPECT_EQ(Asked(marked).last(), QStringLiteral("Q25"));
  // The title has been cut off, and the text that is left starts at the bar before the first
  // record.
  EXPECT_TRUE(marked.bankText.startsWith(QStringLiteral("|SA|Q1|")));

  // A title alone is one question of an unknown type; an empty text none.
  const QuizPlan titleOnly = PlanQuiz(QStringLiteral("Chapter Quiz"), false);
  // A fatal check, because the next line indexes question 1.
  ASSERT_EQ(titleOnly.qTotal(), 1);
  EXPECT_EQ(titleOnly.questions[1].type, QStringLiteral("Chapter Quiz"));
  EXPECT_EQ(PlanQuiz(QString(), false).qTotal(), 0);
  // With the mark, the text before the first record is only a title and does not become a question
  // as it does without it.
  EXPECT_EQ(PlanQuiz(QStringLiteral("_TST_title without records"), false).qTotal(), 0);

  // One bar is stripped at each end of a piece, once: the record "|||Q3|a|…" (two empty
  // fields first, the separator taking one bar) has type "" and question "Q3".
  Bank b;
  b.title = QStringLiteral("Pre");
  b.records << TestBankRecord{"SA", "Q1", {}, {}, {}, {}, {}, {}, "a", "t"}
            << TestBankRecord{"", "", "Q3", "a", "b", "c", "d", "1", "T", "x"}
            << TestBankRecord{"SA", "Q2", {}, {}, {}, {}, {}, {}, "a", "t"};
  // Planned as a pre-test both times, because bank order is what makes the odd record question 2
  // in the unmarked bank too.
  for (bool marked : {false, true}) {
    const QuizPlan odd = PlanQuiz((marked ? QStringLiteral("_TST_") : QString()) + BankText(b), true);
    ASSERT_EQ(odd.qTotal(), 3) << marked;
    EXPECT_EQ(odd.questions[2].type, QString()) << marked;
    EXPECT_EQ(odd.questions[2].question, QStringLiteral("Q3")) << marked;
    // The record after the odd one is still read whole, so the extra bars have not shifted its
    // fields.
    EXPECT_EQ(odd.questions[3].question, QStringLiteral("Q2")) << marked;
  }
}

TEST(QuizFeedback, ByTypeAndWording) {
  // Empty texts stand for "not set", and the built-in English wording is used instead.
  QuizTexts none;
  QuizTexts own;
  own.reviewCorrect = QStringLiteral("Right!");
  own.reviewIncorrect = QStringLiteral("No, it is");
  own.reviewOr = QStringLiteral("ou");
  own.trueWord = QStringLiteral("Vrai");
  // Alternatives are split at "~", trimmed and listed as "a, b or c", while a single key is shown
  // with the spaces it was stored with. For TF and MC the built-in wording puts two spaces before
  // the answer and a book's own wording one. A TF key that is neither T nor F gives no feedback,
  // as there is no right answer to name.
  struct Case {
    const char* what;
    TestBankRecord q;
    QString answer;
    bool ownTexts;
    QString expected;
  } cases[] = {
      {"SA one key, case", SA("Paris"), QStringLiteral(" paris "), false, QStringLiteral("Correct!")},
      {"SA one key, wrong shows the key as stored", SA(" Paris "), QStringLiteral("Rome"), false,
       QStringLiteral("Incorrect! You should have answered:  Paris ")},
      {"SA list", SA("a~ b ~c"), QStringLiteral("x"), false, QStringLiteral("Incorrect! You should have answered: a, b or c")},
      {"SA list, own or", SA("a~b"), QString(), true, QStringLiteral("No, it is a ou b")},
      {"SA alternative", SA("a~ b "), QStringLiteral("B"), false, QStringLiteral("Correct!")},
      {"TF right", TF("F"), QStringLiteral("F"), true, QStringLiteral("Right!")},
      {"TF wrong", TF("T"), QStringLiteral("F"), false, QStringLiteral("Incorrect! You should have answered:  True")},
      {"TF unanswered", TF("F"), QString(), false, QStringLiteral("Incorrect! You should have answered:  False")},
      {"TF own words", TF("T"), QString(), true, QStringLiteral("No, it is Vrai")},
      {"TF bad key, unanswered", TF("x"), QString(), false, QString()},
      {"MC wrong", MC("3"), QStringLiteral("1"), false, QStringLiteral("Incorrect! You should have answered:  C")},
      {"MC unanswered", MC("2"), QString(), false, QStringLiteral("Incorrect! You should have answered:  B")},
      {"MC right", MC("2"), QStringLiteral("2"), false, QStringLiteral("Correct!")},
      {"unknown type", {"XX", "q", {}, {}, {}, {}, {}, {}, {}, {}}, QStringLiteral("1"), false, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(QuizFeedback(c.q, c.answer, c.ownTexts ? own : none), c.expected);
  }
  // The colour is chosen from the wording itself: green for the built-in "Correct!", red for
  // "incorrect" in any case, and black for a book's own text, which matches neither.
  EXPECT_EQ(FeedbackColour(QStringLiteral("Correct!")), QColor(0, 128, 64));
  EXPECT_EQ(FeedbackColour(QStringLiteral("incorrect")), QColor(255, 0, 0));
  EXPECT_EQ(FeedbackColour(QStringLiteral("No, it is")), QColor(0, 0, 0));
}

TEST(QuizScoring, VerdictsAndReport) {
  QuizTexts t;
  // The reported text is the student's answer as the report shows it: trimmed but in its own case
  // for SA, a word for TF and a letter for MC, so choice 4 becomes D. A TF key in lower case
  // counts as well.
  struct Case {
    const char* what;
    TestBankRecord q;
    QString answer;
    QString reported;
    bool correct;
  } cases[] = {
      {"SA", SA("x~y"), QStringLiteral(" Y "), QStringLiteral("Y"), true},
      {"SA blank against an empty alternative", SA("x~"), QString(), QStringLiteral("No answer"), false},
      {"TF", TF("t"), QStringLiteral("T"), QStringLiteral("True"), true},
      {"TF none", TF("T"), QString(), QStringLiteral("No answer"), false},
      {"MC", MC("4"), QStringLiteral("4"), QStringLiteral("D"), true},
      {"MC none", MC("4"), QString(), QStringLiteral("No answer"), false},
      // An unknown type is never right, whatever came before it.
      {"unknown type", {"XX", "q", {}, {}, {}, {}, {}, {}, {}, {}}, QStringLiteral("T"), QString(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QuizVerdict v = ScoreQuizQuestion(c.q, c.answer, t);
    EXPECT_EQ(v.reported, c.reported);
    EXPECT_EQ(v.correct, c.correct);
    EXPECT_EQ(v.scored, c.correct ? QStringLiteral("Correct") : QStringLiteral("Incorrect"));
  }
  // Both wordings are set to show which one wins: the verdict takes the guide's word, not the
  // feedback's.
  t.reviewIncorrect = QStringLiteral("Faux");
  t.guideIncorrect = QStringLiteral("Erreur");
  EXPECT_EQ(ScoreQuizQuestion(TF("T"), QStringLiteral("F"), t).scored, QStringLiteral("Erreur"));

  QuizTexts none;
  // The built-in "saved in:" is followed directly by the path, while a book's own wording, as in
  // the last check here, gets a space between.
  EXPECT_EQ(QuizReport(7, 10, QStringLiteral("70.00%"), true, QStringLiteral("/t.tk4"), none),
            QStringLiteral("You correctly answered 7 out of 10 questions.\n\nYour score is: 70.00%\n\nYour data has "
                           "been saved in:/t.tk4"));
  EXPECT_EQ(QuizReport(7, 10, QStringLiteral("70.00%"), false, QStringLiteral("/t.tk4"), none),
            QStringLiteral("You correctly answered 7 out of 10 questions.\n\nYour score is: 70.00%\n\n"));
  // The reason for a failed save takes the place of the "saved in" line. Without a reason, as
  // above, the report ends after the score and its blank line.
  EXPECT_EQ(QuizReport(7, 10, QStringLiteral("70.00%"), false, QStringLiteral("/t.tk4"), none,
                       QStringLiteral("Your data could not be saved. Why.")),
            QStringLiteral("You correctly answered 7 out of 10 questions.\n\nYour score is: 70.00%\n\nYour data could "
                           "not be saved. Why."));
  QuizTexts own;
  own.youCorrectlyAnswered = QStringLiteral("Bonnes réponses :");
  own.outOf = QStringLiteral("sur");
  own.questions = QStringLiteral("questions.");
  own.yourScoreIs = QStringLiteral("Note :");
  own.yourDataHasBeenSavedIn = QStringLiteral("Enregistré dans :");
  EXPECT_EQ(QuizReport(2, 3, QStringLiteral("66.67%"), true, QStringLiteral("/t.tk4"), own),
            QStringLiteral("Bonnes réponses : 2 sur 3 questions.\n\nNote : 66.67%\n\nEnregistré dans : /t.tk4"));
}

// The feedback, the quiz's score and the timed test's score give one verdict per answer.
TEST(QuizScoring, FeedbackAndScoresAgreeOnEveryAnswer) {
  const QuizTexts none;
  // Empty alternatives are dropped, so a blank answer is wrong even for the key "a~". Case is
  // folded so that "Straße" equals "STRASSE". Only outer spaces are ignored: the two inside "New
  // York" still count.
  const struct {
    const char* key;
    const char* answer;
    bool correct;
  } rows[] = {
      {"a~", "", false},      {"a~", "A", true},          {"   ", "", false},       {"   ", "x", false},
      {"a~~b", "", false},    {"a~~b", " b ", true},      {"x~y", "", false},      {"x~y", "x", true},
      {"", "", false},        {"Straße", "STRASSE", true}, {"Straße", "straße", true}, {"STRASSE", "Straße", true},
      {" Paris ", "paris", true}, {"New  York", "new york", false}, {"car~auto", "bus", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.key) + " / " + r.answer);
    const TestBankRecord q = SA(r.key);
    const QString answer = QString::fromUtf8(r.answer);
    EXPECT_EQ(QuizFeedback(q, answer, none) == QStringLiteral("Correct!"), r.correct);
    EXPECT_EQ(ScoreQuizQuestion(q, answer, none).correct, r.correct);
    EXPECT_EQ(ScoreQuestion(q, answer).correct, r.correct);
  }
  // A dropped alternative is not offered as an answer either.
  EXPECT_EQ(QuizFeedback(SA("a~~b~"), QStringLiteral("c"), none),
            QStringLiteral("Incorrect! You should have answered: a or b"));
}

TEST(QuizPlacement, KeptOnTheScreen) {
  // The window stands 10 in from the main window's left edge, 100 + 10 = 110, and level with its
  // top.
  EXPECT_EQ(PlaceQuizWindow({100, 50, 1000, 700}, {740, 568}, QStringLiteral("left"), false, 1280), QPoint(110, 50));
  // The screen sets the limit here: 1024 - 740 - 10 = 274. The side is read in any case.
  EXPECT_EQ(PlaceQuizWindow({100, 50, 1000, 700}, {740, 568}, QStringLiteral("RIGHT"), false, 1024), QPoint(274, 50));
  // A screen narrower than the window puts it at 0.
  EXPECT_EQ(PlaceQuizWindow({0, 0, 700, 700}, {740, 568}, QString(), true, 700), QPoint(0, 66));
}

TEST(StudyGuide, TheBooksLabelsAsTheyAreAndTheFormWithoutStudentLineByLine) {
  // The settings belong to the one application object and these tests have no fixture to reset
  // them, so labels set by an earlier test would otherwise show up here.
  AppObject().settings = Settings();
  // Labels come from the book and may hold markup, so they go into the page unescaped, unlike
  // names and questions in the next test.
  settings().Msg_QuizGuide_Name = QStringLiteral("Nom&nbsp;:");
  settings().Msg_QuizGuide_HeadingScoredAs = QStringLiteral("<b>Note</b>");
  StudyGuide g;
  g.title = QStringLiteral("Quiz");
  g.hasStudent = true;
  g.first = QStringLiteral("Ann");
  g.last = QStringLiteral("Lee");
  // A single empty entry fills index 0, which is not a question, so the guide has no question
  // rows.
  g.questions = {{}};
  QStringList lines = StudyGuideLines(g);
  // value() gives an empty string beyond the end of the list, so a guide that is too short fails
  // the check instead of stopping the program.
  EXPECT_TRUE(lines.value(10).startsWith(QStringLiteral("<P>Nom&nbsp;:</TD>"))) << lines.value(10).toStdString();
  EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("HEIGHT = 15><b>Note</b></TH>")));
  EXPECT_EQ(lines.value(16), QString());

  // No student, no question, not a pre-test: lines 1 to 18, "</body>", "</html>" and the
  // empty last line.
  g.hasStudent = false;
  lines = StudyGuideLines(g);
  // The checks below go by index, so the exact number of lines has to hold first.
  ASSERT_EQ(lines.size(), 21) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(lines[16], QStringLiteral("<TR><TD WIDTH=\"44%\"VALIGN=TOP></TD>"));
  EXPECT_TRUE(lines[17].startsWith(QStringLiteral("<TABLE BORDER=1 width=\"571\" >")));
  EXPECT_EQ(lines[18], QStringLiteral("</body>"));
  EXPECT_EQ(lines[19], QStringLiteral("</html>"));
  EXPECT_EQ(lines[20], QString());
}

TEST(StudyGuide, RowsReviewAndEscapes) {
  AppObject().settings = Settings();
  StudyGuide g;
  g.title = QStringLiteral("Quiz <1>");
  g.hasStudent = true;
  g.first = QStringLiteral("Ann");
  g.last = QStringLiteral("<b>Lee</b>");
  g.id = QStringLiteral("S1");
  g.section = QStringLiteral("B2");
  g.totalCorrect = 1;
  g.totalPossible = 3;
  g.percentScore = QStringLiteral("33.33%");
  g.showPageRefs = true;
  // This list and the three below run in parallel, with questions counted from 1, so each starts
  // with an unused entry. Leaving one out would pair answers and verdicts with the wrong
  // questions.
  g.questions = {{},
                 {"SA", "What is <script>alert(1)</script>?", {}, {}, {}, {}, {}, {}, "x", "1.1 & more"},
                 {"TF", "Layers?", {}, {}, {}, {}, {}, "T", {}, "1.2"},
                 {"MC", "Which?", "a", "b", "c", "d", "2", {}, {}, "1.3"}};
  g.fAnswer = {{}, QStringLiteral("x"), QStringLiteral("False"), QStringLiteral("No answer")};
  g.scored = {{}, QStringLiteral("Correct"), QStringLiteral("Incorrect"), QStringLiteral("Incorrect")};
  g.correct = {false, true, false, false};
  g.longDate = QStringLiteral("Friday, March 15, 2024");
  g.longTime = QStringLiteral("10:30:00 AM");
  const QStringList lines = StudyGuideLines(g);
  const QString page = lines.join(QLatin1Char('\n'));
  EXPECT_EQ(lines[0], QStringLiteral("<html>"));
  // One entry of the list holds two lines of the page, so list indexes are not line numbers of the
  // finished file.
  EXPECT_EQ(lines[2], QStringLiteral("<title>Quiz &lt;1&gt;</title>\n<meta http-equiv=\"Content-Type\" "
                                     "content=\"text/html; charset=UTF-8\"/>"));
  EXPECT_EQ(lines.last(), QString());
  EXPECT_TRUE(page.contains(QStringLiteral("<P>Name:</TD><TD WIDTH=\"56%\"VALIGN=TOP><P>Ann &lt;b&gt;Lee&lt;/b&gt;</TD>")));
  // Question text and review topic both come from the bank and are escaped: the tag arrives as
  // &lt;script&gt; and "&" as &amp;.
  EXPECT_TRUE(page.contains(QStringLiteral(
      "<TR ALIGN=LEFT VALIGN=BOTTOM><TD WIDTH = 25 HEIGHT = 15>1</TD><TD  WIDTH = 300 HEIGHT = 15>What is "
      "&lt;script&gt;alert(1)&lt;/script&gt;?</TD><TD WIDTH = 75 HEIGHT = 15>x</TD><TD WIDTH = 75 HEIGHT = "
      "15>Correct</TD><TD WIDTH = 75 HEIGHT = 15>1.1 &amp; more</TD></TR>")));
  EXPECT_TRUE(page.contains(QStringLiteral("15>False</TD><TD WIDTH = 75 HEIGHT = 15>Incorrect</TD>")));
  EXPECT_TRUE(page.contains(QStringLiteral("15>No answer</TD><TD WIDTH = 75 HEIGHT = 15>Incorrect</TD>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<TH WIDTH = 95 HEIGHT = 15>Review Page</TH></TR>")));
  EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
  EXPECT_FALSE(page.contains(QStringLiteral("To assess")));

  // A pre-test: the review list, worded by the verdict itself; an empty line in a topic
  // becomes a paragraph break.
  g.preTest = true;
  g.hasStudent = false;
  // Each line end becomes one <br>, so the empty line in the middle gives two in a row.
  g.questions[2].reviewTopic = QStringLiteral("Rock layers\r\n\r\nsee 1.2");
  // The list still has to say "correct", which shows that it goes by the correct flags and not by
  // the wording in scored.
  g.scored[1] = QStringLiteral("Bien");  // interface texts may word the verdicts
  const QString pre = StudyGuideLines(g).join(QLatin1Char('\n'));
  EXPECT_TRUE(pre.contains(QStringLiteral("Your<span style=\"font-weight: bold;\">  correct</span> answer to this "
                                          "question indicates that you already have some background knowledge of the "
                                          "material in 1.1 &amp; more")));
  EXPECT_TRUE(pre.contains(QStringLiteral("Your answer to this question was <span style=\"font-weight: bold;\"> "
                                          "incorrect</span>. You should carefully study Rock layers.<br><br>see 1.2")));
  EXPECT_TRUE(pre.contains(QStringLiteral("> Question: 1: What is &lt;script&gt;")));
  // The review list replaces the table of questions, so the row for question 1 must be gone.
  EXPECT_FALSE(pre.contains(QStringLiteral("<TD WIDTH = 25 HEIGHT = 15>1</TD>")));
  // Without student data the result labels come built in.
  EXPECT_TRUE(pre.contains(QStringLiteral("<P>Points Possible:</TD><TD WIDTH=\"56%\"VALIGN=TOP><P>3</TD></TR>")) ||
              pre.contains(QStringLiteral("<P>Points Possible:</TD><TD WIDTH=\"56%\"VALIGN=TOP><P>3</TD></TR><TR>")));
}
