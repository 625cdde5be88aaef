#pragma once
// What the tracking tests share: fresh settings over a program folder without a book
// folder, a private home folder, the tracking pointer and saved instructor taken back
// before and after each test, and the recorded tracking files of tests/tracking/fixtures.

#include "ReaderFixture.h"
#include "tracking/TrackingStore.h"

class TrackingTest : public ReaderFixture {
 protected:
  static void SetUpTestSuite() { UsePrivateHome(); }

  void SetUp() override {
    ReaderFixture::SetUp();
    settings().TitleID = QStringLiteral("BIO");
  }

  static void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  static QString Fixture(const QString& name) {
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/tracking/fixtures/") + name;
  }
};
