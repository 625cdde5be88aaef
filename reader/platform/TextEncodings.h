#pragma once
// The text encodings book files come in, and splitting text into lines.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

enum class Encoding {
  UTF8,
  MacRoman,  // the classic 8-bit Macintosh character set
  Raw,       // no conversion: each byte is the character of the same code, and back
};

// Decodes bytes; UTF-8 drops a leading byte order mark.
QString DecodeText(const QByteArray& bytes, Encoding encoding);
// Encodes text; a character that Mac Roman or Raw cannot hold becomes '?'.
QByteArray EncodeText(const QString& text, Encoding encoding);

// Whether the bytes are valid UTF-8 (a leading byte order mark included).
bool IsUtf8(const QByteArray& bytes);
// The text of a page's hotspot file or an in-place link file, as its writers write it:
// UTF-8 when the bytes are valid UTF-8 (a leading byte order mark is left out of the
// text; the file keeps it), else Mac Roman, the form of older books. Every reader of
// those files decodes through this one function, so what the hot list shows and compares
// is what the file holds.
QString DecodeUtf8OrMacRoman(const QByteArray& bytes);

// The lines of text, split at CR LF, LF and CR alike. The last line counts without a line
// end, and a final line end adds no empty line after it; empty text is one empty line,
// as a reader always reads at least one line.
QStringList SplitLines(const QString& text);
// Whether the bytes can be a text file at all: no NUL and no control character but tab, CR
// and LF. Random or binary bytes in a text file's place fail at once.
bool LooksLikeText(const QByteArray& bytes);
// The bytes of a line-based text file without each line that is no text (a NUL or another
// control character but tab in it); the other lines and every line end stay as they are.
// dropped, when given, tells whether any line went.
QByteArray WithoutDamagedLines(const QByteArray& bytes, bool* dropped = nullptr);

}  // namespace platform
