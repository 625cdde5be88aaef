/*
 * Appends each score page request to a list that is created on first use and shared by callers.
 */
#include "PendingScorePage.h"

namespace pending {

QStringList& scorePageCalls() {
  static QStringList calls;
  return calls;
}

void ShowQuizScorePage(const QString& title, int correct, int possible) {
  scorePageCalls() << title + QLatin1Char('|') + QString::number(correct) + QLatin1Char('|') +
                          QString::number(possible);
}

}  // namespace pending
