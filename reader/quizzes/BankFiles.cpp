/*
 * Converts a test bank between records, plain text and two stored forms, one scrambled and one
 * enciphered. Writing goes from BankText to StoreBank, reading from ReadStoredBank to ParseBank,
 * and both directions need the same form and, for the enciphered one, the same password. The
 * cipher functions come from the caller. ReadStoredBank returns text only together with Ok; with
 * other results the text is empty.
 */
#include "BankFiles.h"

#include <QStringDecoder>

#include "app/ScrambledText.h"
#include "platform/Base64Forms.h"
#include "platform/TextEncodings.h"

namespace quizzes {

namespace {

const QLatin1String kCrLf("\r\n");

// Garbage from a damaged file or another password shows as control characters; a bank
// holds none but line ends and tabs, and at least one field separator.
bool looksLikeBankText(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // U+FFFD is what a decoder puts in place of bytes it cannot read.
    if ((u < 0x20 && u != '\r' && u != '\n' && u != '\t') || u == 0x7f || u == 0xfffd) return false;
  }
  return text.contains(QLatin1Char('|'));
}

// The last record ends with its "|", as every record does.
bool endsWithRecordEnd(const QString& text) {
  // Blanks and line ends after the last record are passed over, so a text ending in "|\r\n" still
  // qualifies.
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  return end > 0 && text.at(end - 1) == QLatin1Char('|');
}

}  // namespace

BankForm FormOfBankName(const QString& fileName) {
  // Compares the last three characters without looking for a dot, in any letter case.
  const QString end = fileName.right(3).toLower();
  if (end == QLatin1String("qiz")) return BankForm::Scrambled;
  if (end == QLatin1String("qz2")) return BankForm::Enciphered;
  return BankForm::Unknown;
}

bool IsPreTestBank(const QString& fileName) { return fileName.left(4).toUpper() == QLatin1String("PRE-"); }

// Holds the closing bar of one record and the opening bar of the next, so the split pieces lack
// them; ParseRecord therefore treats both bars as optional.
QString RecordSeparator() { return QStringLiteral("|\r\n|"); }

TestBankRecord ParseRecord(const QString& piece) {
  QString r = piece;
  if (r.startsWith(QLatin1Char('|'))) r.remove(0, 1);
  if (r.endsWith(QLatin1Char('|'))) r.chop(1);
  const QStringList f = r.split(QLatin1Char('|'));
  // Missing fields become empty strings and fields after the tenth are ignored, so a short piece
  // still fills a whole record.
  const auto at = [&f](int i) { return i < f.size() ? f[i] : QString(); };
  return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9)};
}

QString RecordText(const TestBankRecord& r) {
  const QStringList f{r.type, r.question, r.optA, r.optB, r.optC, r.optD, r.mcAnswer, r.tfAnswer, r.saAnswers,
                      r.reviewTopic};
  // Nothing is escaped: a field must not contain "|", or ParseRecord would split it and shift the
  // fields behind it.
  return QLatin1Char('|') + f.join(QLatin1Char('|')) + QLatin1Char('|');
}

QString BankText(const Bank& bank) {
  QStringList lines{bank.title};
  for (const TestBankRecord& r : bank.records) lines << RecordText(r);
  return lines.join(kCrLf);
}

Bank ParseBank(const QString& text) {
  Bank bank;
  const int eol = text.indexOf(kCrLf);
  bank.title = eol < 0 ? text : text.left(eol);
  const QStringList pieces = text.split(RecordSeparator());
  for (int i = 0; i < pieces.size(); ++i) {
    QString piece = pieces[i];
    if (i == 0) {
      // The first piece still has the title line in front, so the record starts at the first bar.
      // Without a bar the text is a title with no records.
      const int bar = piece.indexOf(QLatin1Char('|'));
      if (bar < 0) continue;
      piece = piece.mid(bar);
    }
    // What follows the last record (a line end, a stray separator) is no record.
    if (piece.trimmed().size() <= 1) continue;
    bank.records << ParseRecord(piece);
  }
  return bank;
}

bool StoreBank(const QString& text, BankForm form, int shift, const QByteArray& password, CryptFn encrypt,
               QByteArray* stored) {
  stored->clear();
  if (form == BankForm::Scrambled) {
    const QByteArray bytes = platform::EncodeText(text, platform::Encoding::MacRoman);
    // Decoding the bytes again reveals characters that MacRoman lacks; such a text is refused, not
    // stored with substitutes.
    if (platform::DecodeText(bytes, platform::Encoding::MacRoman) != text) return false;
    return EncodeScrambledText(bytes, shift, stored);
  }
  if (form == BankForm::Enciphered && encrypt) {
    const QByteArray plain = text.toUtf8();
    // The buffer is as long as the input, so the cipher must write no more bytes than it reads.
    QByteArray out(plain.size(), '\0');
    encrypt(reinterpret_cast<const uint8_t*>(plain.constData()), static_cast<size_t>(plain.size()),
            password.constData(), static_cast<size_t>(password.size()), 0, reinterpret_cast<uint8_t*>(out.data()));
    *stored = platform::EncodeBase64Line(out);
    return true;
  }
  return false;
}

BankRead ReadStoredBank(const QByteArray& stored, BankForm form, const QByteArray& password, CryptFn decrypt,
                        QString* text) {
  text->clear();
  QByteArray body = stored;
  // An editor's final line end is not part of the form.
  while (body.endsWith('\n') || body.endsWith('\r')) body.chop(1);
  if (form == BankForm::Scrambled) {
    // The last character is the shift digit and not part of the Base64 text. Anything but a digit
    // counts as shift 0 and is removed as well.
    const char last = body.isEmpty() ? '\0' : body.back();
    const bool digit = last >= '0' && last <= '9';
    const int d = digit ? last - '0' : 0;
    if (!body.isEmpty()) body.chop(1);
    if (body.trimmed().isEmpty()) return BankRead::Empty;
    // Two Base64 layers are undone, the outer into inner and that into shifted.
    QByteArray inner, shifted;
    if (!platform::EndsOnWholeGroup(body) || !platform::DecodeBase64Strict(body, &inner) ||
        !platform::EndsOnWholeGroup(inner) || !platform::DecodeBase64Strict(inner, &shifted))
      return BankRead::Damaged;
    QByteArray plain;
    plain.reserve(shifted.size());
    for (char c : shifted) {
      // With shift 3 the byte 68 becomes 65, "A", and byte 2 gives -1, which no stored text can
      // produce. The cast keeps bytes above 127 from turning negative where char is signed.
      const int code = static_cast<unsigned char>(c) - d;
      if (code < 0) return BankRead::Damaged;
      plain.append(char(code));
    }
    *text = platform::DecodeText(plain, platform::Encoding::MacRoman);
  } else if (form == BankForm::Enciphered && decrypt) {
    if (body.trimmed().isEmpty()) return BankRead::Empty;
    QByteArray cipher;
    if (!platform::EndsOnWholeGroup(body) || !platform::DecodeBase64Strict(body, &cipher)) return BankRead::Damaged;
    QByteArray plain(cipher.size(), '\0');
    decrypt(reinterpret_cast<const uint8_t*>(cipher.constData()), static_cast<size_t>(cipher.size()),
            password.constData(), static_cast<size_t>(password.size()), 0, reinterpret_cast<uint8_t*>(plain.data()));
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = utf8.decode(plain);
    // The decoding itself runs in the assignment, so the error flag must be asked after it.
    if (utf8.hasError()) {
      text->clear();
      return BankRead::Damaged;
    }
  } else {
    // Reached for an unknown form and for the enciphered form without a decrypt function.
    return BankRead::Damaged;
  }
  if (text->trimmed().isEmpty()) {
    text->clear();
    return BankRead::Empty;
  }
  // Every record ends with its "|": a text that stops elsewhere was cut.
  if (!looksLikeBankText(*text) || !endsWithRecordEnd(*text)) {
    text->clear();
    return BankRead::Damaged;
  }
  return BankRead::Ok;
}

}  // namespace quizzes
