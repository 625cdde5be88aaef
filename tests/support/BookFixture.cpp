/*
 * Fills a temporary program folder with the files of a one-book library. Construction binds the
 * process-wide cipher table first, so that WriteConfig can encipher; the writers can then be
 * called in whatever order a test needs.
 */
#include "BookFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "platform/Base64Forms.h"

namespace {

// Returns void because the ASSERT macros need it; a failure leaves this helper only, and the
// caller carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

BookFixture::BookFixture() { EXPECT_TRUE(BindCipher()); }

bool BookFixture::BindCipher() {
  // A table bound earlier in the process is reused, so the module is loaded once.
  if (CipherTable::Current().IsBound()) return true;
  CipherTable table;
  QString error;
  if (!CipherTable::Load(QStringLiteral(VELMORA_BIN_DIR "/libcipher.so"), &table, &error)) {
    ADD_FAILURE() << "cipher module: " << error.toStdString();
    return false;
  }
  CipherTable::SetCurrent(table);
  return true;
}

void BookFixture::WriteConfig(const QString& text, const QString& fileName) {
  // The password depends on the file name, so a renamed book file no longer deciphers.
  const QByteArray enciphered = Encrypt(text.toUtf8(), keys::SingleFileBookPassword(fileName), 0);
  writeFile(QDir(dir.path()).filePath(fileName), platform::EncodeBase64Line(enciphered));
}

void BookFixture::WriteTitles(const QStringList& bookFileNames) {
  QByteArray bytes;
  for (const QString& name : bookFileNames) bytes += name.toUtf8() + "\n";
  writeFile(QDir(dir.path()).filePath(QStringLiteral("titles.dat")), bytes);
}

platform::FolderItem BookFixture::WriteBookFile(const QString& name, const QByteArray& bytes,
                                                const QString& bookFolder) {
  QDir(dir.path()).mkpath(bookFolder);
  const QString filePath = QDir(dir.path()).filePath(bookFolder + QLatin1Char('/') + name);
  writeFile(filePath, bytes);
  return platform::FolderItem(filePath);
}
