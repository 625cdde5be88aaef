#pragma once
// Grading an answer set and the texts that report it: plain functions over the accepted
// answers of each field (its Tag) and what the student typed, with no widgets.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace questions {

// The accepted answers of a Tag as the author wrote them: split at "~" when the Tag holds
// one, otherwise at "^". A Tag without the separator is one answer; an empty piece (as
// after a closing "^") is an answer too, the blank one.
QStringList Alternatives(const QString& tag);

// Whether typed answers the question: letter case and leading or trailing blanks do not
// matter, blanks inside do. The whole Tag, separators included, is also accepted.
bool IsCorrect(const QString& tag, const QString& typed);

// The accepted answers as the wrong-answer box lists them: "a", "a or b", "a, b, or c";
// the first one alone when bestOnly.
QString AcceptedAnswersText(const QString& tag, bool bestOnly);

// The score in the form "#.00%": 3 of 4 gives "75.00%", 0 of 2 ".00%". A set without
// questions scores ".00%", so that no "NaN" reaches a tracking file.
QString ScoreText(int correct, int questions);

enum class Mark { None, Right, Wrong };

struct Answer {
  QString tag;    // "" for a field that holds no question
  QString typed;
};

struct SetResult {
  int correct = 0;
  int questions = 0;
  QList<Mark> marks;  // one per answer, in order
  QString score;
};

// Grades the fields of a set in order: fields without a Tag are skipped and left unmarked.
SetResult GradeSet(const QList<Answer>& answers);

// The date and time forms every tracking entry uses ("3/15/24", "2:05 PM"), whatever the
// locale.
QString ShortDate(const QDateTime& when);
QString ShortTime(const QDateTime& when);

// The interface texts of the result message.
struct SummaryTexts {
  QString correctlyAnswered;
  QString outOf;
  QString questions;
  QString yourScoreIs;
};
// The built-in wording of those texts.
SummaryTexts FixedSummaryTexts();

// "You correctly answered 3 out of 4 questions." and the score, each followed by two line
// ends, in the given wording.
QString ResultsSummary(int correct, int questions, const QString& score, const SummaryTexts& texts);

}  // namespace questions
