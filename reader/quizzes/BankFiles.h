#pragma once
// Quiz and test banks: the bank text (a title line, then one record of ten "|"-separated
// fields per line) and its two stored forms, chosen by the file name's last three
// characters: ".qiz" is the scrambled text form, ".qz2" the text enciphered under the
// quiz-data password. Neither form protects the answers: both only keep them from being
// read at a glance. Plain code, shared by the reader and the book maker.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace quizzes {

// One question: type "SA", "TF" or "MC"; the question; options A to D; the MC answer
// "1" to "4"; the TF answer "T" or "F"; the SA answers joined by "~"; the review topic.
struct TestBankRecord {
  QString type, question, optA, optB, optC, optD, mcAnswer, tfAnswer, saAnswers, reviewTopic;
  bool operator==(const TestBankRecord&) const = default;
};

struct Bank {
  QString title;
  QList<TestBankRecord> records;
};

enum class BankForm { Scrambled, Enciphered, Unknown };
// By the last three characters, lower-cased: "qiz" or "qz2".
BankForm FormOfBankName(const QString& fileName);
// A name that begins "PRE-" in any case.
bool IsPreTestBank(const QString& fileName);

// The separator between records: "|" CR LF "|".
QString RecordSeparator();
// The fields of a record piece: one leading and one trailing "|" dropped, then cut at "|";
// a missing field is empty and fields after the tenth are ignored.
TestBankRecord ParseRecord(const QString& piece);
// "|" + the ten fields joined by "|" + "|".
QString RecordText(const TestBankRecord& record);
// The title, CR LF, then the records joined by CR LF.
QString BankText(const Bank& bank);
// The reading the practice quiz uses: the title before the first CR LF, the first record
// after the first "|" of the first piece, every later piece a record.
Bank ParseBank(const QString& text);

// The cipher's entry point (the reader's bound module or the cipher objects themselves).
using CryptFn = void (*)(const uint8_t*, size_t, const char*, size_t, int32_t, uint8_t*);

// The stored form of a bank text: scrambled under shift (0 to 9) from its Mac Roman
// bytes, or enciphered from its UTF-8 under password as one Base64 line. False when the
// text cannot be held (a character outside Mac Roman, a code pushed past 255).
bool StoreBank(const QString& text, BankForm form, int shift, const QByteArray& password, CryptFn encrypt,
               QByteArray* stored);

enum class BankRead { Ok, Empty, Damaged };
// The bank text of stored bytes. Empty for an empty file or one that holds only its shift
// digit; Damaged when the bytes are not the form (bad Base64, no shift digit, a code
// below 0) or the text that comes out is not a bank (not UTF-8 for the enciphered form,
// control characters, no record), as with another password.
BankRead ReadStoredBank(const QByteArray& stored, BankForm form, const QByteArray& password, CryptFn decrypt,
                        QString* text);

}  // namespace quizzes
