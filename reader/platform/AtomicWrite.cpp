#include "AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FolderItem.h"
#include "platform/Host.h"

namespace platform {

namespace {

std::atomic<int> g_failAt{0};
std::atomic<int> g_steps{0};

// One counted system call: runs it, unless the fault seam fails this one.
template <typename Call>
auto step(Call call) -> decltype(call()) {
  const int n = ++g_steps;
  const int failAt = g_failAt.load();
  if (failAt != 0 && n == failAt) {
    errno = EIO;
    return -1;
  }
  return call();
}

const char kInfix[] = ".vrsave-";
// A leftover younger than this may be the save of a second reader running now.
constexpr qint64 kLeftoverAgeSecs = 60 * 60;

QByteArray local(const QString& path) { return QFile::encodeName(path); }

// A link is saved through: its target is what gets replaced, and the link stays a link
// even when its target is not there yet.
QString targetOf(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink()) {
    const QString resolved = info.canonicalFilePath();
    if (!resolved.isEmpty()) return resolved;
    const QString pointed = info.symLinkTarget();
    if (!pointed.isEmpty()) return QFileInfo(pointed).absoluteFilePath();
  }
  return info.absoluteFilePath();
}

// When the entry was last written or given a new name (a hard link made to it counts).
QDateTime lastChange(const QString& path) {
  struct stat st;
  if (::lstat(local(path).constData(), &st) != 0) return {};
  const qint64 ms = std::max<qint64>(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000,
                                     qint64(st.st_ctim.tv_sec) * 1000 + st.st_ctim.tv_nsec / 1000000);
  return QDateTime::fromMSecsSinceEpoch(ms);
}

}  // namespace

AtomicWriter::AtomicWriter(const QString& targetPath) : m_target(targetOf(targetPath)) {}

AtomicWriter::~AtomicWriter() { Cancel(); }

bool AtomicWriter::fail(const char* stepName) {
  m_error = QStringLiteral("%1 failed: %2").arg(QLatin1String(stepName), QString::fromLocal8Bit(std::strerror(errno)));
  m_failed = true;
  Cancel();
  return false;
}

bool AtomicWriter::Open() {
  if (m_fd >= 0 || m_failed) return false;
  const QFileInfo info(m_target);
  if (info.isDir()) {
    m_error = QStringLiteral("a folder is in the way");
    m_failed = true;
    return false;
  }
  RemoveAtomicWriteLeftovers(FolderItem(m_target));
  QByteArray templ = local(info.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + info.fileName() +
                           QLatin1String(kInfix) + QStringLiteral("XXXXXX"));
  // Not inherited by programs started while the save runs.
  const int fd = step([&] { return ::mkostemp(templ.data(), O_CLOEXEC); });
  if (fd < 0) return fail("create");
  m_fd = fd;
  m_temp = QFile::decodeName(templ);
  // The new file gets the old one's permissions, or those a new file would get.
  struct stat st;
  mode_t mode;
  if (::stat(local(m_target).constData(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (step([&] { return ::fchmod(m_fd, mode); }) != 0) return fail("permissions");
  return true;
}

bool AtomicWriter::Write(const QByteArray& bytes) {
  if (m_fd < 0) return false;
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = step([&] { return ::write(m_fd, data, size_t(left)); });
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return fail("write");
    }
    data += n;
    left -= n;
  }
  return true;
}

bool AtomicWriter::Commit() {
  if (m_fd < 0) return false;
  if (step([&] { return ::fdatasync(m_fd); }) != 0) return fail("sync");
  const int fd = m_fd;
  m_fd = -1;
  if (step([&] { return ::close(fd); }) != 0) return fail("close");

  const QString folderPath = QFileInfo(m_target).absolutePath();
  const int dir = step([&] { return ::open(local(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (dir < 0) return fail("open folder");

  // A second name for the old file, so that it can be put back if the folder cannot be
  // synced after the rename. File systems without hard links go on without one.
  QString backup;
  struct stat st;
  if (::lstat(local(m_target).constData(), &st) == 0) {
    backup = m_temp + QLatin1Char('~');
    if (step([&] { return ::link(local(m_target).constData(), local(backup).constData()); }) != 0) {
      const int e = errno;
      backup.clear();
      if (e != EPERM && e != EXDEV && e != ENOTSUP && e != EOPNOTSUPP && e != EMLINK) {
        ::close(dir);
        errno = e;
        return fail("link");
      }
    }
  }

  if (step([&] { return ::rename(local(m_temp).constData(), local(m_target).constData()); }) != 0) {
    const int e = errno;
    ::close(dir);
    if (!backup.isEmpty()) ::unlink(local(backup).constData());
    errno = e;
    return fail("rename");
  }
  m_temp.clear();  // renamed: nothing of this save is left to remove
  if (step([&] { return ::fsync(dir); }) != 0) {
    const int e = errno;
    // The rename may not last: the old content goes back in place, so that a failure
    // reported is a save not made.
    if (!backup.isEmpty()) {
      ::rename(local(backup).constData(), local(m_target).constData());
      ::fsync(dir);
    }
    ::close(dir);
    errno = e;
    m_error = QStringLiteral("folder sync failed: %1").arg(QString::fromLocal8Bit(std::strerror(e)));
    m_failed = true;
    return false;
  }
  ::close(dir);
  if (!backup.isEmpty()) ::unlink(local(backup).constData());
  return true;
}

void AtomicWriter::Cancel() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (!m_temp.isEmpty()) {
    ::unlink(local(m_temp).constData());
    m_temp.clear();
  }
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error) {
  AtomicWriter writer(path);
  const bool ok = writer.Open() && writer.Write(bytes) && writer.Commit();
  if (!ok && error) *error = writer.ErrorString();
  return ok;
}

bool IsAtomicWriteLeftover(const QString& name, const QString& target) {
  const QString prefix = QLatin1Char('.') + target + QLatin1String(kInfix);
  if (target.isEmpty() || !name.startsWith(prefix)) return false;
  static const QRegularExpression rest(QStringLiteral("^[A-Za-z0-9]{6}~?$"));
  return rest.match(name.mid(prefix.size())).hasMatch();
}

QStringList RemoveAtomicWriteLeftovers(const FolderItem& file, const QDateTime& now) {
  QStringList removed;
  const QString name = file.Name();
  const FolderItem folder = file.Parent();
  if (name.isEmpty() || !folder.IsFolder() || !now.isValid()) return removed;
  const QStringList entries = QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& entry : entries) {
    if (!IsAtomicWriteLeftover(entry, name)) continue;
    const QString path = folder.Path() + QLatin1Char('/') + entry;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile()) continue;
    const QDateTime changed = lastChange(path);
    if (!changed.isValid() || changed.secsTo(now) <= kLeftoverAgeSecs) continue;
    if (::unlink(local(path).constData()) == 0) removed << entry;
  }
  return removed;
}

QStringList RemoveAtomicWriteLeftovers(const FolderItem& file) { return RemoveAtomicWriteLeftovers(file, host().Now()); }

void SetAtomicWriteFault(int failAt) {
  g_failAt = failAt;
  g_steps = 0;
}

int AtomicWriteStepCount() { return g_steps.load(); }

}  // namespace platform
