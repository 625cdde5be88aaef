#include "FolderItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "platform/AtomicWrite.h"
#include "platform/PathGuard.h"

#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

namespace {

QString joined(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Present as an entry, even when it is a link whose target is missing.
bool present(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

// The first entry of the folder, in name order, whose name matches without regard to
// letter case; empty when none does. A book folder holds hundreds of pages and is asked
// for missing names on every page, so its listing is kept while the folder itself is
// unchanged (adding, removing or renaming an entry changes it).
QString entryIgnoringCase(const QString& folder, const QString& name) {
  struct Listing {
    quint64 device = 0, inode = 0;
    qint64 modifiedNs = 0, changedNs = 0;
    QHash<QString, QString> byFoldedName;
  };
  static std::mutex mutex;
  static QHash<QString, Listing> listings;
  struct stat st;
  if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return QString();
  const qint64 modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  const qint64 changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = listings.find(folder);
  if (it == listings.end() || it->device != quint64(st.st_dev) || it->inode != quint64(st.st_ino) ||
      it->modifiedNs != modified || it->changedNs != changed) {
    if (listings.size() >= 64) listings.clear();
    Listing listing{quint64(st.st_dev), quint64(st.st_ino), modified, changed, {}};
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
      const QString folded = entry.toCaseFolded();
      if (!listing.byFoldedName.contains(folded)) listing.byFoldedName.insert(folded, entry);
    }
    it = listings.insert(folder, std::move(listing));
  }
  return it->byFoldedName.value(name.toCaseFolded());
}

}  // namespace

// The entry of that name, exact first and then without regard to case; no checks.
FolderItem FolderItem::lookUp(const QString& name) const {
  if (IsNull() || name.isEmpty()) return FolderItem();
  const QString exact = joined(m_path, name);
  if (present(exact)) return FolderItem(exact);
  const QString entry = entryIgnoringCase(m_path, name);
  if (!entry.isEmpty()) return FolderItem(joined(m_path, entry));
  return FolderItem(exact);
}

bool FolderItem::IsBareName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0) return false;
  // A drive name ("C:x") is absolute elsewhere and names nothing of this folder.
  return !(name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter() && name[0].unicode() < 128);
}

FolderItem FolderItem::Child(const QString& name) const {
  if (!IsBareName(name)) return FolderItem();
  const FolderItem item = lookUp(name);
  // A bare name can only lead out of the folder as a link.
  if (!item.IsNull() && QFileInfo(item.m_path).isSymLink() && !IsInside(*this, item.m_path)) return FolderItem();
  return item;
}

FolderItem FolderItem::InternalPath(const QString& path) const {
  FolderItem item = *this;
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) item = item.lookUp(part);
  return item;
}

FolderItem FolderItem::Parent() const {
  if (IsNull()) return FolderItem();
  const QFileInfo info(m_path);
  if (info.absoluteFilePath() == QDir::rootPath()) return FolderItem();
  return FolderItem(info.absolutePath());
}

QList<FolderItem> FolderItem::Items() const {
  QList<FolderItem> items;
  if (!IsFolder()) return items;
  const QStringList entries =
      QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries) items.append(FolderItem(joined(m_path, entry)));
  return items;
}

bool FolderItem::Exists() const { return !IsNull() && QFileInfo::exists(m_path); }

bool FolderItem::IsFolder() const { return !IsNull() && QFileInfo(m_path).isDir(); }

QString FolderItem::Name() const { return IsNull() ? QString() : QFileInfo(AbsolutePath()).fileName(); }

QString FolderItem::AbsolutePath() const { return IsNull() ? QString() : QFileInfo(m_path).absoluteFilePath(); }

qint64 FolderItem::Length() const {
  const QFileInfo info(m_path);
  return !IsNull() && info.isFile() ? info.size() : 0;
}

bool FolderItem::IsWriteable() const {
  if (IsNull()) return false;
  const QFileInfo info(m_path);
  if (info.exists()) return info.isWritable();
  const QFileInfo folder(info.absolutePath());
  return folder.isDir() && folder.isWritable();
}

bool FolderItem::Delete() const {
  if (IsNull()) return false;
  const QFileInfo info(m_path);
  if (info.isSymLink() || info.isFile()) return QFile::remove(m_path);
  if (info.isDir()) return QDir().rmdir(m_path);
  return false;
}

bool FolderItem::CreateAsFolder() const {
  if (IsNull()) return false;
  return IsFolder() || QDir().mkdir(m_path);
}

namespace {

// A file of the kernel's own folders (/proc, /sys) says it is regular but has no length
// and may be endless or binary: no book or person's file is one.
bool kernelFile(const struct statfs& fs) {
  constexpr long kProc = 0x9fa0, kSys = 0x62656572, kDebug = 0x64626720, kSecurity = 0x73636673;
  const long type = long(fs.f_type);
  return type == kProc || type == kSys || type == kDebug || type == kSecurity;
}

}  // namespace

bool FolderItem::IsRegularFile() const {
  struct stat st;
  struct statfs fs;
  const QByteArray path = QFile::encodeName(m_path);
  return !IsNull() && ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
         !(::statfs(path.constData(), &fs) == 0 && kernelFile(fs));
}

QByteArray FolderItem::ReadAll(bool* ok) const { return ReadAll(-1, ok); }

QByteArray FolderItem::ReadAll(qint64 ceiling, bool* ok, bool* tooLarge) const {
  if (ok) *ok = false;
  if (tooLarge) *tooLarge = false;
  if (IsNull()) return {};
  // Opened without waiting and tested as opened, so that nothing can be put in the
  // file's place between the test and the read.
  const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st;
  struct statfs fs;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (::fstatfs(fd, &fs) == 0 && kernelFile(fs))) {
    ::close(fd);
    return {};
  }
  if (ceiling >= 0 && qint64(st.st_size) > ceiling) {
    ::close(fd);
    if (tooLarge) *tooLarge = true;
    return {};
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return {};
  }
  // A file still growing is read no further than its ceiling allows.
  QByteArray bytes;
  if (ceiling < 0) {
    bytes = file.readAll();
  } else {
    bytes.reserve(qsizetype(st.st_size));
    while (!file.atEnd()) {
      const QByteArray chunk = file.read(qMin<qint64>(1 << 20, ceiling + 1 - bytes.size()));
      if (chunk.isEmpty()) break;
      bytes += chunk;
      if (bytes.size() > ceiling) {
        if (tooLarge) *tooLarge = true;
        return {};
      }
    }
  }
  if (ok) *ok = file.error() == QFileDevice::NoError;
  return bytes;
}

bool FolderItem::WriteAllAtomic(const QByteArray& bytes) const {
  if (IsNull() || IsFolder()) return false;
  return WriteFileAtomic(m_path, bytes);
}

bool FolderItem::CopyFileTo(const FolderItem& dest) const {
  if (IsNull() || dest.IsNull() || !IsRegularFile()) return false;
  const FolderItem target = dest.IsFolder() ? dest.Child(Name()) : dest;
  if (target.IsNull()) return false;
  const QString source = QFileInfo(m_path).canonicalFilePath();
  const QString existing = QFileInfo(target.m_path).canonicalFilePath();  // empty when missing
  if (!existing.isEmpty() && existing == source) return false;

  QFile in(m_path);
  if (!in.open(QIODevice::ReadOnly) || !IsRegularFile()) return false;
  // Written aside and put in place at the end, so even a copy onto another name of the
  // same file (a hard link) cannot truncate what it reads.
  AtomicWriter out(target.m_path);
  if (!out.Open()) return false;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(1 << 20);
    if (chunk.isEmpty() || !out.Write(chunk)) return false;
  }
  if (in.error() != QFileDevice::NoError) return false;
  return out.Commit();
}

FolderItem FolderItem::ApplicationFolder() { return FolderItem(QCoreApplication::applicationDirPath()); }

}  // namespace platform
