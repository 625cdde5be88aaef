// Both Base64 forms: decoding anything, and every encoding decoding back to its bytes.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "platform/Base64Forms.h"

extern const char* const kFuzzSeeds[] = {"QUJD", "QUI=", "QQ==", "QU\r\nJD", "%%%%", "QUJDRA", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QByteArray strict;
  // The strict form may refuse an input; only when it accepts one must the lenient form give the
  // same bytes.
  if (platform::DecodeBase64Strict(bytes, &strict) && strict != platform::DecodeBase64(bytes)) std::abort();
  QByteArray back;
  // Encoded text must be accepted by the strict form too, so a refusal here counts as a failure
  // just as different bytes do.
  if (!platform::DecodeBase64Strict(platform::EncodeBase64Line(bytes), &back) || back != bytes) std::abort();
  if (!platform::DecodeBase64Strict(platform::EncodeBase64Lines76(bytes), &back) || back != bytes) std::abort();
  if (platform::UtilityBase64::Decode(platform::UtilityBase64::Encode(bytes)) != bytes) std::abort();
  return 0;
}
