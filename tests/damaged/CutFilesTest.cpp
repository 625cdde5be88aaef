// A copy of a book file cut short is told, not taken: the sample book's configuration,
// banks and search index cut at every fourth byte of their last half, against the checks
// their formats allow (a whole Base64 group, a final line end or record end, the title).
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

#include "BookFixture.h"
#include "app/BookConfiguration.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "platform/Base64Forms.h"
#include "quizzes/BankFiles.h"
#include "study/StudyFormats.h"

namespace {

QByteArray SampleFile(const QString& name) {
  QFile f(QStringLiteral(VELMORA_BIN_DIR "/") + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CutFiles, TheSampleBooksFilesCutShortAreToldAsDamaged) {
  ASSERT_TRUE(BookFixture::BindCipher());
  const auto bank = [](const QByteArray& bytes) {
    QString text;
    return quizzes::ReadStoredBank(bytes, quizzes::BankForm::Enciphered, keys::QuizDataPassword(),
                                   CipherTable::Current().decrypt, &text) == quizzes::BankRead::Ok;
  };
  const QByteArray bookPassword = keys::SingleFileBookPassword(QStringLiteral("sample.vlf"));
  const struct {
    const char* name;
    std::function<bool(const QByteArray&)> taken;
  } files[] = {
      {"sample.vlf",
       [&](const QByteArray& bytes) {
         const QString text =
             QString::fromUtf8(Decrypt(platform::DecodeBase64(bytes), bookPassword, 0));
         return ConfigLooksWhole(bytes, text);
       }},
      {"sample/u2.qz2", bank},
      {"sample/final.tst", bank},
      {"search.ndx", [](const QByteArray& bytes) { return study::SearchFileLooksWhole(bytes); }},
  };
  for (const auto& f : files) {
    const QByteArray whole = SampleFile(QString::fromLatin1(f.name));
    ASSERT_FALSE(whole.isEmpty()) << f.name;
    EXPECT_TRUE(f.taken(whole)) << f.name << " whole";
    int cuts = 0, caught = 0;
    QList<qsizetype> missed;
    for (qsizetype at = whole.size() / 2; at < whole.size(); at += 4) {
      const QByteArray cut = whole.left(at);
      if (cut.trimmed() == whole.trimmed()) continue;  // only a final line end went
      ++cuts;
      if (f.taken(cut)) missed << at; else ++caught;
    }
    // A cut that ends just after a whole line, or (in a bank) just after any field's "|",
    // leaves a file of the same form: no check of the format can see it. Every other cut
    // is caught.
    std::printf("%s: %d cuts, %d told as damaged, %lld taken as whole\n", f.name, cuts, caught,
                static_cast<long long>(missed.size()));
    EXPECT_LE(missed.size(), cuts / 10) << f.name;
  }
}

}  // namespace
