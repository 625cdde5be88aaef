// Recording a timed test's score: one result in the tracking file, and the score message.

#include "app/App.h"
#include "platform/Host.h"
#include "questions/AnswerChecking.h"
#include "quizzes/Test.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingText.h"

namespace {

// The tracking file that the pointer file names, or "" when it names none that exists.
QString pointedPath() {
  const platform::FolderItem item = tracking::RememberedItem();
  return !item.IsNull() && item.Exists() && !item.IsFolder() ? item.AbsolutePath() : QString();
}

}  // namespace

void Test::SaveScore() {
  if (AlreadySaved) return;
  Settings& s = settings();
  platform::Host& host = platform::host();
  const QDateTime when = host.Now();
  const QString eol = tracking::Eol();
  QString message = QStringLiteral("You correctly answered ") + QString::number(TotalCorrect) +
                    QStringLiteral(" out of ") + QString::number(TotalPossible) + QStringLiteral(" questions.") + eol +
                    eol + QStringLiteral("Your score is: ") + PercentScore + eol + eol;

  bool saved = false;
  QString path = pointedPath();
  if (tracking::EndsInTK4(s.TrackingFilePath) && !path.isEmpty()) {
    QString text = ReadTrackingFile(QString(), path);
    if (text.isEmpty()) {
      // A second look, for a medium that was put in while the first one was made.
      path = pointedPath();
      if (!path.isEmpty()) text = ReadTrackingFile(QString(), path);
    }
    if (!text.isEmpty()) {
      TestResults = tracking::RecordText({QuizTitle, questions::ShortDate(when), questions::ShortTime(when),
                                          QString::number(TotalCorrect), QString::number(TotalPossible),
                                          PercentScore});
      // The store appends to the current tracking file only, under its lock, and
      // refuses a file that no longer reads as one, so nothing recorded is written over.
      s.TrackingSaveFailed = false;
      saved = tracking::AppendTrackingRecord(path, TestResults) == tracking::AppendOutcome::Saved &&
              !s.TrackingSaveFailed;
    }
  }
  if (saved) message += QStringLiteral("Your data has been saved in:") + s.TrackingFilePath;
  host.MsgBox(message, platform::Icon::None, platform::Buttons::Ok, s.Message_QC_YourResults);
  AlreadySaved = true;
}
