#pragma once
// What the practice quiz makes of a bank and its answers, as plain functions: the
// questions it asks, the feedback after checking, the scoring, the score report and the
// study guide page. The window only shows and gathers.

#include <QColor>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include "quizzes/BankFiles.h"

namespace quizzes {

struct QuizPlan {
  QString title;        // the text before the first CR LF ("_TST_" included for a marked bank)
  bool marked = false;  // a fixed-order bank ("_TST_" in front)
  QString bankText;     // QuizBankText after the opening (a marked bank loses its title)
  QStringList randQ;    // the working list as drawn (empty for a marked bank)
  QVector<TestBankRecord> questions;  // element n for question n; element 0 empty
  int qTotal() const { return int(questions.size()) - 1; }
};
// A marked bank asks every record in order; any other bank up to 10 of its usable records
// in a random order (QuizRandom), a pre-test its first 15 in bank order.
QuizPlan PlanQuiz(const QString& bankText, bool preTest);

// The interface texts the quiz words its feedback, verdicts and report with ("" = unset).
struct QuizTexts {
  QString reviewCorrect, reviewIncorrect, reviewOr, trueWord, falseWord;
  QString guideNoAnswer, guideCorrect, guideIncorrect;
  QString youCorrectlyAnswered, outOf, questions, yourScoreIs, yourDataHasBeenSavedIn;
};
QuizTexts QuizTextsFromSettings();

// The one verdict on a short answer, for the feedback and the score alike: the key's
// accepted answers are its "~"-separated pieces, each trimmed, empty ones dropped (so a
// blank answer is never right); the answer, trimmed, matches one when both upper-cased are
// equal ("STRASSE" answers "Straße").
bool ShortAnswerAccepted(const QString& key, const QString& answer);
// The accepted answers of a key in key order, as the verdict takes them.
QStringList AcceptedShortAnswers(const QString& key);

// The feedback shown for a checked question ("" when there is none to give).
QString QuizFeedback(const TestBankRecord& q, const QString& answer, const QuizTexts& t);
// Green for "Corr...", red for "Inco...", black otherwise.
QColor FeedbackColour(const QString& feedback);

struct QuizVerdict {
  QString reported;  // FAnswer
  bool correct = false;
  QString scored;    // Scored: the verdict text
};
// One question scored; a question of an unknown type is incorrect.
QuizVerdict ScoreQuizQuestion(const TestBankRecord& q, const QString& answer, const QuizTexts& t);

// The score message: full (with the saved line and path) or short, the short one followed
// by notSaved when that is given.
QString QuizReport(int correct, int possible, const QString& score, bool saved, const QString& path,
                   const QuizTexts& t, const QString& notSaved = QString());

// The practice quiz window's place over the reader window, kept on the screen.
QPoint PlaceQuizWindow(const QRect& reader, const QSize& window, const QString& pagePosition, bool centre,
                       int availableWidth);

// The study guide page.
struct StudyGuide {
  QString title;
  bool hasStudent = false;
  QString first, last, id, section;
  int totalCorrect = 0, totalPossible = 0;
  QString percentScore;
  bool preTest = false;
  bool showPageRefs = false;
  QVector<TestBankRecord> questions;  // element n for question n
  QStringList fAnswer, scored;        // by question number
  QVector<bool> correct;              // by question number: the verdict itself
  QString longDate, longTime;
};
// The page's lines (each written followed by a line end). Every text from the bank, the
// student or the tracking file is escaped as HTML; the book's own labels and headings
// are inserted as they are; a review topic's empty lines still become paragraph breaks. Fills the empty label and heading settings with their defaults.
QStringList StudyGuideLines(const StudyGuide& g);

}  // namespace quizzes
