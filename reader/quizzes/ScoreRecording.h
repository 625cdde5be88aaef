#pragma once
// Recording a quiz or test score in the student's tracking file.

#include <QDateTime>
#include <QString>

namespace quizzes {

struct ScoreSaving {
  bool inUse = false;  // TrackingFilePath names a tracking file: the score was meant to be kept
  bool saved = false;
  QString path;        // the file the pointer names, where the score went
  QString cause;       // why it was not saved
};

// Appends one result (title, date, time, correct, possible, score) to the tracking file the
// pointer file names, when a tracking file is in use (TrackingFilePath ends in "TK4"). A
// file that does not read at once is looked up once more, for a medium put in meanwhile.
// The tracking store's shared writer decides whether the file may take the result.
ScoreSaving RecordScoreInTrackingFile(const QString& title, int correct, int possible, const QString& score,
                                      const QDateTime& when, QString* record = nullptr);

// The tracking text of the file the pointer file names, or "" when there is none.
QString PointedTrackingText();

}  // namespace quizzes
