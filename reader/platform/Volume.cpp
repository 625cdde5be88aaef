/*
 * Keeps named files as rows of one SQLite table, reached through a Qt database connection that
 * belongs to the volume. Lookups by name go through resolve, which turns the caller's spelling
 * into the stored one; the queries that follow then match it exactly. Write and Remove are batches
 * of one handed to Apply, which owns the transaction, while Rename is a single UPDATE. Reads
 * return nothing or false on a closed volume.
 */
#include "Volume.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>

#include <sqlite3.h>

#include "platform/AtomicWrite.h"

namespace platform {

namespace {
// Qt registers connections by name, so the number keeps volumes that are open together from
// replacing each other's connection.
std::atomic<int> g_nextConnection{0};
}

Volume::~Volume() { Close(); }

bool Volume::Open(const QString& path, bool create) { return open(path, create, QString()); }

bool Volume::OpenForReading(const QString& path) {
  // SQLite retries for up to 200 ms on a locked file, in place of the driver's longer default.
  return open(path, false, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=200"));
}

bool Volume::open(const QString& path, bool create, const QString& options) {
  // An open volume is closed first, even if the new path then turns out to be unusable.
  Close();
  // Only a regular file: SQLite would wait on a FIFO in its place.
  if (path.isEmpty() || (!create && !FolderItem(path).IsRegularFile())) return false;
  m_connection = QStringLiteral("velmora-volume-%1").arg(g_nextConnection++);
  m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
  m_db.setDatabaseName(path);
  if (!options.isEmpty()) m_db.setConnectOptions(options);
  bool ok = m_db.open();
  if (ok) {
    QSqlQuery q(m_db);
    // SQLite puts off reading the file when it opens it, so a file that is no database is first
    // noticed by this query. Without create, the files table must already exist.
    ok = create ? q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS files (name TEXT PRIMARY KEY NOT NULL, "
                                        "data BLOB NOT NULL)"))
                : q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'files'")) &&
                      q.next();
  }
  if (!ok) Close();
  return ok;
}

void Volume::Close() {
  if (m_connection.isEmpty()) return;
  m_db.close();
  // The member's hold on the connection has to go before removeDatabase, which expects the
  // connection to be out of use.
  m_db = QSqlDatabase();
  QSqlDatabase::removeDatabase(m_connection);
  m_connection.clear();
}

QStringList Volume::Names() const {
  QStringList names;
  if (!IsOpen()) return names;
  QSqlQuery q(m_db);
  // A failed query gives an empty list, just as an empty volume does.
  if (!q.exec(QStringLiteral("SELECT name FROM files ORDER BY name"))) return names;
  while (q.next()) names.append(q.value(0).toString());
  return names;
}

std::optional<QString> Volume::resolve(const QString& name) const {
  if (!IsOpen() || name.isEmpty()) return std::nullopt;
  QSqlQuery q(m_db);
  q.prepare(QStringLiteral("SELECT name FROM files WHERE name = ?"));
  q.addBindValue(name);
  if (q.exec() && q.next()) return q.value(0).toString();
  // With "Cover.JPG" stored, "cover.jpg" misses the exact query and is found here. Qt's comparison
  // also folds letters beyond ASCII, which SQLite's NOCASE does not.
  for (const QString& stored : Names())
    if (stored.compare(name, Qt::CaseInsensitive) == 0) return stored;
  return std::nullopt;
}

bool Volume::Exists(const QString& name) const { return resolve(name).has_value(); }

std::optional<QByteArray> Volume::Read(const QString& name) const {
  const std::optional<QString> stored = resolve(name);
  if (!stored) return std::nullopt;
  QSqlQuery q(m_db);
  q.prepare(QStringLiteral("SELECT data FROM files WHERE name = ?"));
  q.addBindValue(*stored);
  if (!q.exec() || !q.next()) return std::nullopt;
  return q.value(0).toByteArray();
}

bool Volume::CopyOut(const QString& name, const FolderItem& target) const {
  const std::optional<QString> stored = resolve(name);
  if (!stored || target.IsNull()) return false;
  QSqlQuery q(m_db);
  q.prepare(QStringLiteral("SELECT rowid FROM files WHERE name = ?"));
  q.addBindValue(*stored);
  if (!q.exec() || !q.next()) return false;
  const qint64 rowid = q.value(0).toLongLong();
  // Resets the SELECT so that it is no longer active while the blob is read.
  q.finish();
  const QVariant handle = m_db.driver()->handle();
  // The cast below is valid only if the variant really holds an sqlite3 pointer, hence the check
  // of its type name.
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return false;
  sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
  if (!db) return false;
  sqlite3_blob* blob = nullptr;
  if (sqlite3_blob_open(db, "main", "files", "data", rowid, 0, &blob) != SQLITE_OK) {
    if (blob) sqlite3_blob_close(blob);
    return false;
  }
  const int size = sqlite3_blob_bytes(blob);
  AtomicWriter out(target.Path());
  bool ok = out.Open();
  constexpr int kPiece = 1 << 20;
  QByteArray piece;
  // Copies at most 1 MiB at a time: 2,500,000 bytes go as two pieces of 1,048,576 and one of
  // 402,848. An empty file skips the loop and is still committed.
  for (int offset = 0; ok && offset < size; offset += kPiece) {
    const int n = std::min(kPiece, size - offset);
    piece.resize(n);
    ok = sqlite3_blob_read(blob, piece.data(), n, offset) == SQLITE_OK && out.Write(piece);
  }
  sqlite3_blob_close(blob);
  return ok && out.Commit();
}

// Makes one change without a transaction of its own; Apply supplies it and undoes the batch on
// false.
bool Volume::apply(const Change& change) {
  if (!IsOpen() || change.name.isEmpty()) return false;
  const std::optional<QString> stored = resolve(change.name);
  QSqlQuery q(m_db);
  if (change.kind == Change::Kind::Remove) {
    if (!stored) return false;
    q.prepare(QStringLiteral("DELETE FROM files WHERE name = ?"));
    q.addBindValue(*stored);
    return q.exec() && q.numRowsAffected() == 1;
  }
  q.prepare(QStringLiteral("INSERT OR REPLACE INTO files (name, data) VALUES (?, ?)"));
  // Keeps the stored spelling, so writing "cover.jpg" replaces the row "Cover.JPG" instead of
  // adding a second one.
  q.addBindValue(stored.value_or(change.name));
  // Never NULL, even for no bytes: the column refuses NULL.
  q.addBindValue(change.bytes.isNull() ? QByteArray("") : change.bytes);
  return q.exec();
}

bool Volume::Write(const QString& name, const QByteArray& bytes) { return Apply({Change::Write(name, bytes)}); }

bool Volume::Remove(const QString& name) { return Apply({Change::Remove(name)}); }

bool Volume::Rename(const QString& from, const QString& to) {
  if (!IsOpen() || to.isEmpty()) return false;
  const std::optional<QString> source = resolve(from);
  if (!source) return false;
  const std::optional<QString> target = resolve(to);
  // A target equal to the source is allowed, which lets a rename change letter case alone.
  if (target && *target != *source) return false;  // would overwrite another file
  QSqlQuery q(m_db);
  q.prepare(QStringLiteral("UPDATE files SET name = ? WHERE name = ?"));
  q.addBindValue(to);
  q.addBindValue(*source);
  return q.exec() && q.numRowsAffected() == 1;
}

bool Volume::Apply(const QList<Change>& changes) {
  if (!IsOpen() || !m_db.transaction()) return false;
  // Changes run in list order, and each sees the effect of those before it.
  for (const Change& change : changes) {
    if (!apply(change)) {
      m_db.rollback();
      return false;
    }
  }
  if (!m_db.commit()) {
    // A failed commit can leave the transaction open, which would keep the next one from starting.
    m_db.rollback();
    return false;
  }
  return true;
}

}  // namespace platform
