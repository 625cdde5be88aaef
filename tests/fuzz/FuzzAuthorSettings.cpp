// The author settings file.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "app/AuthorSettings.h"

extern const char* const kFuzzSeeds[] = {"IPSizingMode|2|1\n", "IPSizingMode|9", "x|-3|999999999999", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  int mode = -1, width = -1;
  AuthorSettings::Parse(text, &mode, &width);
  // The mode is taken as written; what the window shows of it is always one of its four choices.
  const int choice = AuthorSettings::SizingModeChoice(mode);
  if (choice < 0 || choice > 3) std::abort();
  return 0;
}
