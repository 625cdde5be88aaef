/*
 * Binds the cipher library's C functions by name and routes Encrypt and Decrypt through the table
 * kept in g_table. LoadCipherModule has to succeed first: it fills a local table through Load and
 * hands it to SetCurrent only on success, so a failed load leaves g_table as it was. The table is
 * a plain global without a lock, so it must be set before other threads use the cipher.
 */
#include "CipherTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "platform/Host.h"

namespace {
CipherTable g_table;
// The modules loaded, kept for the life of the program: never destroyed, so that they
// stay reachable (and loaded) until the very end, past the destructors of statics.
QList<QLibrary*>& modules() {
  static auto* loaded = new QList<QLibrary*>;
  return *loaded;
}
}

bool CipherTable::Load(const QString& path, CipherTable* table, QString* error) {
  QString file = path;
  if (file.isEmpty()) file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("cipher"));
  // The library stays loaded for the life of the program.
  auto* lib = new QLibrary(file);
  if (!lib->load()) {
    if (error) *error = lib->errorString();
    delete lib;
    return false;
  }
  // The entry points are gathered in a local table, so the caller's table stays untouched unless
  // every check below passes.
  CipherTable t;
  t.abiVersion = reinterpret_cast<AbiFn>(lib->resolve("vc_abi_version"));
  t.encrypt = reinterpret_cast<CryptFn>(lib->resolve("vc_encrypt"));
  t.decrypt = reinterpret_cast<CryptFn>(lib->resolve("vc_decrypt"));
  QStringList missing;
  if (!t.abiVersion) missing << QStringLiteral("vc_abi_version");
  if (!t.encrypt) missing << QStringLiteral("vc_encrypt");
  if (!t.decrypt) missing << QStringLiteral("vc_decrypt");
  // The version is asked for only when all three names were found, since calling a null abiVersion
  // would crash. A library that answers 2 is refused with "missing entry points: version 1".
  if (missing.isEmpty() && t.abiVersion() != 1) missing << QStringLiteral("version 1");
  if (!missing.isEmpty()) {
    if (error) *error = QStringLiteral("missing entry points: ") + missing.join(QStringLiteral(", "));
    // Unloading can leave the addresses in t dangling, so this path must not copy t to the caller.
    lib->unload();
    delete lib;
    return false;
  }
  modules().append(lib);
  *table = t;
  return true;
}

CipherTable& CipherTable::Current() { return g_table; }
void CipherTable::SetCurrent(const CipherTable& table) { g_table = table; }

namespace {
QByteArray run(CipherTable::CryptFn fn, const QByteArray& data, const QByteArray& password, int offset) {
  QByteArray out(data.size(), '\0');
  // Empty input returns before the call, so the module is never given a length of zero.
  if (data.isEmpty()) return out;
  if (!fn) return data;  // unreachable once start-up has bound the table
  fn(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()),
     password.constData(), static_cast<size_t>(password.size()), offset,
     reinterpret_cast<uint8_t*>(out.data()));
  return out;
}
}  // namespace

QByteArray Encrypt(const QByteArray& data, const QByteArray& password, int offset) {
  return run(g_table.encrypt, data, password, offset);
}

QByteArray Decrypt(const QByteArray& data, const QByteArray& password, int offset) {
  return run(g_table.decrypt, data, password, offset);
}

bool LoadCipherModule(const QString& path) {
  CipherTable table;
  QString error;
  if (!CipherTable::Load(path, &table, &error)) {
    platform::host().MsgBox(
        QStringLiteral("The text cipher library could not be loaded (%1). The program cannot continue.").arg(error),
        platform::Icon::Stop, platform::Buttons::Ok, QStringLiteral("VelmoraReader"));
    platform::host().Quit();
    return false;
  }
  CipherTable::SetCurrent(table);
  return true;
}
