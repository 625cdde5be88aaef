/*
 * Reads arbitrary bytes as configuration text and passes the parsed keys and values to the
 * converters, then gives the whole text to the extension and interface text readers. It looks for
 * crashes, not for wrong results.
 */
#include <QString>

#include <cstdint>

#include "app/BookConfiguration.h"
#include "app/InterfaceTexts.h"

extern const char* const kFuzzSeeds[] = {
    "TITLE|Cell Biology\r\nTITLEID|BIO\r\nLASTPAGE|20\r\nCHAP1|Cells|3|Membranes^4\r\n",
    "OPENTOPAGE|iv\rFMPAGES|2\nADVANCEDCHAPTERS|One#3|Two#9\r\n",
    "MNU_FILE|&Student\r\nMSG_QUIZ_EXITNOCHECK|Leave?\r\n' comment\r\n",
    nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QVector<ConfigRow> rows = ParseConfigText(text);
  for (const ConfigRow& r : rows) {
    RuleN(r.key);
    // Each value goes to all three converters whatever its key, so they also meet text not meant
    // for them.
    for (const QString& v : r.values) {
      RuleN(v);
      RomanLabelValue(v);
      RuleF4(v);
    }
  }
  StripBookExtension(text);
  InterfaceTexts::Parse(text);
  return 0;
}
