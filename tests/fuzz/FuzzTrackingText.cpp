/*
 * Reads the input as tracking text, as a result message and as scrambled bytes. The text is split
 * once, and the same fields then give both the student and the results, each of which is written
 * back as a record.
 */
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "app/ScrambledText.h"
#include "tracking/ResultMessage.h"
#include "tracking/TrackingText.h"

extern const char* const kFuzzSeeds[] = {
    "Ada|Lovelace|1234|Sec 1|Lab 1|3/15/24|10:30|10|7|70.00%|BIOIssue: Page 4|3/15/24|10:31|1|1|102 |",
    "ZRV|Lab 1|3/15/24|10:30|10|7|70%|",
    "ZRVIPS|Activity|x|y|3|2|66.67%|",
    "Wm5oeVMz4",
    nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString text = QString::fromUtf8(bytes);
  const QStringList fields = tracking::SplitFields(text);
  tracking::StudentOf(fields);
  for (const tracking::Result& r : tracking::ResultsOf(fields)) tracking::RecordText(r);
  tracking::ResetSubmitMarks(text);
  const tracking::ResultMessage m = tracking::ParseResultMessage(text);
  // A result is built only from a message that says it carries one, the order callers need to
  // keep.
  if (tracking::CarriesResult(m)) tracking::ResultOf(m, tracking::ClipboardResultTitle(text, text));
  QByteArray plain;
  DecodeScrambledText(bytes);
  // Both decoders get the raw bytes, because reading them as UTF-8 first would replace invalid
  // ones.
  DecodeScrambledTextStrict(bytes, &plain);
  return 0;
}
