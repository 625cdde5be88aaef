/*
 * Converts between plain bytes and the scrambled form, with one lenient and one strict decoder
 * over the same steps. Both take the shift from shiftOf, cut off the last character, undo two
 * Base64 layers and lower each code by the shift.
 */
#include "ScrambledText.h"

#include "platform/Base64Forms.h"

namespace {

int shiftOf(const QByteArray& stored, bool* isDigit) {
  const char last = stored.isEmpty() ? '\0' : stored.back();
  *isDigit = last >= '0' && last <= '9';
  return *isDigit ? last - '0' : 0;
}

}  // namespace

QByteArray DecodeScrambledText(const QByteArray& stored) {
  bool isDigit = false;
  const int d = shiftOf(stored, &isDigit);
  // The last character is cut off even when it is no digit. For example, "UkE9PQ==3" gives "RA==",
  // then "D", and less 3 the plain "A".
  const QByteArray shifted = platform::DecodeBase64(platform::DecodeBase64(stored.left(stored.size() - 1)));
  QByteArray plain;
  plain.reserve(shifted.size());
  for (char c : shifted) {
    // Through unsigned char, codes from 128 up stay positive; a signed char would make them
    // negative and they would be dropped.
    const int code = static_cast<unsigned char>(c) - d;
    if (code >= 0) plain.append(char(code));
  }
  return plain;
}

bool DecodeScrambledTextStrict(const QByteArray& stored, QByteArray* plain) {
  plain->clear();
  bool isDigit = false;
  const int d = shiftOf(stored, &isDigit);
  if (!isDigit) return false;
  QByteArray inner, shifted;
  if (!platform::DecodeBase64Strict(stored.left(stored.size() - 1), &inner)) return false;
  if (!platform::DecodeBase64Strict(inner, &shifted)) return false;
  // Collected apart from plain, so a failure halfway leaves plain empty.
  QByteArray out;
  out.reserve(shifted.size());
  for (char c : shifted) {
    const int code = static_cast<unsigned char>(c) - d;
    if (code < 0) return false;
    out.append(char(code));
  }
  *plain = out;
  return true;
}

bool EncodeScrambledText(const QByteArray& plain, int shift, QByteArray* stored) {
  stored->clear();
  if (shift < 0 || shift > 9) return false;
  QByteArray shifted;
  shifted.reserve(plain.size());
  for (char c : plain) {
    const int code = static_cast<unsigned char>(c) + shift;
    // With shift 9, code 247 would become 256 and wrap to 0 in a byte.
    if (code > 255) return false;
    shifted.append(char(code));
  }
  *stored = platform::EncodeBase64Line(platform::EncodeBase64Line(shifted)) + char('0' + shift);
  return true;
}
