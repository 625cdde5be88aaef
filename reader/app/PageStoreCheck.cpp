/*
 * Ties a page store to its check file by computing the store's digest afresh and comparing it with
 * the one deciphered from the file. Writing enciphers and then encodes; matching decodes and then
 * deciphers. Both sides must keep the same key, the same last argument 0 and the upper-case hex
 * form, or check files already written stop matching.
 */
#include "PageStoreCheck.h"

#include <QCryptographicHash>
#include <QFile>

#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "platform/Base64Forms.h"
#include "platform/FileCeilings.h"

QString PageCheckFileName(const QString& bookFileName) { return bookFileName + QStringLiteral(".zrh"); }

QString PageStoreDigest(const platform::FolderItem& store) {
  if (store.IsNull()) return QString();
  QFile f(store.Path());
  if (!f.open(QIODevice::ReadOnly)) return QString();
  // Streamed: a page store can be larger than is sensible to hold in memory.
  QCryptographicHash md5(QCryptographicHash::Md5);
  if (!md5.addData(&f)) return QString();
  return QString::fromLatin1(md5.result().toHex().toUpper());
}

bool PageCheckFileMatches(const platform::FolderItem& store, const platform::FolderItem& checkFile) {
  if (checkFile.IsNull() || !checkFile.Exists() || checkFile.IsFolder()) return false;
  bool ok = false;
  // Trimming drops the line end before decoding and turns a file of blanks into an empty one,
  // refused below.
  const QByteArray encoded = checkFile.ReadAll(platform::ceilings::Configuration, &ok).trimmed();
  if (!ok || encoded.isEmpty()) return false;
  const QString digest = PageStoreDigest(store);
  // Without this test an unreadable store would match a check file that deciphers to nothing.
  if (digest.isEmpty()) return false;
  const QByteArray stored = Decrypt(platform::DecodeBase64(encoded), keys::PageCheckPassword(), 0);
  return stored == digest.toLatin1();
}

bool WritePageCheckFile(const platform::FolderItem& store, const platform::FolderItem& checkFile) {
  const QString digest = PageStoreDigest(store);
  if (digest.isEmpty() || checkFile.IsNull()) return false;
  return checkFile.WriteAllAtomic(platform::EncodeBase64Line(Encrypt(digest.toLatin1(), keys::PageCheckPassword(), 0)));
}
