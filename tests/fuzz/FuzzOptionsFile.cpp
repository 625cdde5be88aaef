// The options file laid over the settings.
#include <QByteArray>

#include <cstdint>

#include "app/OptionsFile.h"
#include "app/Settings.h"
#include "platform/TextEncodings.h"
#include "window/ScratchTable.h"

extern const char* const kFuzzSeeds[] = {"CLOSEMODAL|TRUE\r\nSHOWTRACKING|FALSE\r\n", "AMBRELSUBMIT|http://x/y",
                                         "RUNVIDEOFROMHD|true|x", "|\n|\n", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  // Rows of any length go into the table, since a line may hold one field or many.
  ScratchTable table;
  for (const QStringList& row : OptionsFile::Rows(platform::DecodeText(bytes, platform::Encoding::UTF8)))
    table.AddRow(row);
  // Made anew for each input, so no option carries over from an earlier run and a failure repeats
  // from its input alone.
  Settings s;
  OptionsFile::ApplyRows(table, s);
  return 0;
}
