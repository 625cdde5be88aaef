/*
 * Encodes through Qt and puts line breaks in by hand; both decoders and the length test first
 * strip blanks and breaks, so they judge the same characters.
 */
#include "Base64Forms.h"

namespace platform {

namespace {

QByteArray withoutBreaks(const QByteArray& text) {
  QByteArray out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n' && c != ' ' && c != '\t') out.append(c);
  return out;
}

}  // namespace

QByteArray EncodeBase64Line(const QByteArray& bytes) { return bytes.toBase64(); }

QByteArray EncodeBase64Lines76(const QByteArray& bytes) {
  const QByteArray line = bytes.toBase64();
  QByteArray out;
  // For 100 bytes the line is 136 characters, so this reserves 138: lines of 76 and 60 and one CR
  // LF.
  out.reserve(line.size() + line.size() / 76 * 2);
  for (qsizetype i = 0; i < line.size(); i += 76) {
    if (i > 0) out.append("\r\n");
    out.append(line.mid(i, 76));
  }
  return out;
}

QByteArray DecodeBase64(const QByteArray& text) { return QByteArray::fromBase64(withoutBreaks(text)); }

// Padding counts toward the four: "QQ==" passes and "QQ" does not, while empty text passes.
bool EndsOnWholeGroup(const QByteArray& text) { return withoutBreaks(text).size() % 4 == 0; }

bool DecodeBase64Strict(const QByteArray& text, QByteArray* out) {
  // Cleared first, so every failure leaves it empty.
  if (out) out->clear();
  const QByteArray plain = withoutBreaks(text);
  // One character past whole groups holds less than a byte: the text was cut.
  if (plain.size() % 4 == 1) return false;
  const auto result =
      QByteArray::fromBase64Encoding(plain, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (result && out) *out = result.decoded;
  return bool(result);
}

}  // namespace platform
