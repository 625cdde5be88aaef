#pragma once
// A virtual volume ("Media.dat", "Hotlinks.dat"): one SQLite file holding named files.
// Names are looked up like FolderItem::Child: the exact name first, then without regard
// to letter case; a write to a name that matches a stored one that way replaces that file,
// so no two names differ in case alone. Changes go in transactions, so a volume is never
// left half changed.

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/FolderItem.h"

namespace platform {

class Volume {
 public:
  struct Change {
    enum class Kind { Write, Remove };
    Kind kind = Kind::Write;
    QString name;
    QByteArray bytes;  // for Write

    static Change Write(const QString& name, const QByteArray& bytes) { return {Kind::Write, name, bytes}; }
    static Change Remove(const QString& name) { return {Kind::Remove, name, {}}; }
  };

  Volume() = default;
  ~Volume();
  Volume(const Volume&) = delete;
  Volume& operator=(const Volume&) = delete;

  // Opens the volume file; with create, makes it when missing. Fails for a file that is
  // not a volume (which is then left as it was).
  bool Open(const QString& path, bool create = false);
  // Opens an existing volume for reading only, waiting at most a moment for another
  // program that holds it locked.
  bool OpenForReading(const QString& path);
  void Close();
  bool IsOpen() const { return m_db.isOpen(); }

  QStringList Names() const;  // in name order
  bool Exists(const QString& name) const;
  std::optional<QByteArray> Read(const QString& name) const;
  // Copies a file out to target in pieces, never whole in memory, replacing target only
  // once the copy is complete. False when there is no such file or the copy fails.
  bool CopyOut(const QString& name, const FolderItem& target) const;
  // Writes a file; an existing file matching the name without regard to case is replaced.
  bool Write(const QString& name, const QByteArray& bytes);
  bool Remove(const QString& name);  // false when there is no such file
  bool Rename(const QString& from, const QString& to);  // false when to names another file
  // All the changes or none: one that fails (an empty name, removing a missing file)
  // undoes the ones before it.
  bool Apply(const QList<Change>& changes);

 private:
  // The stored name that name finds, if any.
  std::optional<QString> resolve(const QString& name) const;
  bool apply(const Change& change);
  bool open(const QString& path, bool create, const QString& options);

  QString m_connection;
  QSqlDatabase m_db;
};

}  // namespace platform
