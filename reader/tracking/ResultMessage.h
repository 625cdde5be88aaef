#pragma once
// The clipboard result message an activity leaves when it ends: "ZRV" in its first field,
// then title, date, time, number possible, number correct and score, "|" between fields.

#include <QString>

#include "tracking/TrackingText.h"

namespace tracking {

struct ResultMessage {
  QString title;     // field 2
  QString date;      // field 3
  QString time;      // field 4
  QString possible;  // field 5
  QString correct;   // field 6
  QString score;     // field 7
};

// The first three characters are "ZRV" in any letter case.
bool IsResultMessage(const QString& text);
// What the reader itself leaves on the clipboard for an outside player: the launch
// message of an in-place player, or the link text of a ".kts" activity.
bool IsHandOffText(const QString& text);

// Fields 2 to 7, each trimmed; a field the text lacks is empty, text after field 7 is
// ignored.
ResultMessage ParseResultMessage(const QString& text);

// Whether the message carries a result that may be recorded: possible reads as a number
// above 0 (its leading number), and every field is short and free of control characters.
// Anything on the clipboard can look like a message, so one with such a field is dropped
// like a message without a result. The other fields are taken as sent.
bool CarriesResult(const ResultMessage& message);

// The record's title: the book's ID and a blank in front unless the title already begins
// with it (any case); a book with the ID "QX7R" keeps the title as sent.
QString ClipboardResultTitle(const QString& title, const QString& titleID);
// In-page activities always get the ID and a blank in front.
QString InPlaceResultTitle(const QString& title, const QString& titleID);

// The record: correct before possible, the reverse of the message.
Result ResultOf(const ResultMessage& message, const QString& title);

}  // namespace tracking
