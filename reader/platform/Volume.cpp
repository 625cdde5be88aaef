#include "Volume.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace platform {

namespace {
std::atomic<int> g_nextConnection{0};
}

Volume::~Volume() { Close(); }

bool Volume::Open(const QString& path, bool create) {
  Close();
  if (path.isEmpty() || (!create && !QFileInfo(path).isFile())) return false;
  m_connection = QStringLiteral("velmora-volume-%1").arg(g_nextConnection++);
  m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
  m_db.setDatabaseName(path);
  bool ok = m_db.open();
  if (ok) {
    QSqlQuery q(m_db);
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
  m_db = QSqlDatabase();
  QSqlDatabase::removeDatabase(m_connection);
  m_connection.clear();
}

QStringList Volume::Names() const {
  QStringList names;
  if (!IsOpen()) return names;
  QSqlQuery q(m_db);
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
  if (target && *target != *source) return false;  // would overwrite another file
  QSqlQuery q(m_db);
  q.prepare(QStringLiteral("UPDATE files SET name = ? WHERE name = ?"));
  q.addBindValue(to);
  q.addBindValue(*source);
  return q.exec() && q.numRowsAffected() == 1;
}

bool Volume::Apply(const QList<Change>& changes) {
  if (!IsOpen() || !m_db.transaction()) return false;
  for (const Change& change : changes) {
    if (!apply(change)) {
      m_db.rollback();
      return false;
    }
  }
  if (!m_db.commit()) {
    m_db.rollback();
    return false;
  }
  return true;
}

}  // namespace platform
