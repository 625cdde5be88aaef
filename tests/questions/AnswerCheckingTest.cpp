// Grading, scoring and the issue entry as plain functions.

#include <QLocale>

#include <gtest/gtest.h>

#include "questions/AnswerChecking.h"
#include "questions/IssueResponses.h"

using namespace questions;

namespace {

// Drives the grading and issue functions with tables of input and expected text, without a window
// or a file. A typed answer is compared with the alternatives in its tag, the marks of a set are
// counted into a score, and the score goes into the summary. The issue tests turn the button
// states of a page into a string of digits and build the log entry from it. Only the date test
// touches shared state, the default locale, and it restores it.
struct GradeCase {
  const char* tag;
  const char* typed;
  bool correct;
};

}  // namespace

TEST(AnswerChecking, GradesATypedAnswerAgainstItsTag) {
  // "a~b^c" splits at "~" into "a" and "b^c", so "c" alone matches nothing. "x^" splits into "x"
  // and an empty alternative, which is what the blank answer matches.
  const GradeCase cases[] = {
      {"PARIS", " paris ", true},        // case and outer blanks do not matter
      {"PARIS", "", false},              // a blank answer is wrong
      {"x^", "", true},                  // an empty alternative accepts the blank answer
      {"Paris^London", "london", true},  // any alternative
      {"Paris^London", "Rome", false},
      {"a~b^c", "b^c", true},            // "~" wins: "^" stays inside the alternative
      {"a~b^c", "c", false},
      {"A^B", "a^b", true},              // the whole Tag, separators included
      {" Mars ", "mars", true},          // alternatives are trimmed
      {"two words", "two  words", false},  // inner blanks matter
      {"dup^dup", "dup", true},
  };
  for (const GradeCase& c : cases)
    EXPECT_EQ(IsCorrect(QString::fromUtf8(c.tag), QString::fromUtf8(c.typed)), c.correct)
        << c.tag << " / '" << c.typed << "'";
}

TEST(AnswerChecking, GradesASetCountingEachQuestionOnce) {
  // The entry with an empty tag gets Mark::None and is left out of the count, so four entries give
  // three questions. Two of them are right: 2 / 3 = 66.67%.
  const SetResult r = GradeSet({{"dup^dup", "dup"}, {"", "typed into a field without a question"}, {"PARIS", ""},
                                {"x^y", " Y "}});
  EXPECT_EQ(r.questions, 3);
  EXPECT_EQ(r.correct, 2);
  EXPECT_EQ(r.marks, (QList<Mark>{Mark::Right, Mark::None, Mark::Wrong, Mark::Right}));
  EXPECT_EQ(r.score, QStringLiteral("66.67%"));

  // No question at all must give a score text and not a division by zero.
  const SetResult none = GradeSet({{"", "a"}, {"", ""}});
  EXPECT_EQ(none.questions, 0);
  EXPECT_EQ(none.score, QStringLiteral(".00%"));
}

TEST(AnswerChecking, ScoreHasTwoDecimalsAndNoLeadingZero) {
  // 2 of 3 is 66.666... and rounds up to 66.67; 1 of 200 is 0.5, which loses its leading zero and
  // becomes ".50%".
  const struct {
    int correct, questions;
    const char* text;
  } cases[] = {{3, 4, "75.00%"}, {1, 3, "33.33%"}, {2, 3, "66.67%"}, {2, 2, "100.00%"},
               {1, 200, ".50%"}, {0, 2, ".00%"},   {0, 0, ".00%"}};
  for (const auto& c : cases)
    EXPECT_EQ(ScoreText(c.correct, c.questions), QString::fromUtf8(c.text)) << c.correct << "/" << c.questions;
}

TEST(AnswerChecking, ListsTheAcceptedAnswersForTheWrongAnswerBox) {
  // Two alternatives are joined by " or ", three or more by commas with "or" before the last. The
  // blank in "^ London" is kept, hence the two blanks after "or".
  const struct {
    const char* tag;
    bool bestOnly;
    const char* text;
  } cases[] = {
      {"Paris", false, "Paris"},
      {"Paris^ London", false, "Paris or  London"},  // as written: not trimmed, case kept
      {"a^b^c", false, "a, b, or c"},
      {"a~b^x~c~d", false, "a, b^x, c, or d"},
      {"Paris^London^Rome", true, "Paris"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AcceptedAnswersText(QString::fromUtf8(c.tag), c.bestOnly), QString::fromUtf8(c.text)) << c.tag;
}

TEST(AnswerChecking, SummaryInTheGivenWording) {
  // The text ends in a blank line so that a note on where the result was saved can follow.
  EXPECT_EQ(ResultsSummary(3, 4, QStringLiteral("75.00%"), FixedSummaryTexts()),
            QStringLiteral("You correctly answered 3 out of 4 questions.\n\nYour score is: 75.00%\n\n"));
  EXPECT_EQ(ResultsSummary(1, 2, QStringLiteral("50.00%"), {QStringLiteral("Richtig:"), QStringLiteral("von"),
                                                            QStringLiteral("Fragen."), QStringLiteral("Note:")}),
            QStringLiteral("Richtig: 1 von 2 Fragen.\n\nNote: 50.00%\n\n"));
}

TEST(AnswerChecking, ShortDateAndTimeHaveOneFormInEveryLocale) {
  // Month, day and hour carry no leading zero and seconds are dropped. Hour 0 is written as 12 AM
  // and hour 12 as 12 PM.
  const struct {
    QDateTime when;
    const char* date;
    const char* time;
  } rows[] = {
      {{QDate(2024, 3, 15), QTime(14, 5, 33)}, "3/15/24", "2:05 PM"},
      {{QDate(2005, 12, 1), QTime(0, 7)}, "12/1/05", "12:07 AM"},
      {{QDate(2030, 1, 31), QTime(12, 0)}, "1/31/30", "12:00 PM"},
      {{QDate(2024, 7, 4), QTime(9, 59)}, "7/4/24", "9:59 AM"},
  };
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                QLocale(QLocale::English, QLocale::UnitedKingdom),
                                QLocale(QLocale::English, QLocale::UnitedStates)}) {
    QLocale::setDefault(locale);
    for (const auto& r : rows) {
      SCOPED_TRACE(locale.name().toStdString() + " " + r.date);
      EXPECT_EQ(ShortDate(r.when), QString::fromLatin1(r.date));
      EXPECT_EQ(ShortTime(r.when), QString::fromLatin1(r.time));
    }
  }
  // The default locale belongs to the whole process and would otherwise carry over into later
  // tests. The checks above are EXPECTs, which do not return, so this line is reached even after a
  // failure.
  QLocale::setDefault(QLocale::c());
}

TEST(IssueResponses, OneDigitPerQuestionOnThePage) {
  // The first flag says whether the question is shown; yes, no and not sure follow.
  const IssueState off{};
  const IssueState open{true, false, false, false};
  const IssueState yes{true, true, false, false};
  const IssueState no{true, false, true, false};
  const IssueState notSure{true, false, false, true};
  const IssueState hiddenYes{false, true, false, false};
  // A shown question adds one digit: 0 unanswered, 1 yes, 2 no, 3 not sure. Hidden ones add none,
  // so ten states with two shown give "11". The answer counts as given once a digit is not 0.
  const struct {
    QList<IssueState> issues;
    const char* text;
    bool given;
  } cases[] = {
      {{yes, open, notSure}, "103", true},
      {{open, no}, "02", true},
      {{off, off, off, yes, off, off, off, yes, off, off}, "11", true},
      {{hiddenYes, open}, "0", false},  // a hidden question counts for nothing
      {{}, "", false},
  };
  for (const auto& c : cases) {
    const IssueResponses r = GatherResponses(c.issues);
    EXPECT_EQ(r.text, QString::fromUtf8(c.text));
    EXPECT_EQ(r.given, c.given) << c.text;
  }
  EXPECT_EQ(ResponseCode({true, true, false, true}), 3);  // the later button wins
}

TEST(IssueResponses, EntryTitleAndFields) {
  // The page number is the second argument less the third: 15 - 3 = 12. It is not held at zero, so
  // 2 - 3 gives -1.
  EXPECT_EQ(IssueEntryTitle(QStringLiteral("BIO1"), 15, 3), QStringLiteral("BIO1Issue: Page 12"));
  EXPECT_EQ(IssueEntryTitle(QStringLiteral("BIO1"), 2, 3), QStringLiteral("BIO1Issue: Page -1"));
  // Two empty fields stand between the time and the digits, and a bar closes the entry.
  EXPECT_EQ(IssueEntry(QStringLiteral("BIO1Issue: Page 12"), QStringLiteral("3/15/24"), QStringLiteral("10:30"),
                       QStringLiteral("103")),
            QStringLiteral("BIO1Issue: Page 12|3/15/24|10:30|||103|"));
}
