// The text encodings and the line splitting.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "platform/TextEncodings.h"

extern const char* const kFuzzSeeds[] = {"a\r\nb\nc\rd", "caf\xc3\xa9", "\x8e\x8f\xa5", "\r\r\n\n", "a\r\nb\0c\nd", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (const platform::Encoding e :
       {platform::Encoding::UTF8, platform::Encoding::MacRoman, platform::Encoding::Raw}) {
    const QString text = platform::DecodeText(bytes, e);
    platform::SplitLines(text);
    platform::EncodeText(text, e);
  }
  // Raw is one character per byte, both ways.
  if (platform::EncodeText(platform::DecodeText(bytes, platform::Encoding::Raw), platform::Encoding::Raw) != bytes)
    std::abort();
  // Leaving out the lines that are no text leaves text, and text as it was.
  bool dropped = false;
  const QByteArray kept = platform::WithoutDamagedLines(bytes, &dropped);
  if (!platform::LooksLikeText(kept) || kept.size() > bytes.size() || (!dropped && kept != bytes)) std::abort();
  // The book-text decoding is UTF-8 exactly when the bytes are.
  const QString book = platform::DecodeUtf8OrMacRoman(bytes);
  if (!platform::IsUtf8(bytes) && book != platform::DecodeText(bytes, platform::Encoding::MacRoman)) std::abort();
  return 0;
}
