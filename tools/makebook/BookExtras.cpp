/*
 * Makes the files that accompany a generated book and returns them as bytes or text, with nothing
 * written to disk: a chime, quiz banks, a short river video and a search index. The three sound
 * encoders share one note table and length, and ChimeSound picks among them by file suffix. A bank
 * passes the line checks of BankText before StoredBank hands it to the reader's own writer. The
 * video and MIDI builders assemble inner parts first, because each container states its content's
 * size ahead of it.
 */
#include "BookExtras.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cstdint>

#include "TextCipher.h"
#include "app/BuiltInKeys.h"
#include "app/ScrambledText.h"
#include "quizzes/BankFiles.h"

namespace makebook {

namespace {

// ---- Sounds ----

struct Note {
  double start;  // seconds
  int key;       // MIDI key number
};
// "Ding-dong": a high note, then a major sixth lower.
const Note kChime[] = {{0.0, 78}, {0.45, 69}};
constexpr double kChimeLength = 1.35;

double keyFrequency(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

// Least significant byte first; bits beyond the given bytes are dropped, and 4 is the most a
// quint32 can fill. 22050 in 4 bytes becomes 22 56 00 00 in hex.
void putLE(QByteArray& out, quint32 v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(char((v >> (8 * i)) & 0xff));
}

void putBE(QByteArray& out, quint32 v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(char((v >> (8 * i)) & 0xff));
}

// The notes are added up as doubles first, since the gain that keeps the loudest point in range is
// known only once the first note's tail and the second note have been mixed.
QByteArray chimeWav() {
  constexpr int rate = 22050;
  const int n = int(kChimeLength * rate);
  QList<double> mix(n, 0.0);
  for (const Note& note : kChime) {
    const double f = keyFrequency(note.key);
    for (int i = int(note.start * rate); i < n; ++i) {
      const double t = double(i) / rate - note.start;
      // A bell: a quick attack, a long decay, and two quieter overtones that fade sooner.
      const double attack = std::min(1.0, t / 0.004);
      const double v = std::sin(2 * M_PI * f * t) * std::exp(-t / 0.45) +
                       0.35 * std::sin(2 * M_PI * 2.76 * f * t) * std::exp(-t / 0.18) +
                       0.15 * std::sin(2 * M_PI * 5.40 * f * t) * std::exp(-t / 0.08);
      mix[i] += attack * v;
    }
  }
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  const double gain = peak > 0 ? 0.7 * 32767 / peak : 0;
  // The last 20 ms fade to silence, so the sound ends without a click.
  const int fade = rate / 50;

  QByteArray data;
  for (int i = 0; i < n; ++i) {
    // The factor is 1 until 441 samples before the last one, and exactly 0 on the last.
    const double edge = std::min(1.0, double(n - 1 - i) / fade);
    // Going through qint16 and quint16 keeps a negative sample's two's complement bits, so -2 is
    // stored as FE FF.
    putLE(data, quint32(quint16(qint16(qRound(mix[i] * gain * edge)))), 2);
  }
  QByteArray out("RIFF");
  putLE(out, quint32(36 + data.size()), 4);
  out.append("WAVEfmt ");
  putLE(out, 16, 4);
  putLE(out, 1, 2);         // PCM
  putLE(out, 1, 2);         // mono
  putLE(out, rate, 4);
  putLE(out, rate * 2, 4);  // bytes per second
  putLE(out, 2, 2);         // bytes per frame
  putLE(out, 16, 2);        // bits per sample
  out.append("data");
  putLE(out, quint32(data.size()), 4);
  return out + data;
}

// Seven bits a byte, highest group first, with the top bit set on each byte but the last. 192
// becomes 81 40 in hex, and 0 still gives one byte.
void putVarLen(QByteArray& out, quint32 v) {
  QByteArray bytes(1, char(v & 0x7f));
  while (v >>= 7) bytes.prepend(char(0x80 | (v & 0x7f)));
  out.append(bytes);
}

QByteArray chimeMidi() {
  constexpr int ticksPerQuarter = 96;  // at 120 beats a minute: 192 ticks a second
  struct Event {
    int tick;
    QByteArray bytes;
  };
  QList<Event> events;
  events.append({0, QByteArray("\xff\x51\x03\x07\xa1\x20", 6)});  // 500000 us a quarter
  events.append({0, QByteArray("\xc0\x0e", 2)});                  // tubular bells
  for (const Note& note : kChime) {
    const int on = qRound(note.start * 192);
    const int off = qRound(kChimeLength * 192);
    events.append({on, QByteArray{"\x90", 1} + char(note.key) + char(100)});
    events.append({off, QByteArray{"\x80", 1} + char(note.key) + char(64)});
  }
  // Stability matters at equal ticks: tempo, instrument and the first note all sit at 0 and must
  // stay in that order, or the note could sound with another instrument.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
  QByteArray track;
  int last = 0;
  for (const Event& e : events) {
    // Times are stored as gaps. The ticks 0, 0, 0, 86, 259, 259 become 0, 0, 0, 86, 173, 0.
    putVarLen(track, quint32(e.tick - last));
    track.append(e.bytes);
    last = e.tick;
  }
  // The leading zero is the gap before the end event; the length 4 is given because the text would
  // otherwise end at that zero.
  track.append(QByteArray("\x00\xff\x2f\x00", 4));  // end of track

  QByteArray out("MThd");
  putBE(out, 6, 4);
  putBE(out, 0, 2);  // one track
  putBE(out, 1, 2);
  putBE(out, ticksPerQuarter, 2);
  out.append("MTrk");
  putBE(out, quint32(track.size()), 4);
  return out + track;
}

// Packs values most significant bit first into a buffer of fixed size. The buffer starts as zeros
// and Put sets just the ones, so unwritten bits serve as padding. The caller must keep the total
// within eight times the bytes. Twelve ones and then a single one give FF F8 in hex.
class BitWriter {
 public:
  explicit BitWriter(int bytes) : out_(bytes, '\0') {}
  void Put(quint32 value, int bits) {
    for (int i = bits - 1; i >= 0; --i, ++pos_)
      if ((value >> i) & 1) out_[pos_ / 8] = char(out_[pos_ / 8] | (0x80 >> (pos_ % 8)));
  }
  QByteArray bytes() const { return out_; }

 private:
  QByteArray out_;
  int pos_ = 0;
};

// MPEG-1 Layer I, 48 kHz mono at 32 kbit/s: 384 samples in frames of exactly 32 bytes.
// A tone at the centre of subband k ((2k + 1) x 375 Hz) is a run of subband samples
// repeating +a, +a, -a, -a; two bits a sample carry it (codes 10 and 00 are +2/3 and
// -2/3), and the scale factor shapes its decay.
QByteArray chimeMpeg() {
  // A frame uses at most 220 of its 256 bits: 32 of header, 128 of allocation, and with both notes
  // sounding 12 of scale factors and 48 of samples.
  constexpr int frameBytes = 32;
  constexpr double frameSeconds = 384.0 / 48000;
  // The chime's two notes on the subbands nearest to a sixth apart: 1875 Hz and 1125 Hz.
  const int bands[] = {2, 1};
  const int frames = int(kChimeLength / frameSeconds);
  QByteArray out;
  for (int f = 0; f < frames; ++f) {
    int scale[32];
    std::fill(std::begin(scale), std::end(scale), -1);
    for (int i = 0; i < 2; ++i) {
      // Negative until the note begins; the second starts at frame 56. A step every 6 frames takes
      // off 2 dB each 48 ms, and the last frame, 167, leaves the first note at index 31.
      const int since = f - int(kChime[i].start / frameSeconds);
      // Index 4 is about 0.8 of full scale; each step of one is 2 dB quieter.
      const int index = 4 + since / 6;
      if (since >= 0 && index <= 62) scale[bands[i]] = index;
    }
    BitWriter w(frameBytes);
    w.Put(0xfff, 12);  // sync
    w.Put(1, 1);       // MPEG-1
    w.Put(3, 2);       // Layer I
    w.Put(1, 1);       // no CRC
    w.Put(1, 4);       // 32 kbit/s
    w.Put(1, 2);       // 48 kHz
    w.Put(0, 2);       // no padding, private bit
    w.Put(3, 2);       // single channel
    w.Put(0, 6);       // mode extension, copyright, original, emphasis
    // The decoder learns from these 32 entries which subbands follow, so the scale factors and
    // samples below must use the same condition and the same order.
    for (int sb = 0; sb < 32; ++sb) w.Put(scale[sb] >= 0 ? 1 : 0, 4);  // 1: two bits a sample
    for (int sb = 0; sb < 32; ++sb)
      if (scale[sb] >= 0) w.Put(quint32(scale[sb]), 6);
    for (int s = 0; s < 12; ++s) {
      // Counts samples across frames, so the pattern of two positive and two negative runs on
      // without a jump at a frame's edge.
      const bool positive = (((f * 12 + s) / 2) % 2) == 0;
      for (int sb = 0; sb < 32; ++sb)
        if (scale[sb] >= 0) w.Put(positive ? 2 : 0, 2);
    }
    out.append(w.bytes());
  }
  return out;
}

// ---- Banks ----

bool bankFail(QString* error, const QString& what) {
  if (error) *error = what;
  return false;
}

// Gives an empty string for a good record and otherwise the reason. Field 0 is the type, 1 the
// question, 2 to 5 the options, and 6, 7 and 8 the answers for MC, TF and SA; field 9 is only
// counted.
QString checkRecord(const QString& line) {
  if (line.size() < 2 || !line.startsWith(QLatin1Char('|')) || !line.endsWith(QLatin1Char('|')))
    return QStringLiteral("a record starts and ends with \"|\"");
  const QStringList f = line.mid(1, line.size() - 2).split(QLatin1Char('|'));
  if (f.size() != 10) return QStringLiteral("a record has ten fields, not %1").arg(f.size());
  const QString type = f[0].toUpper();
  if (f[1].trimmed().isEmpty()) return QStringLiteral("the question is empty");
  if (type == QLatin1String("MC")) {
    // The length is tested first, since an empty field has no character 0. Passing here also makes
    // the index below valid, where answer 3 points to field 4.
    if (f[6].size() != 1 || f[6][0] < QLatin1Char('1') || f[6][0] > QLatin1Char('4'))
      return QStringLiteral("a multiple-choice answer is a digit 1 to 4");
    if (f[1 + f[6].toInt()].trimmed().isEmpty()) return QStringLiteral("the right option is empty");
    return {};
  }
  if (type == QLatin1String("TF")) {
    if (f[7] != QLatin1String("T") && f[7] != QLatin1String("F"))
      return QStringLiteral("a true-or-false answer is T or F");
    return {};
  }
  if (type == QLatin1String("SA")) {
    if (f[8].trimmed().isEmpty()) return QStringLiteral("a short answer needs its accepted answers");
    return {};
  }
  return QStringLiteral("the type is SA, TF or MC, not ") + f[0];
}

}  // namespace

QByteArray ChimeSound(const QString& fileName) {
  const QString lower = fileName.toLower();
  if (lower.endsWith(QLatin1String(".wav"))) return chimeWav();
  if (lower.endsWith(QLatin1String(".mid"))) return chimeMidi();
  if (lower.endsWith(QLatin1String(".mp3"))) return chimeMpeg();
  return {};
}

// Brings a bank to one form: lines joined by CR LF, no blank lines at the end and no final line
// break. A blank line between records is refused like a bad record. The output is written only on
// success.
bool BankText(const QByteArray& source, QByteArray* text, QString* error) {
  QStringList lines = QString::fromUtf8(source).split(QLatin1Char('\n'));
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  if (lines.size() < 2 || lines[0].trimmed().isEmpty())
    return bankFail(error, QStringLiteral("a bank is a title line and at least one record"));
  for (int i = 1; i < lines.size(); ++i) {
    const QString what = checkRecord(lines[i]);
    if (!what.isEmpty()) return bankFail(error, QStringLiteral("line %1: %2").arg(i + 1).arg(what));
  }
  *text = lines.join(QStringLiteral("\r\n")).toUtf8();
  return true;
}

bool StoredBank(const QString& fileName, const QByteArray& source, QByteArray* stored, QString* error) {
  QByteArray text;
  if (!BankText(source, &text, error)) return false;
  // The reader's own bank writer, so the sample's banks are what the reader reads.
  const QString lower = fileName.toLower();
  const quizzes::BankForm form = lower.endsWith(QLatin1String(".tst")) ? quizzes::BankForm::Enciphered
                                                                        : quizzes::FormOfBankName(fileName);
  if (form == quizzes::BankForm::Unknown) return bankFail(error, QStringLiteral("a bank's name ends in .qiz, .qz2 or .tst"));
  // StoreBank tells only that it failed, so the message is chosen by the form.
  if (!quizzes::StoreBank(QString::fromUtf8(text), form, 3, keys::QuizDataPassword(), vc_encrypt, stored))
    return bankFail(error, form == quizzes::BankForm::Scrambled
                               ? QStringLiteral("a scrambled bank holds only characters of the Mac Roman set")
                               : QStringLiteral("cannot encipher the bank"));
  return true;
}

}  // namespace makebook

namespace makebook {

namespace {

void put32(QByteArray& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}
void put16(QByteArray& b, uint16_t v) {
  b.append(char(v & 0xFF));
  b.append(char(v >> 8));
}
// The size field gives the data's own length, and an odd length gets a zero byte that it does not
// count, so the next chunk starts at an even offset. Five bytes make a chunk of 14.
QByteArray chunk(const char* id, const QByteArray& data) {
  QByteArray c(id, 4);
  put32(c, uint32_t(data.size()));
  c += data;
  if (data.size() % 2) c.append('\0');
  return c;
}
QByteArray list(const char* type, const QByteArray& data) {
  QByteArray body(type, 4);
  body += data;
  return chunk("LIST", body);
}

QImage riverFrame(int w, int h, int frame, int frames) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter g(&img);
  g.setRenderHint(QPainter::Antialiasing);
  g.fillRect(img.rect(), QColor(96, 140, 72));
  // The river winds across the picture; its ripples drift downstream frame by frame.
  QPainterPath bank;
  bank.moveTo(0, h * 0.35);
  bank.cubicTo(w * 0.3, h * 0.15, w * 0.6, h * 0.75, w, h * 0.5);
  bank.lineTo(w, h * 0.75);
  bank.cubicTo(w * 0.6, h * 1.0, w * 0.3, h * 0.4, 0, h * 0.62);
  bank.closeSubpath();
  g.fillPath(bank, QColor(52, 108, 168));
  g.setClipPath(bank);
  g.setPen(QPen(QColor(180, 210, 240), 2));
  const double shift = double(frame) / frames * 60.0;
  // Ripples start 60 pixels left of the picture, as the shift grows to about 58; without them the
  // left edge would empty as the pattern moves.
  for (int i = -2; i < 14; ++i) {
    const double x = i * 30.0 + shift;
    g.drawArc(QRectF(x, h * 0.3 + (i % 3) * 22.0, 24, 10), 0, 180 * 16);
    g.drawArc(QRectF(x + 12, h * 0.45 + (i % 2) * 18.0, 20, 8), 0, 180 * 16);
  }
  g.setClipping(false);
  g.setPen(Qt::white);
  g.drawText(QRect(0, h - 24, w - 8, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("River erosion"));
  return img;
}

}  // namespace

QByteArray RiverVideo() {
  const int w = 320, h = 240, fps = 12, frames = 36;
  QByteArray movi, index;
  uint32_t largest = 0;
  for (int i = 0; i < frames; ++i) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    riverFrame(w, h, i, frames).save(&buffer, "JPG", 80);
    // Index offsets count from the "movi" type, four bytes before the first chunk.
    index += QByteArray("00dc", 4);
    put32(index, 0x10);  // a key frame
    // Taken before the frame is appended, so it is the place where this chunk begins. The first is
    // 4; after a JPEG of 1001 bytes the second is 4 + 8 + 1001 + 1 = 1014.
    put32(index, uint32_t(4 + movi.size()));
    put32(index, uint32_t(jpeg.size()));
    largest = std::max(largest, uint32_t(jpeg.size()));
    movi += chunk("00dc", jpeg);
  }

  QByteArray avih;
  put32(avih, 1000000 / fps);
  put32(avih, largest * fps);
  put32(avih, 0);
  put32(avih, 0x10);  // has an index
  put32(avih, frames);
  put32(avih, 0);
  put32(avih, 1);
  put32(avih, largest);
  put32(avih, w);
  put32(avih, h);
  for (int i = 0; i < 4; ++i) put32(avih, 0);

  QByteArray strh("vidsMJPG", 8);
  put32(strh, 0);
  put16(strh, 0);
  put16(strh, 0);
  put32(strh, 0);
  put32(strh, 1);
  // Rate over scale, 12 over 1, is the exact frame rate; the header above has it only as 83333
  // whole microseconds a frame.
  put32(strh, fps);
  put32(strh, 0);
  put32(strh, frames);
  put32(strh, largest);
  put32(strh, 0xFFFFFFFF);
  put32(strh, 0);
  put16(strh, 0);
  put16(strh, 0);
  put16(strh, uint16_t(w));
  put16(strh, uint16_t(h));

  QByteArray strf;
  put32(strf, 40);
  put32(strf, w);
  put32(strf, h);
  put16(strf, 1);
  put16(strf, 24);
  strf += QByteArray("MJPG", 4);
  put32(strf, uint32_t(w * h * 3));
  for (int i = 0; i < 4; ++i) put32(strf, 0);

  const QByteArray hdrl = list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
  QByteArray body("AVI ", 4);
  body += hdrl + list("movi", movi) + chunk("idx1", index);
  return chunk("RIFF", body);
}

}  // namespace makebook

namespace makebook {

namespace {

QString plainText(QString text) {
  // Removing the marks first lets simplified() close the gaps they leave, so "a ** b" becomes "a
  // b".
  text.remove(QStringLiteral("**"));
  return text.simplified();
}

// A paragraph as one line per sentence, as a page's text lines read.
QStringList sentences(const QString& text) {
  QStringList out;
  QString current;
  const QString t = plainText(text);
  for (qsizetype i = 0; i < t.size(); ++i) {
    current += t[i];
    // The mark must end the text or stand before a space, so "It fell 3.5 m. Why?" gives two
    // sentences and not three. The end is tested first, because t[i + 1] does not exist there.
    const bool end = (t[i] == QLatin1Char('.') || t[i] == QLatin1Char('?') || t[i] == QLatin1Char('!')) &&
                     (i + 1 == t.size() || t[i + 1] == QLatin1Char(' '));
    if (end) {
      out << current.trimmed();
      current.clear();
    }
  }
  if (!current.trimmed().isEmpty()) out << current.trimmed();
  return out;
}

}  // namespace

QString SearchIndexText(const BookSource& book) {
  QStringList lines;
  lines << QStringLiteral("Search index of ") + book.title;
  for (int n = 1; n <= book.lastPage; ++n) {
    // The marker is written before the page is looked up, so a page without source still gets its
    // line.
    lines << QStringLiteral("%----------------------- Page ") + book.PageLabel(n);
    const auto page = book.pages.find(n);
    if (page == book.pages.end()) continue;
    for (const Block& b : page->blocks) {
      // A new block kind needs a case here, or its text stays out of the index.
      switch (b.kind) {
        case Block::Kind::Title:
        case Block::Kind::Subtitle:
        case Block::Kind::Center:
        case Block::Kind::Heading:
        case Block::Kind::Subheading:
        case Block::Kind::Bullet:
          lines << plainText(b.fields.join(QLatin1Char(' ')));
          break;
        case Block::Kind::Toc:
        case Block::Kind::TocSub:
          lines << plainText(b.fields.value(0));
          break;
        case Block::Kind::Para:
          // Unlike headings, paragraphs are joined with a bar, so a bar stays in the text where
          // two fields met.
          lines << sentences(b.fields.join(QLatin1Char('|')));
          break;
        case Block::Kind::Box:
          lines << plainText(b.fields.value(0));
          // With a single field mid(1) is empty and no further line is added.
          lines << sentences(b.fields.mid(1).join(QLatin1Char('|')));
          break;
        case Block::Kind::Figure:
          lines << plainText(b.fields.value(1));
          break;
        case Block::Kind::Emblem:
        case Block::Kind::Space:
          break;
      }
    }
  }
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

}  // namespace makebook
