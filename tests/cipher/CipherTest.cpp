/*
 * Checks the text cipher at two levels: the vc_encrypt and vc_decrypt functions called directly
 * through enc and dec, and the table loaded from libcipher.so that stands behind Encrypt and
 * Decrypt. Round trips run over a table of data and a table of passwords. A fixed vector and a
 * bytewise reference also pin the output, since a round trip would still pass if both directions
 * changed together. The loading test makes its table current before it calls Encrypt and Decrypt.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QRandomGenerator>

#include "TextCipher.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "platform/ScriptedHost.h"

namespace {

QByteArray enc(const QByteArray& d, const QByteArray& p, int off) {
  QByteArray out(d.size(), '\0');
  vc_encrypt(reinterpret_cast<const uint8_t*>(d.constData()), d.size(), p.constData(), p.size(), off,
             reinterpret_cast<uint8_t*>(out.data()));
  return out;
}
QByteArray dec(const QByteArray& d, const QByteArray& p, int off) {
  QByteArray out(d.size(), '\0');
  vc_decrypt(reinterpret_cast<const uint8_t*>(d.constData()), d.size(), p.constData(), p.size(), off,
             reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

// The data run from empty and one byte through every byte value to 8192 random bytes. The
// generator has a fixed seed, so a failure repeats.
QList<QByteArray> dataTable() {
  QByteArray all;
  for (int i = 0; i < 256; ++i) all.append(char(i));
  QByteArray random(8192, '\0');
  QRandomGenerator gen(42);
  for (auto& c : random) c = char(gen.bounded(256));
  return {QByteArray(), QByteArray("a"), all, QString::fromUtf8("Grüße|ü\r\nZeile 2|x\n").toUtf8(), random};
}

QList<QByteArray> passwordTable() {
  return {QByteArray("x"),
          keys::TrackingDataPassword(),
          keys::QuizDataPassword(),
          keys::SearchIndexPassword(),
          keys::SingleFileBookPassword(QStringLiteral("sample.vlf")),
          QString::fromUtf8("Überlänge-Schlüssel-ÄÖÜ-ß-éèê-ñ-ç-0123456789").toUtf8()};
}

}  // namespace

TEST(TextCipher, RoundTripKeepsLengthForEveryDataPasswordAndOffset) {
  for (const QByteArray& d : dataTable())
    for (const QByteArray& p : passwordTable())
      for (int off : {0, 1}) {
        const QByteArray e = enc(d, p, off);
        ASSERT_EQ(e.size(), d.size());
        ASSERT_EQ(dec(e, p, off), d) << "password " << p.constData() << " offset " << off;
        // Short data may come out equal to the input by chance, and empty data must, so only
        // longer data have to differ.
        if (d.size() > 8) ASSERT_NE(e, d);
      }
}

TEST(TextCipher, EmptyPasswordAndEmptyDataAreIdentity) {
  const QByteArray d("plain text");
  EXPECT_EQ(enc(d, QByteArray(), 0), d);
  EXPECT_EQ(dec(d, QByteArray(), 0), d);
  EXPECT_TRUE(enc(QByteArray(), "pw", 0).isEmpty());
}

TEST(TextCipher, PasswordCharactersNeitherCancelNorCommute) {
  const QByteArray d("TITLE|Foundations of Earth Science\r\nLASTPAGE|12\r\n");
  // A plain XOR with each password byte in turn would cancel for "aa" and give the same bytes for
  // "ab" and "ba".
  EXPECT_NE(enc(d, "aa", 0), d);
  EXPECT_NE(enc(d, "ab", 0), enc(d, "ba", 0));
  EXPECT_NE(dec(enc(d, "right", 0), "wrong", 0), d);
  EXPECT_NE(enc(d, "key", 0), enc(d, "key", 1));
}

// The enciphered files in books and tracking folders depend on these bytes never changing.
TEST(TextCipher, GoldenVector) {
  const QByteArray e = enc("Student|Ada|Lovelace|", "ScrambleLedgerNotes", 0);
  EXPECT_EQ(e.toHex(), QByteArray("8dca481dbff80f60c32b9b63df73ba6a71feeb43e1"));
}

// The module works sixteen bytes at a time; this is the byte-at-a-time form of the format.
TEST(TextCipher, MatchesTheBytewiseForm) {
  // 1003 is 62 blocks of sixteen and 11 bytes over, so the tail after the last full block is
  // compared too.
  QByteArray d(1003, '\0');
  QRandomGenerator gen(7);
  for (auto& c : d) c = char(gen.bounded(256));
  for (int off : {0, 1, -3}) {
    const QByteArray pw = keys::TrackingDataPassword();
    QByteArray ref = d;
    // Each password byte makes one pass over the whole data. For b = 97, k = 0 and offset 0, prev
    // starts at 679 mod 256 = 167 and mask at 97; a first byte of 84 becomes (84 ^ 97) + 97 + 167
    // = 317, stored as 61. The next byte then uses prev 61 and mask 194.
    for (int k = 0; k < pw.size(); ++k) {
      const uint8_t b = uint8_t(pw[k]);
      uint8_t prev = uint8_t(b * 7u + uint32_t(k) * 13u + uint32_t(off));
      uint8_t mask = uint8_t(b * (1u + uint32_t(off)));
      for (auto& c : ref) {
        c = char(uint8_t((uint8_t(c) ^ mask) + b + prev));
        prev = uint8_t(c);
        mask = uint8_t(mask + b);
      }
    }
    EXPECT_EQ(enc(d, pw, off), ref) << off;
  }
}

TEST(CipherTable, LoadsTheModuleAndRoundTrips) {
  CipherTable t;
  QString error;
  ASSERT_TRUE(CipherTable::Load(QStringLiteral(VELMORA_BIN_DIR "/libcipher.so"), &t, &error))
      << error.toStdString();
  CipherTable::SetCurrent(t);
  const QByteArray d = QString::fromUtf8("Grüße|1|2|3|").toUtf8();
  const QByteArray e = Encrypt(d, keys::TrackingDataPassword());
  EXPECT_EQ(e, enc(d, keys::TrackingDataPassword(), 0));
  EXPECT_EQ(Decrypt(e, keys::TrackingDataPassword()), d);
}

TEST(CipherTable, MissingModuleStopsWithAMessage) {
  // The scoped host records messages and quit requests, so the test can go on after the quit and
  // count it.
  platform::ScopedHost scoped;
  EXPECT_FALSE(LoadCipherModule(QStringLiteral("/nonexistent/libcipher.so")));
  ASSERT_EQ(scoped.host.messages.size(), 1);
  EXPECT_EQ(scoped.host.messages[0].icon, platform::Icon::Stop);
  EXPECT_TRUE(scoped.host.messages[0].text.contains(QStringLiteral("cipher")));
  EXPECT_EQ(scoped.host.quitCount, 1);
}
