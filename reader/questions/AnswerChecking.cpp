/*
 * Grades typed text against the answers packed into a field's tag and words the outcome. GradeSet
 * takes the fields in order, asks IsCorrect about those with a tag and gives the two counts to
 * ScoreText; the remaining functions build text. None of them keeps state between calls.
 */
#include "AnswerChecking.h"

#include "tracking/TrackingText.h"

namespace questions {

QStringList Alternatives(const QString& tag) {
  // When a tag holds both marks, "~" decides and "^" stays plain text: "a^b~c" gives "a^b" and
  // "c".
  const QChar separator = tag.contains(QLatin1Char('~')) ? QLatin1Char('~') : QLatin1Char('^');
  return tag.split(separator);
}

bool IsCorrect(const QString& tag, const QString& typed) {
  const QString answer = typed.trimmed().toUpper();
  // The tag is not trimmed here, so the tag "cat " misses "CAT" on this line and matches it in the
  // loop, where the pieces are trimmed.
  if (tag.toUpper() == answer) return true;
  for (const QString& alternative : Alternatives(tag))
    if (alternative.trimmed().toUpper() == answer) return true;
  return false;
}

QString AcceptedAnswersText(const QString& tag, bool bestOnly) {
  const QStringList answers = Alternatives(tag);
  const qsizetype n = answers.size();
  if (bestOnly || n == 1) return answers.first();
  if (n == 2) return answers[0] + QStringLiteral(" or ") + answers[1];
  QString text;
  // For a, b, c, d the loop adds "a, b, " and the return adds "c, or d".
  for (qsizetype i = 0; i < n - 2; ++i) text += answers[i] + QStringLiteral(", ");
  return text + answers[n - 2] + QStringLiteral(", or ") + answers[n - 1];
}

QString ScoreText(int correct, int questions) {
  const double percent = questions > 0 ? 100.0 * correct / questions : 0.0;
  QString text = QString::number(percent, 'f', 2);
  // The pattern has no digit before the point that it must show.
  if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
  return text + QLatin1Char('%');
}

SetResult GradeSet(const QList<Answer>& answers) {
  SetResult r;
  for (const Answer& a : answers) {
    if (a.tag.isEmpty()) {
      // A skipped field still gets an entry, so that marks[i] belongs to answers[i]; CheckSet
      // relies on this.
      r.marks.append(Mark::None);
      continue;
    }
    ++r.questions;
    const bool right = IsCorrect(a.tag, a.typed);
    if (right) ++r.correct;
    r.marks.append(right ? Mark::Right : Mark::Wrong);
  }
  r.score = ScoreText(r.correct, r.questions);
  return r;
}

QString ShortDate(const QDateTime& when) { return tracking::RecordDate(when.date()); }

QString ShortTime(const QDateTime& when) { return tracking::RecordTime(when.time()); }

SummaryTexts FixedSummaryTexts() {
  return {QStringLiteral("You correctly answered"), QStringLiteral("out of"), QStringLiteral("questions."),
          QStringLiteral("Your score is:")};
}

QString ResultsSummary(int correct, int questions, const QString& score, const SummaryTexts& t) {
  const QString eol = tracking::Eol();
  return t.correctlyAnswered + QLatin1Char(' ') + QString::number(correct) + QLatin1Char(' ') + t.outOf +
         QLatin1Char(' ') + QString::number(questions) + QLatin1Char(' ') + t.questions + eol + eol +
         t.yourScoreIs + QLatin1Char(' ') + score + eol + eol;
}

}  // namespace questions
