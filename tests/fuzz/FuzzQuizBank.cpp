/*
 * Takes the same input down two roads: as the stored bytes of a bank, read in both the scrambled
 * and the enciphered form, and as plain text that is parsed, planned, shuffled and scored. The
 * second road does not depend on the first, so the parsers are reached even when the bytes do not
 * decode.
 */
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "quizzes/BankFiles.h"
#include "quizzes/QuizLogic.h"
#include "quizzes/TestSelection.h"

extern const char* const kFuzzSeeds[] = {
    "Chapter 1 Test\r\n|MC|Which?|a|b|c|d|3|||1.1|\r\n|TF|True?||||||T||1.2|\r\n|SA|Name?|||||||x~y|1.3|",
    "Midterm\r\n|sa|q|||||||~|t|\r\n|\r\n|",
    "VTJWa2NtVjJaWGM9Mw==3",
    "_TST_Quiz\r\n|XX|odd||||||||||||",
    nullptr};

namespace {

// A stand-in cipher: any byte transform will do for reading paths.
void flip(const uint8_t* in, size_t n, const char*, size_t, int32_t, uint8_t* out) {
  // Exclusive-or undoes itself, so the same function serves for both directions; the key and the
  // number are ignored.
  for (size_t i = 0; i < n; ++i) out[i] = in[i] ^ 0x5a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString text = QString::fromUtf8(bytes);
  QString out;
  quizzes::ReadStoredBank(bytes, quizzes::BankForm::Scrambled, QByteArray("k"), flip, &out);
  quizzes::ReadStoredBank(bytes, quizzes::BankForm::Enciphered, QByteArray("k"), flip, &out);
  const quizzes::Bank bank = quizzes::ParseBank(text);
  quizzes::BankText(bank);
  quizzes::TestPlan plan = quizzes::PlanTest(text);
  // A fixed seed makes the shuffle repeat, so an input that fails once fails again.
  quizzes::SeedQuizRandom(1);
  quizzes::Shuffle(plan.records);
  // The input's length picks the flag: 7 bytes give true, 8 give false.
  for (const quizzes::TestBankRecord& q : quizzes::TakeQuestions(plan.records, plan.qTotal, size % 2 == 1))
    quizzes::ScoreQuestion(q, text.left(3));
  const quizzes::QuizPlan quiz = quizzes::PlanQuiz(text, size % 3 == 0);
  const quizzes::QuizTexts none;
  // Questions are counted from 1 up to and including qTotal, so index 0 is never scored here.
  for (int n = 1; n <= quiz.qTotal(); ++n) {
    quizzes::QuizFeedback(quiz.questions[n], text.left(2), none);
    quizzes::ScoreQuizQuestion(quiz.questions[n], text.left(2), none);
  }
  return 0;
}
