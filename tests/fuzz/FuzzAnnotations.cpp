/*
 * Reads arbitrary bytes as UTF-8 annotation text, parses it, and takes each link found through
 * completion to a browser address. Nothing is compared: a target run fails only by crashing or
 * hanging.
 */
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "study/StudyFormats.h"

extern const char* const kFuzzSeeds[] = {
    "BOOKTITLE=Foundations\nSYLLABUS=http://s/1\nREF=3 http://a/3\nREF=4  x\nREF=-9 y\n|",
    "REF=1 example.org/one=two\r\nPHOTO=x.png\r\n",
    "<html><body>404</body></html>",
    nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  // The third argument runs from -1 to 5 with the input's length: 13 bytes give 6 - 1 = 5.
  const study::Annotations a = study::ParseAnnotations(text, QStringLiteral("Foundations"), int(size % 7) - 1, 40);
  for (const QString& link : a.links) study::BrowserAddress(study::CompletedLink(link));
  study::ParseAnnotations(text, QString(), 0, 0);
  study::IsUsableInstructorID(text);
  return 0;
}
