#pragma once
// What the tracking tests share: a clean set of settings, the real cipher, a private home
// folder (so that the pointer file of one test process never meets another's) and a
// scripted host.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "BookFixture.h"
#include "app/App.h"
#include "platform/ScriptedHost.h"
#include "tracking/TrackingStore.h"

// Runs step once on the modal dialog of type T as soon as it is shown (dialogs are shown
// modally by the code under test, so the test acts on them from the event loop). Gives
// up, closing whatever is modal, after a few seconds so that a test cannot hang.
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
      ADD_FAILURE() << "the expected dialog was not shown";
      if (modal) modal->close();
    }
  });
  poll->start(10);
}

class TrackingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    ASSERT_TRUE(BookFixture::BindCipher());
  }

  void SetUp() override {
    AppObject().settings = Settings();
    settings().ProgramFolder = platform::FolderItem(dir.path());
    settings().TitleID = QStringLiteral("BIO");
    tracking::SetWriteCheck(nullptr);
    tracking::PointerFile().Delete();
    tracking::InstructorFile().Delete();
  }

  void TearDown() override {
    tracking::SetWriteCheck(nullptr);
    tracking::PointerFile().Delete();
    tracking::InstructorFile().Delete();
  }

  QString Path(const QString& name) const { return dir.filePath(name); }
  // A tracking file holding text, named by the pointer file and current in the settings.
  QString CurrentFile(const QString& name, const QString& text) {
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
  static void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  static QString Fixture(const QString& name) {
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/tracking/fixtures/") + name;
  }
  QStringList Texts() const {
    QStringList t;
    for (const auto& m : scoped.host.messages) t << m.text;
    return t;
  }

  platform::ScopedHost scoped;
  QTemporaryDir dir;
};
