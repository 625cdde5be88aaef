/*
 * Runs one input through the readers for definitions, key terms, lookup addresses, bookmarks and
 * notes. The rows parsed first feed the definition search and the page-reference limit, and
 * decoded notes are encoded again.
 */
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "study/StudyFormats.h"

extern const char* const kFuzzSeeds[] = {
    "1|Osmosis|Passage of water|45, 112|\r\n2|cell|x|12,45,300|\n",
    "Osmosis, 45\r OSMOSIS\n",
    "12\n",
    "\xEF\xBB\xBF" "notes\xEF\xBB\xBF with \xFF bytes",
    "https://ref/lookup?q=#LINK#&x",
    nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString text = QString::fromUtf8(bytes);
  const QVector<QStringList> rows = study::ParseDefinitions(text);
  study::FindDefinition(rows, text.left(4));
  // A row with fewer than three fields gives an empty string here, and the limit runs from 0 to
  // 299.
  for (const QStringList& row : rows) study::LimitPageRefs(QStringLiteral("See page: ") + row.value(2), int(size % 300));
  study::KeyTermColumns(text.split(QLatin1Char('\n')));
  study::KeyTermOf(text);
  study::GlossaryLookupAddress(text, text);
  // A fixed address that holds the #LINK# mark, which random input seldom contains.
  study::GlossaryLookupAddress(QStringLiteral("https://ref.example.org/q=#LINK#"), text);
  study::ParseBookmark(bytes);
  const study::NotesText notes = study::DecodeNotes(bytes);
  study::EncodeNotes(notes.text);
  return 0;
}
