#pragma once
// Recording a quiz or test score in the student's tracking file.

#include <QDateTime>
#include <QString>

namespace quizzes {

// Appends one result (title, date, time, correct, possible, score) to the tracking file the
// pointer file names, when a tracking file is in use (TrackingFilePath ends in "TK4" and the
// pointed file exists). A text that reads empty is read once more; still empty, nothing is
// written. Goes through the tracking store's guarded append, which refuses a file that no
// longer reads as a tracking file. True when the result was saved.
bool RecordScoreInTrackingFile(const QString& title, int correct, int possible, const QString& score,
                               const QDateTime& when, QString* record = nullptr);

// The tracking text of the file the pointer file names, or "" when there is none.
QString PointedTrackingText();

}  // namespace quizzes
