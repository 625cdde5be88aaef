// The sample book the build makes: a program folder the reader can open as it stands.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>

#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"

namespace {

// Checks the finished book on disk under VELMORA_BIN_DIR, so the build must have made it before
// these tests run. One test reads the title list and loads the pictures. The other takes
// sample.vlf through Base64 and the cipher, then looks up the plain text's rows by their first
// field.
const QDir kProgramFolder(QStringLiteral(VELMORA_BIN_DIR));

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SampleBook, TitleListNamesTheBookAndEveryPictureLoads) {
  // One line with its line end splits into two pieces, the second empty. A missing file reads as
  // empty and splits into one, so the count fails.
  const QList<QByteArray> lines = readAll(kProgramFolder.filePath(QStringLiteral("titles.dat"))).split('\n');
  ASSERT_EQ(lines.size(), 2);  // one line and its line end
  EXPECT_EQ(lines[0].split('\t').first(), "sample.vlf");
  EXPECT_TRUE(lines[1].isEmpty());

  const QDir book(kProgramFolder.filePath(QStringLiteral("sample")));
  for (int n = 1; n <= 12; ++n) {
    // The format is named because the extension is not that of a PNG. A picture that fails to load
    // has size 0 x 0, so the size check catches it too.
    const QImage page(book.filePath(QStringLiteral("page%1.pag").arg(n)), "PNG");
    EXPECT_EQ(page.size(), QSize(768, 994)) << "page " << n;
  }
  EXPECT_FALSE(book.exists(QStringLiteral("page13.pag")));
  // The pictures the reader window reads whatever the book.
  for (const char* name : {"cover.png", "buttonbar.png", "btnNext.png", "btnPrev.png", "btnGoToPage.png",
                           "btnGoToPageText.png", "btnGoBack.png"})
    EXPECT_FALSE(QImage(book.filePath(QLatin1String(name)), "PNG").isNull()) << name;
}

TEST(SampleBook, ConfigurationIsOneBase64LineThatDeciphers) {
  const QByteArray file = readAll(kProgramFolder.filePath(QStringLiteral("sample.vlf")));
  ASSERT_FALSE(file.isEmpty());
  EXPECT_FALSE(file.contains('\n') || file.contains('\r'));
  // By default Qt skips characters outside the Base64 alphabet; this option makes a stray one fail
  // the decoding.
  const auto base64 = QByteArray::fromBase64Encoding(file, QByteArray::AbortOnBase64DecodingErrors);
  ASSERT_TRUE(base64);
  const QByteArray& decoded = base64.decoded;

  CipherTable cipher;
  QString error;
  ASSERT_TRUE(CipherTable::Load(kProgramFolder.filePath(QStringLiteral("libcipher.so")), &cipher, &error))
      << error.toStdString();
  const QByteArray password = keys::SingleFileBookPassword(QStringLiteral("sample.vlf"));
  QByteArray plain(decoded.size(), '\0');
  cipher.decrypt(reinterpret_cast<const uint8_t*>(decoded.constData()), decoded.size(), password.constData(),
                 password.size(), 0, reinterpret_cast<uint8_t*>(plain.data()));

  QMap<QString, QStringList> rows;
  // Every line ends with CR LF, the last one too.
  ASSERT_TRUE(plain.endsWith("\r\n"));
  // Without chopping the last CR LF, the split would add an empty row, and its empty key would
  // fail the check at the end.
  for (const QString& line : QString::fromUtf8(plain).chopped(2).split(QStringLiteral("\r\n"))) {
    QStringList fields = line.split(QLatin1Char('|'));
    // insert takes the list by reference, so it stores the fields left after takeFirst: value(0)
    // is the field after the key. A repeated key would keep its last row.
    rows.insert(fields.takeFirst(), fields);
  }
  EXPECT_EQ(rows.value(QStringLiteral("TITLE")).value(0), QStringLiteral("Foundations of Earth Science"));
  EXPECT_EQ(rows.value(QStringLiteral("TITLEID")).value(0), QStringLiteral("EARTHSCI101"));
  EXPECT_EQ(rows.value(QStringLiteral("LASTPAGE")).value(0), QStringLiteral("12"));
  EXPECT_EQ(rows.value(QStringLiteral("FMPAGES")).value(0), QStringLiteral("2"));
  EXPECT_EQ(rows.value(QStringLiteral("CHAP2")).value(1), QStringLiteral("4"));
  // Only configuration lines travel: no comments, tool directives or blank rows.
  for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
    EXPECT_FALSE(it.key().isEmpty());
    EXPECT_FALSE(it.key().startsWith(QLatin1Char('#')) || it.key().startsWith(QLatin1Char('@'))) << it.key().toStdString();
  }
}

}  // namespace
