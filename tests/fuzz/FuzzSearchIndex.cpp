#include <QByteArray>
#include <QString>

#include <cstdint>

#include "study/StudyFormats.h"

extern const char* const kFuzzSeeds[] = {
    "Search index\r\n%----------------------- Page i\r\nContents\r\n%----------------------- Page 1\r\nRocks",
    "header\n<[Page 1\nGranite and granite\r<[Page 2\rBasalt\r\n",
    "one line only",
    "FM 3",
    "U2VhcmNoIGluZGV4DQo=\r\nQUJD\r\n",
    "ab=c\n===\r\n",
    nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  // The index file as stored: Base64, behind the cipher; its own Base64 reader included.
  study::SearchText(study::DecodeSearchFile(bytes)).Contains(QStringLiteral("rock"));
  study::NormaliseSearchBytes(bytes);
  const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const study::SearchText text(study::NormaliseSearchText(input));
  // A term made of the input's first characters, so that it is often found.
  const QString term = input.left(1 + int(size % 5));
  text.Contains(term);
  for (const QString& marker : {QStringLiteral("<[Page"), QStringLiteral("%----------------------- Page")})
    for (const study::SearchHit& h : text.Hits(term, marker, -int(size % 2), int(size % 4))) study::ChoiceForLabel(h.label);
  study::ChoiceForLabel(input);
  study::SearchPageMarker(input);
  return 0;
}
