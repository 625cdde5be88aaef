#pragma once
// The quiz score page is not built yet: the answer-set check calls this stand-in, which
// shows nothing and notes the call.

#include <QString>
#include <QStringList>

namespace pending {

// The score page for a result title and its counts.
void ShowQuizScorePage(const QString& title, int correct, int possible);
// The calls so far, each "title|correct|possible".
QStringList& scorePageCalls();

}  // namespace pending
