/*
 * Turns the choices made on a page's issue questions into a string of digits and wraps it as one
 * tracking record.
 */
#include "IssueResponses.h"

#include "tracking/TrackingText.h"

namespace questions {

int ResponseCode(const IssueState& issue) {
  int code = 0;
  if (issue.yes) code = 1;
  if (issue.no) code = 2;
  if (issue.notSure) code = 3;
  return code;
}

IssueResponses GatherResponses(const QList<IssueState>& issues) {
  IssueResponses r;
  for (const IssueState& issue : issues) {
    // A hidden question adds no digit: yes, hidden, not sure gives "13", while yes, unanswered,
    // not sure gives "103".
    if (!issue.visible) continue;
    const int code = ResponseCode(issue);
    if (code != 0) r.given = true;
    r.text += QString::number(code);
  }
  return r;
}

QString IssueEntryTitle(const QString& titleID, int curPage, int fmPages) {
  return titleID + QStringLiteral("Issue: Page ") + QString::number(curPage - fmPages);
}

QString IssueEntry(const QString& title, const QString& date, const QString& time, const QString& responses) {
  return tracking::RecordText({title, date, time, QString(), QString(), responses});
}

}  // namespace questions
