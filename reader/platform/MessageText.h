#pragma once
// Texts from files quoted in a message box: a quote is cut to a length a box can show, so
// that a damaged file cannot fill the screen with one message.

#include <QString>

namespace platform {

// The text itself when it holds at most max characters, else its first max characters
// followed by "…".
// The most of a book's own text (a message link) that one box shows.
inline constexpr qsizetype kBookTextInMessage = 4000;

inline QString QuotedForMessage(const QString& text, qsizetype max = 200) {
  return text.size() <= max ? text : text.left(max) + QChar(0x2026);
}

}  // namespace platform
