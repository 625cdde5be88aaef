#pragma once
// A reader window without its open event, the real cipher, a scripted host and a
// current tracking file "t.tk4" named by the pointer file. Records carry the one date and
// time form whatever the locale, so none is set here.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "BookFixture.h"
#include "app/App.h"
#include "platform/ScriptedHost.h"
#include "questions/InPageQuestions.h"
#include "quizzes/LocalHtmlPages.h"
#include "tracking/TrackingStore.h"
#include "window/Controls.h"
#include "window/Pages.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class QuestionsTest : public ::testing::Test {
 protected:
  static constexpr const char* kHeader = "|Ann|Lee|S100|B2|";

  static void SetUpTestSuite() { ASSERT_TRUE(BookFixture::BindCipher()); }

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    AppObject().settings = Settings();
    Settings& s = settings();
    s.ProgramFolder = platform::FolderItem(dir.path());
    s.BookFileName = QStringLiteral("Book");
    s.PageLoc = QStringLiteral("Local");
    s.TitleID = QStringLiteral("BIO");
    s.TrackingEnabled = true;
    s.StudentHeader = QString::fromUtf8(kHeader);
    QDir(dir.path()).mkpath(QStringLiteral("Book"));
    tracking::SetWriteCheck(nullptr);
    tracking::PointerFile().Delete();
    pages = std::make_unique<Pages>();
  }

  void TearDown() override {
    pages.reset();
    tracking::SetWriteCheck(nullptr);
    tracking::PointerFile().Delete();
  }


 public:
  // Public, so that the case tables' lambdas can prepare a case.
  Pages& p() { return *pages; }
  InPageQuestions& q() { return pages->questions(); }

  QString Path(const QString& name) const { return dir.filePath(name); }
  // A tracking file holding text, named by the pointer file and current in the settings.
  QString CurrentFile(const QString& text = QString::fromUtf8(kHeader), const QString& name = QStringLiteral("t.tk4")) {
    const QString path = Path(name);
    WriteTrackingFile(text, path);
    EXPECT_TRUE(tracking::WritePointer(path));
    settings().TrackingFilePath = path;
    return path;
  }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The tracking text at path, read as the current file.
  static QString TextAt(const QString& path) {
    EXPECT_TRUE(tracking::WritePointer(path));
    return ReadTrackingFile(QString(), path);
  }

  QStringList Texts() const {
    QStringList t;
    for (const auto& m : host.host.messages) t << m.text;
    return t;
  }
  const platform::ScriptedHost::Message& LastMessage() const { return host.host.messages.last(); }

  static QColor Colour(const EditFieldTag* f) { return f->palette().color(QPalette::Base); }

  QTemporaryDir dir;
  platform::ScopedHost host;
  std::unique_ptr<Pages> pages;
};
