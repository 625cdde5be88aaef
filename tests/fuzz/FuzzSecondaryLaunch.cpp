// The secondary-book launch file.
#include <QByteArray>

#include <cstdint>

#include "app/SecondaryLaunch.h"
#include "app/Settings.h"

extern const char* const kFuzzSeeds[] = {"/home/a/T.tk4|LEFT|10|800|\n", "||||", "x|y", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  // Starts from default settings each time, so what one launch text changes cannot affect how the
  // next one is applied.
  Settings s;
  SecondaryLaunch::Apply(text, s);
  return 0;
}
