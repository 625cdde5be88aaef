#pragma once
// The issue (yes / no / not sure) questions of a page as a tracking entry: plain
// functions, with no widgets.

#include <QList>
#include <QString>

namespace questions {

struct IssueState {
  bool visible = false;  // the question is on the page
  bool yes = false;
  bool no = false;
  bool notSure = false;
};

// 0 unanswered, 1 yes, 2 no, 3 not sure; a later button wins over an earlier one.
int ResponseCode(const IssueState& issue);

struct IssueResponses {
  QString text;         // one digit per question on the page, in index order
  bool given = false;   // at least one question is answered
};
IssueResponses GatherResponses(const QList<IssueState>& issues);

// TitleID directly followed by "Issue: Page " and the printed page number.
QString IssueEntryTitle(const QString& titleID, int curPage, int fmPages);

// The entry: title, date, time, two empty counts and the responses, each closed by "|".
QString IssueEntry(const QString& title, const QString& date, const QString& time, const QString& responses);

}  // namespace questions
