// Recording a timed test's score: one result in the tracking file, and the score message.

#include "app/App.h"
#include "platform/Host.h"
#include "quizzes/ScoreRecording.h"
#include "quizzes/Test.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingText.h"

namespace quizzes {

namespace {

// The tracking file that the pointer file names, or "" when it names none that exists.
QString existingPointedPath() {
  const platform::FolderItem item = tracking::RememberedItem();
  return !item.IsNull() && item.Exists() && !item.IsFolder() ? item.AbsolutePath() : QString();
}

}  // namespace

QString PointedTrackingText() {
  const QString path = existingPointedPath();
  return path.isEmpty() ? QString() : ReadTrackingFile(QString(), path);
}

ScoreSaving RecordScoreInTrackingFile(const QString& title, int correct, int possible, const QString& score,
                                      const QDateTime& when, QString* record) {
  Settings& s = settings();
  ScoreSaving r;
  if (!tracking::EndsInTK4(s.TrackingFilePath)) return r;
  r.inUse = true;
  const auto pointed = [] {
    const platform::FolderItem item = tracking::RememberedItem();
    return item.IsNull() ? tracking::ReadPointer().location : item.AbsolutePath();
  };
  r.path = pointed();
  // A second look, for a medium that was put in while the first one was made.
  if (tracking::ReadTrackingText(r.path).status != tracking::ReadStatus::Ok) r.path = pointed();
  const QString entry = tracking::RecordText({title, tracking::RecordDate(when.date()), tracking::RecordTime(when.time()),
                                              QString::number(correct), QString::number(possible), score});
  if (record) *record = entry;
  s.TrackingSaveFailed = false;
  r.saved = tracking::AppendTrackingRecord(r.path, entry, &r.cause) == tracking::AppendOutcome::Saved;
  return r;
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
  const quizzes::ScoreSaving saving =
      quizzes::RecordScoreInTrackingFile(QuizTitle, TotalCorrect, TotalPossible, PercentScore, host.Now(), &TestResults);
  // The saved line names the file the score went into; a score meant to be kept and not
  // kept says why.
  if (saving.saved)
    message += QStringLiteral("Your data has been saved in:") + saving.path;
  else if (saving.inUse)
    message += tracking::NotSavedLine(saving.cause);
  host.MsgBox(message, platform::Icon::None, platform::Buttons::Ok, s.Message_QC_YourResults);
  AlreadySaved = true;
}
