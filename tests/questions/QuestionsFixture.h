#pragma once
// A reader window without its open event over a book folder of its own, tracking on, and
// a current tracking file "t.tk4" named by the pointer file. Records carry the one date
// and time form whatever the locale, so none is set here.

#include "ReaderFixture.h"
#include "questions/InPageQuestions.h"
#include "quizzes/LocalHtmlPages.h"
#include "tracking/TrackingStore.h"
#include "window/Controls.h"

class QuestionsTest : public ReaderFixture {
 protected:
  static constexpr const char* kHeader = "|Ann|Lee|S100|B2|";

  void SetUp() override {
    ReaderFixture::SetUp();
    StudentBook(QStringLiteral("BIO"), QString::fromUtf8(kHeader)).TrackingEnabled = true;
    OpenWindow();
  }

 public:
  // Public, so that the case tables' lambdas can prepare a case.
  InPageQuestions& q() { return pages->questions(); }

  QString CurrentFile(const QString& text = QString::fromUtf8(kHeader), const QString& name = QStringLiteral("t.tk4")) {
    return ReaderFixture::CurrentFile(name, text);
  }
  // The tracking text at path, read as the current file.
  static QString TextAt(const QString& path) {
    EXPECT_TRUE(tracking::WritePointer(path));
    return ReadTrackingFile(QString(), path);
  }

  const platform::ScriptedHost::Message& LastMessage() const { return host.host.messages.last(); }

  static QColor Colour(const EditFieldTag* f) { return f->palette().color(QPalette::Base); }
};
