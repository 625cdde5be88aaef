#pragma once
// The tracking text, the deciphered content of a tracking file: the student header
// "|first|last|ID|section|" followed directly by results of six fields (title, date,
// time, correct, possible, score), every field closed by "|". A blank between a score's
// "%" and its closing "|" marks a result that has been submitted.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tracking {

// The line end of messages and of the small per-user files.
inline QString Eol() { return QStringLiteral("\n"); }

// Everything after the last "|" goes. A text whose only "|" is its first character, or
// that has none, shrinks to its first character; an empty text stays empty.
QString TrailingCut(const QString& text);

struct Student {
  QString first;
  QString last;
  QString id;
  QString section;
};

struct Result {
  QString title;
  QString date;
  QString time;
  QString correct;
  QString possible;
  QString score;
};

// The fields of a text as every reader splits it: one trailing "|" removed, then one
// leading "|", and the rest split on "|".
QStringList SplitFields(const QString& text);
// Fields 1 to 4; a field that is not there is empty.
Student StudentOf(const QStringList& fields);
// The results after the four header fields; a last result cut short gets empty fields.
QList<Result> ResultsOf(const QStringList& fields);

QString HeaderText(const Student& student);
// The record of a result; its title goes in as RecordTitle makes it.
QString RecordText(const Result& result);
// What a character is to a tracking text; the writer and the reader both ask this.
enum class TextChar {
  Plain,    // any character a record may hold
  Spacing,  // TAB, CR or LF: an earlier build wrote them in titles, so a text may hold them
  Control,  // NUL, the other characters below U+0020, and U+007F: a text that did not decipher
};
TextChar ClassOf(QChar c);
// A title as a record holds it: "|" and every character that is not Plain become a blank,
// so that a title can neither split its record nor make the file unreadable.
QString RecordTitle(const QString& title);
// The date and time every writer of results puts into a record, whatever the locale:
// month/day/two-digit year ("3/15/24") and hours, minutes and AM or PM ("2:05 PM").
// Readers take fields as written, so older records in other forms still show.
QString RecordDate(const QDate& date);
QString RecordTime(const QTime& time);

// Issue responses, which the report, the submission and the export leave out.
bool IsIssueTitle(const QString& title);
// A submitted result's score carries the blank before its "|".
bool IsSubmittedScore(const QString& score);
// Every "% |" back to "%|", so that every result is sent again.
QString ResetSubmitMarks(const QString& text);

}  // namespace tracking
