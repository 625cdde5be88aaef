// The author settings file.
#include <QByteArray>

#include <cstdint>

#include "app/AuthorSettings.h"

extern const char* const kFuzzSeeds[] = {"IPSizingMode|2|1\n", "IPSizingMode|9", "x|-3|999999999999", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  // The numbers are taken as written; the hot list guards the one that picks a button.
  int mode = -1, width = -1;
  // The numbers are taken as written: the parse must only never fail.
  AuthorSettings::Parse(text, &mode, &width);
  return 0;
}
