#pragma once
// Standard Base64 in the two forms book and tracking files use: one line with no breaks,
// and lines of 76 characters.

#include <QByteArray>

namespace platform {

// One line, no line breaks and no line end after it.
QByteArray EncodeBase64Line(const QByteArray& bytes);
// Lines of 76 characters separated by CR LF (no line end after the last one).
QByteArray EncodeBase64Lines76(const QByteArray& bytes);
// Either form (line breaks, blanks and tabs are skipped). Characters outside Base64 are
// skipped too; use DecodeBase64Strict to tell a damaged text.
QByteArray DecodeBase64(const QByteArray& text);
// Like DecodeBase64, but false (and out left empty) when the text holds anything but
// Base64 characters, line breaks, blanks and tabs, or is cut wrongly.
bool DecodeBase64Strict(const QByteArray& text, QByteArray* out);
// Whether the text (line breaks, blanks and tabs skipped) ends on a whole group of four, as
// every encoder of these files writes it: a text cut anywhere else does not.
bool EndsOnWholeGroup(const QByteArray& text);

// The utility kit's Base64 module.
namespace UtilityBase64 {
inline QByteArray Base64Encode(const QByteArray& bytes) { return EncodeBase64Line(bytes); }
inline QByteArray Base64Decode(const QByteArray& text) { return DecodeBase64(text); }
inline QByteArray Encode(const QByteArray& bytes) { return EncodeBase64Line(bytes); }
inline QByteArray Decode(const QByteArray& text) { return DecodeBase64(text); }
}  // namespace UtilityBase64

}  // namespace platform
