#pragma once
// A file or folder by path; it need not exist. Child look-ups match the name exactly
// first and then without regard to letter case, because books come from file systems
// that ignore case.

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

class FolderItem {
 public:
  FolderItem() = default;  // the null item: no path, exists never
  explicit FolderItem(const QString& path) : m_path(path) {}

  bool IsNull() const { return m_path.isEmpty(); }
  // The path as given (not cleaned, so "dir/../file" still goes through dir).
  const QString& Path() const { return m_path; }

  // The entry of that name in this folder: the exact name when present, else the first
  // entry (in name order) whose name matches without regard to case, else the item of
  // the exact name, which does not exist. Null for a null item, and for a name that is
  // no bare name (see IsBareName) or an entry that is a link leading out of this folder,
  // so that a name from outside cannot reach any other file.
  FolderItem Child(const QString& name) const;
  // An entry below this folder by a multi-part path of the program's own making
  // ("sub/name.png", "/" between the parts, each matched like Child, links followed).
  // Never for a name that comes from a book, a download, a link or a person: those go
  // through Child, SafeChild or SafeSubPath.
  FolderItem InternalPath(const QString& path) const;
  // One entry name: not empty, ".", "..", nor holding "/", "\\" or NUL, nor a drive name.
  static bool IsBareName(const QString& name);
  FolderItem Parent() const;  // null at the root
  QList<FolderItem> Items() const;  // the entries of this folder, in name order

  bool Exists() const;
  bool IsFolder() const;
  QString Name() const;
  QString AbsolutePath() const;
  qint64 Length() const;  // 0 for a folder or a missing file
  // Whether it can be written: an existing item itself, a missing one through its folder.
  bool IsWriteable() const;

  // Removes a file, a link, or an empty folder.
  bool Delete() const;
  bool CreateAsFolder() const;

  // Whether it is a regular file (links followed): only those are ever read, since opening
  // a FIFO or a device in a file's place would wait for ever.
  bool IsRegularFile() const;
  // The whole content; empty when unreadable (ok, when given, tells the two apart). Anything
  // but a regular file is unreadable, at once.
  QByteArray ReadAll(bool* ok = nullptr) const;
  // The same for a file that may hold no more than ceiling bytes: a longer one is not read
  // (ok false, and tooLarge, when given, true).
  QByteArray ReadAll(qint64 ceiling, bool* ok, bool* tooLarge = nullptr) const;
  // Replaces the content as a whole: the old content stays until the new one is complete.
  bool WriteAllAtomic(const QByteArray& bytes) const;
  // Copies this file to dest (or, when dest is a folder, into it under this name),
  // replacing dest. Refuses to copy a file onto itself, by whatever path.
  bool CopyFileTo(const FolderItem& dest) const;

  bool operator==(const FolderItem& other) const { return AbsolutePath() == other.AbsolutePath(); }

  // The folder the program runs from.
  static FolderItem ApplicationFolder();

 private:
  FolderItem lookUp(const QString& name) const;
  QString m_path;
};

}  // namespace platform
