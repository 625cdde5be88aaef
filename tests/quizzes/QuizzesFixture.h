#pragma once
// A reader window without its open event, the real cipher, a scripted host, a private home
// folder and a book folder "Book" to put banks in. A current tracking file can be made.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "BookFixture.h"
#include "app/App.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "platform/ScriptedHost.h"
#include "quizzes/BankFiles.h"
#include "tracking/TrackingStore.h"
#include "window/Pages.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Runs step once on the modal window of type T as soon as it is shown; gives up after a
// few seconds, closing whatever is modal, so that a test cannot hang.
template <class T>
void WhenModal(std::function<void(T&)> step) {
  auto* poll = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, step] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* d = dynamic_cast<T*>(modal)) {
      poll->stop();
      poll->deleteLater();
      step(*d);
    } else if (++*tries > 300) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "the expected window was not shown";
      if (modal) modal->close();
    }
  });
  poll->start(10);
}

class QuizzesTest : public ::testing::Test {
 protected:
  static constexpr const char* kHeader = "|Ann|Lee|S100|B2|";

  static void SetUpTestSuite() {
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    ASSERT_TRUE(BookFixture::BindCipher());
  }

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    AppObject().settings = Settings();
    Settings& s = settings();
    s.ProgramFolder = platform::FolderItem(dir.path());
    s.BookFileName = QStringLiteral("Book");
    s.PageLoc = QStringLiteral("Local");
    s.TitleID = QStringLiteral("GEO");
    s.TempFolderWritable = true;
    s.StudentHeader = QString::fromUtf8(kHeader);
    QDir(dir.path()).mkpath(QStringLiteral("Book"));
    tracking::SetWriteCheck(nullptr);
    tracking::PointerFile().Delete();
    pages = std::make_unique<Pages>();
  }

  void TearDown() override {
    pages.reset();
    tracking::PointerFile().Delete();
  }

 public:
  Pages& p() { return *pages; }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString BookPath(const QString& name) const { return dir.filePath(QStringLiteral("Book/") + name); }

  // A tracking file holding text, named by the pointer file and current in the settings.
  QString CurrentFile(const QString& text = QString::fromUtf8(kHeader)) {
    const QString path = Path(QStringLiteral("t.tk4"));
    WriteTrackingFile(text, path);
    EXPECT_TRUE(tracking::WritePointer(path));
    settings().TrackingFilePath = path;
    return path;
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
  void WriteRaw(const QString& name, const QByteArray& bytes) {
    QFile f(BookPath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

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

  QStringList Texts() const {
    QStringList t;
    for (const auto& m : host.host.messages) t << m.text;
    return t;
  }

  QTemporaryDir dir;
  platform::ScopedHost host;
  std::unique_ptr<Pages> pages;
};
