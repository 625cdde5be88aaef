#pragma once
// The book settings a single-file book carries in its configuration (bookmarks, front
// matter, opening page, last page, chapters): reading them from the deciphered text, and
// rewriting that text with the author's values while every other line stays byte for
// byte as it was. Plain code; the hot-list window shows and edits the values.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

#include <optional>

#include "platform/FolderItem.h"

namespace authoring {

constexpr int kMaxChapters = 50;

struct ChapterRecord {
  QString title;
  QString firstPage;  // as stored; empty when the record has no third field
};

// What the records say; a key the text lacks stays unset. A later record of a key wins.
struct BookSettingsRead {
  std::optional<bool> allowBookmarks;  // true for "TRUE" in any case, false for anything else
  std::optional<QString> openToPage;   // as stored
  std::optional<int> fmPages;
  std::optional<int> lastPage;
  QMap<int, ChapterRecord> chapters;  // by chapter number, 1 to 50
};
BookSettingsRead ReadBookSettings(const QString& text);

// The page an opening-page value names: its leading number when that is 1 or more, else
// the roman numerals "i" to "xx" as 1 to 20, else 1.
int OpenToPageNumber(const QString& value);

// One row of the chapter table; row r stands for chapter r + 1.
struct ChapterRow {
  bool enabled = false;
  QString firstPage;
  QString title;
  bool operator==(const ChapterRow&) const = default;
};

struct BookSettingsEdit {
  bool allowBookmarks = false;
  QString fmPages;     // written trimmed
  QString openToPage;  // written as it stands
  QVector<ChapterRow> chapters;
  // The book's last page as loaded; chapter first pages are bounded by it only when the
  // book has a last-page record.
  bool lastPageKnown = false;
  int lastPage = 0;
  // The front-matter count held before this rewrite (kept when the text has no record).
  int fmPagesHeld = 0;
  bool operator==(const BookSettingsEdit&) const = default;
};

struct BookSettingsRewrite {
  QString text;
  int fmPages = 0;  // the front-matter count after the rewrite
};

// Changes the bookmark, front-matter, opening-page and chapter records of text. Records
// are found by their key (the whole first field, any case), never by a part of a line.
// A missing record is not added, except enabled chapters, which go after the line
// "LastKeyTermChapter|0" in descending order. A chapter whose row is not ticked loses its
// record; an empty line stays in its place. Values lose any "|", "^" and line break, which
// would make records of their own. A record that already holds its values is not touched,
// so every line but the changed records stays byte for byte.
BookSettingsRewrite RewriteBookSettings(const QString& text, const BookSettingsEdit& edit);

// The value text with "|", "^", CR and LF removed.
QString CleanSettingValue(const QString& value);

// Whether text reads as a book configuration: at least one line carries a key that the
// configuration reader knows (a wrong password or damaged text gives none).
bool LooksLikeConfiguration(const QString& text);

// The single-file book on disk.
enum class BookFileRead { Ok, Missing, Unreadable, Damaged };
// Reads the Base64 line, deciphers it and takes it as UTF-8. Damaged: the Base64 or the
// UTF-8 is broken, or the text holds no configuration key.
BookFileRead ReadBookFile(const platform::FolderItem& file, const QByteArray& password, QString* text);
// Enciphers and writes the text through the atomic write: the old file stays until the
// new one is complete.
bool WriteBookFile(const platform::FolderItem& file, const QByteArray& password, const QString& text);

}  // namespace authoring
