/*
 * Turns file bytes into text and back, and judges whether bytes are text at all. One table drives
 * Mac Roman both ways: decoding indexes it directly and encoding uses a hash built from it.
 * Decoding by guess tries strict UTF-8 first, because Mac Roman accepts every byte and so could
 * never be ruled out. The functions keep no state between calls apart from that hash.
 */
#include "TextEncodings.h"

#include <QHash>
#include <QStringDecoder>

namespace platform {

namespace {

// Mac OS Roman, 0x80 to 0xFF (0xDB is the euro sign, as in the later versions of the set).
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 0x80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 0x88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 0x90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 0x98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // 0xA0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // 0xA8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // 0xB0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // 0xB8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // 0xC0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // 0xC8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // 0xD0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // 0xD8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // 0xE0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // 0xE8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // 0xF0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // 0xF8
};

// Inverts the table once, on the first call. For example, index 14 holds U+00E9, so that character
// maps to byte 0x8E.
const QHash<char32_t, char>& macRomanEncoder() {
  static const QHash<char32_t, char> table = [] {
    QHash<char32_t, char> t;
    for (int i = 0; i < 128; ++i) t.insert(kMacRomanHigh[i], char(0x80 + i));
    return t;
  }();
  return table;
}

// Bytes from 0x80 up pass, since Mac Roman letters and UTF-8 sequences use them. The parameter is
// unsigned because a signed char would make them negative and so less than 0x20.
bool isTextByte(unsigned char b) { return !((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7f); }

}  // namespace

bool LooksLikeText(const QByteArray& bytes) {
  for (const char c : bytes)
    if (!isTextByte(static_cast<unsigned char>(c))) return false;
  return true;
}

QByteArray WithoutDamagedLines(const QByteArray& bytes, bool* dropped) {
  if (dropped) *dropped = false;
  // Line ends count as text, so this covers the usual undamaged file without building a copy line
  // by line.
  if (LooksLikeText(bytes)) return bytes;
  QByteArray out;
  out.reserve(bytes.size());
  const qsizetype n = bytes.size();
  qsizetype start = 0;
  while (start < n) {
    qsizetype i = start;
    bool text = true;
    while (i < n && bytes[i] != '\r' && bytes[i] != '\n') {
      text = text && isTextByte(static_cast<unsigned char>(bytes[i]));
      ++i;
    }
    qsizetype next = i;
    // Steps past the line end, taking CR LF as one. A damaged line loses its line end too: in "a",
    // 0x01, "b", CR, LF, "c", i stops at 3, next is 5, and only "c" is kept.
    if (i < n) next = (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? i + 2 : i + 1;
    if (text) {
      out.append(bytes.constData() + start, next - start);
    } else if (dropped) {
      *dropped = true;
    }
    start = next;
  }
  return out;
}

bool IsUtf8(const QByteArray& bytes) {
  // Stateless makes a sequence cut off at the end of the bytes an error, instead of something held
  // back for a next call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);  // the decoder runs when the text is made
  return !utf8.hasError();
}

QString DecodeUtf8OrMacRoman(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  // The mark is dropped only after a clean decode. The bytes 63 61 66 8E are not valid UTF-8, as
  // 8E cannot start a character, so they are decoded as Mac Roman and give "café".
  if (!utf8.hasError()) return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
  return DecodeText(bytes, Encoding::MacRoman);
}

QString DecodeText(const QByteArray& bytes, Encoding encoding) {
  switch (encoding) {
    case Encoding::UTF8:
      return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    case Encoding::Raw:
      return QString::fromLatin1(bytes);
    case Encoding::MacRoman: {
      QString text(bytes.size(), Qt::Uninitialized);
      for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(b < 0x80 ? char16_t(b) : kMacRomanHigh[b - 0x80]);
      }
      return text;
    }
  }
  return {};
}

QByteArray EncodeText(const QString& text, Encoding encoding) {
  if (encoding == Encoding::UTF8) return text.toUtf8();
  QByteArray bytes;
  bytes.reserve(text.size());
  // By code point, so a character outside the 16-bit range becomes one '?', not two.
  for (char32_t c : text.toUcs4()) {
    // ASCII is the same in both remaining encodings, and Raw also holds 0x80 to 0xFF. The euro
    // sign, U+20AC, therefore becomes 0xDB in Mac Roman and '?' in Raw.
    if (c < 0x80 || (encoding == Encoding::Raw && c < 0x100)) {
      bytes.append(char(c));
    } else if (encoding == Encoding::MacRoman) {
      bytes.append(macRomanEncoder().value(c, '?'));
    } else {
      bytes.append('?');
    }
  }
  return bytes;
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines.append(text.mid(start, i - start));
    if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  // Adds the text after the last line end, if there is some. For "a", CR, LF, "b", LF, start ends
  // at 5, the length, so the result is just "a" and "b".
  if (start < n || lines.isEmpty()) lines.append(text.mid(start));
  return lines;
}

}  // namespace platform
