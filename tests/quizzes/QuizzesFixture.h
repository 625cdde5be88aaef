#pragma once
// A reader window without its open event, the real cipher, a scripted host, a private home
// folder and a book folder "Book" to put banks in. A current tracking file can be made.

#include "ReaderFixture.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "quizzes/BankFiles.h"
#include "tracking/TrackingStore.h"

class QuizzesTest : public ReaderFixture {
 protected:
  static constexpr const char* kHeader = "|Ann|Lee|S100|B2|";

  static void SetUpTestSuite() { UsePrivateHome(); }

  void SetUp() override {
    ReaderFixture::SetUp();
    StudentBook(QStringLiteral("GEO"), QString::fromUtf8(kHeader)).TempFolderWritable = true;
    OpenWindow();
  }

 public:
  // A tracking file "t.tk4" holding text, named by the pointer file and current in the settings.
  QString CurrentFile(const QString& text = QString::fromUtf8(kHeader)) {
    return ReaderFixture::CurrentFile(QStringLiteral("t.tk4"), text);
  }
  static QString TextAt(const QString& path) { return ReadTrackingFile(QString(), path); }

  // Writes a bank in the stored form its name asks for.
  void WriteBank(const QString& name, const QString& text) {
    QByteArray stored;
    const quizzes::BankForm form = quizzes::FormOfBankName(name);
    ASSERT_TRUE(quizzes::StoreBank(text, form == quizzes::BankForm::Unknown ? quizzes::BankForm::Enciphered : form,
                                   2, keys::QuizDataPassword(), CipherTable::Current().encrypt, &stored));
    WriteRaw(name, stored);
  }
  void WriteRaw(const QString& name, const QByteArray& bytes) { WriteBookFile(name, bytes); }

  // A bank of records: each "TYPE|question|answer" (the answer goes to its type's field).
  static QString Bank(const QString& title, const QStringList& questions) {
    quizzes::Bank b;
    b.title = title;
    // The first record shares the title's piece and is never asked in a timed test.
    b.records << quizzes::TestBankRecord{QStringLiteral("SA"), QStringLiteral("never"), {}, {}, {}, {}, {}, {}, {}, {}};
    for (const QString& q : questions) {
      const QStringList f = q.split(QLatin1Char('|'));
      quizzes::TestBankRecord r{f[0], f[1], QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                QStringLiteral("d"), {}, {}, {}, QStringLiteral("topic")};
      const QString type = f[0].toUpper();
      if (type == QLatin1String("MC")) r.mcAnswer = f[2];
      if (type == QLatin1String("TF")) r.tfAnswer = f[2];
      if (type == QLatin1String("SA")) r.saAnswers = f[2];
      b.records << r;
    }
    return quizzes::BankText(b);
  }
};
