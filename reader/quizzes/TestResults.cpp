// Recording a timed test's score: one result in the tracking file, and the score message.

#include "app/App.h"
#include "platform/Host.h"
#include "questions/AnswerChecking.h"
#include "quizzes/ScoreRecording.h"
#include "quizzes/Test.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingText.h"

namespace quizzes {

namespace {

// The tracking file that the pointer file names, or "" when it names none that exists.
QString pointedPath() {
  const platform::FolderItem item = tracking::RememberedItem();
  return !item.IsNull() && item.Exists() && !item.IsFolder() ? item.AbsolutePath() : QString();
}

}  // namespace

QString PointedTrackingText() {
  const QString path = pointedPath();
  return path.isEmpty() ? QString() : ReadTrackingFile(QString(), path);
}

bool RecordScoreInTrackingFile(const QString& title, int correct, int possible, const QString& score,
                               const QDateTime& when, QString* record) {
  Settings& s = settings();
  QString path = pointedPath();
  if (!tracking::EndsInTK4(s.TrackingFilePath) || path.isEmpty()) return false;
  QString text = ReadTrackingFile(QString(), path);
  if (text.isEmpty()) {
    // A second look, for a medium that was put in while the first one was made.
    path = pointedPath();
    if (!path.isEmpty()) text = ReadTrackingFile(QString(), path);
  }
  if (text.isEmpty()) return false;
  const QString entry = tracking::RecordText({title, questions::ShortDate(when), questions::ShortTime(when),
                                              QString::number(correct), QString::number(possible), score});
  if (record) *record = entry;
  // The store appends to the current tracking file only, under its lock, and refuses a
  // file that no longer reads as one, so nothing recorded is written over.
  s.TrackingSaveFailed = false;
  return tracking::AppendTrackingRecord(path, entry) == tracking::AppendOutcome::Saved && !s.TrackingSaveFailed;
}

}  // namespace quizzes

void Test::SaveScore() {
  if (AlreadySaved) return;
  Settings& s = settings();
  platform::Host& host = platform::host();
  const QString eol = tracking::Eol();
  QString message = QStringLiteral("You correctly answered ") + QString::number(TotalCorrect) +
                    QStringLiteral(" out of ") + QString::number(TotalPossible) + QStringLiteral(" questions.") + eol +
                    eol + QStringLiteral("Your score is: ") + PercentScore + eol + eol;
  const bool saved =
      quizzes::RecordScoreInTrackingFile(QuizTitle, TotalCorrect, TotalPossible, PercentScore, host.Now(), &TestResults);
  if (saved) message += QStringLiteral("Your data has been saved in:") + s.TrackingFilePath;
  host.MsgBox(message, platform::Icon::None, platform::Buttons::Ok, s.Message_QC_YourResults);
  AlreadySaved = true;
}
