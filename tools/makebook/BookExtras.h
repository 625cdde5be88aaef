#pragma once
// The files the tool makes for a book folder besides its pictures: a short chime in three
// sound formats, and question banks in their stored forms. Plain code: no widgets.

#include <QByteArray>
#include <QString>

#include "BookSource.h"

namespace makebook {

// A two-note chime of about 1.3 seconds. The format follows the name's extension:
// ".wav" 16-bit mono PCM at 22050 Hz; ".mid" a one-track standard MIDI file on tubular
// bells; ".mp3" an MPEG-1 audio stream (Layer I, 48 kHz mono, 32 kbit/s) whose tones
// sit in single subbands, which needs no psychoacoustic encoder. Empty for another
// extension.
QByteArray ChimeSound(const QString& fileName);

// A three-second video of a river seen from above (320 x 240, 12 frames a second): an AVI
// file of Motion JPEG frames with its index, which the desktop's media framework plays.
QByteArray RiverVideo();

// A bank in the stored form its extension names: ".qiz" the scrambled text (shift 3),
// ".qz2" and ".tst" one Base64 line of the text enciphered under the quiz-data password.
// The source is the bank text: the title on the first line, then one record per line
// written as "|" + ten fields + "|"; its lines are joined with CR LF and trailing blank
// lines dropped. Fails, saying why, for a record that is not ten fields of type SA, TF or
// MC, and for a scrambled bank that is not ASCII (the reader takes those as Mac Roman).
bool StoredBank(const QString& fileName, const QByteArray& source, QByteArray* stored, QString* error);

// The plain bank text of a source: CR LF line ends, no trailing blank lines; the records
// are checked as above.
bool BankText(const QByteArray& source, QByteArray* text, QString* error);

// The plain text of the book's search index: a header line, then for every page a marker
// line ("%----------------------- Page " and its printed label) followed by the page's
// text, one line per heading, list item, caption or sentence (bold marks dropped). Lines
// end in CR LF.
QString SearchIndexText(const BookSource& book);

}  // namespace makebook
