#pragma once
// The scrambled text form (the keep-list, the ".qiz" question banks): the last character is
// a shift digit d; everything before it is Base64 text whose decoding is Base64 text again,
// and decoding that gives bytes, each the code of one plain character raised by d. The
// codes are returned as bytes; which character set they are in is the caller's choice.

#include <QByteArray>

// The lenient reading: a last character that is not a digit gives the shift 0, characters
// outside the Base64 alphabet are skipped, and a code that would fall below 0 is dropped.
QByteArray DecodeScrambledText(const QByteArray& stored);

// Only a well-formed text: false (and plain left empty) unless the last character is a
// digit, both layers are clean Base64 and no code falls below 0.
bool DecodeScrambledTextStrict(const QByteArray& stored, QByteArray* plain);

// The stored form of plain under the shift (0 to 9); false when the shift is out of range
// or a code would rise above 255.
bool EncodeScrambledText(const QByteArray& plain, int shift, QByteArray* stored);
