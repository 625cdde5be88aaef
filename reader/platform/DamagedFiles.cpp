#include "DamagedFiles.h"

#include <QFile>
#include <QSet>

#include <sys/stat.h>

#include "platform/Host.h"

namespace platform {

QString DamagedFileText(const FolderItem& file) {
  return QStringLiteral("The file ") + file.AbsolutePath() +
         QStringLiteral(" is damaged or could not be read, so it was not used.");
}

void TellDamagedFile(const FolderItem& file) {
  static QSet<QString> told;
  // The file's identity and times belong to the key: a file replaced or changed since is
  // told again.
  QString key = file.AbsolutePath();
  struct stat st;
  // A file that is gone by now cannot be told apart from another: it is told each time.
  if (::stat(QFile::encodeName(file.Path()).constData(), &st) != 0) {
    host().MsgBox(DamagedFileText(file));
    return;
  }
  key += QStringLiteral("#%1:%2:%3:%4.%5")
               .arg(st.st_dev)
               .arg(st.st_ino)
               .arg(qint64(st.st_size))
               .arg(qint64(st.st_mtim.tv_sec))
               .arg(qint64(st.st_mtim.tv_nsec));
  if (told.contains(key)) return;
  told.insert(key);
  host().MsgBox(DamagedFileText(file));
}

bool TellRefusedEntry(const FolderItem& folder, const QString& name) {
  if (folder.IsNull() || !FolderItem::IsBareName(name) || !folder.Child(name).IsNull()) return false;
  const FolderItem entry(folder.Path() + QLatin1Char('/') + name);
  struct stat st;
  if (::lstat(QFile::encodeName(entry.Path()).constData(), &st) != 0) return false;
  TellDamagedFile(entry);
  return true;
}

}  // namespace platform
