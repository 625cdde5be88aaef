/*
 * Answers whether an item may be written or read by asking the file system about it, or about its
 * folder when it is missing. Callers go through folderRights(), which prefers an installed object.
 * Scripted rights check their refusals first and then ask g_fileSystem directly, since going
 * through folderRights() would lead back to them while installed.
 */
#include "FolderRights.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// The item itself when it is there (a dangling link counts as there), else its folder.
QString askedPath(const FolderItem& item) {
  const QFileInfo info(item.Path());
  return info.exists() || info.isSymLink() ? info.absoluteFilePath() : info.absolutePath();
}

class FileSystemRights : public FolderRights {
 public:
  bool CanWrite(const FolderItem& item) override {
    if (item.IsNull()) return false;
    const QFileInfo info(askedPath(item));
    return info.exists() && info.isWritable();
  }
  bool CanRead(const FolderItem& item) override {
    if (item.IsNull()) return false;
    const QFileInfo info(askedPath(item));
    return info.exists() && info.isReadable();
  }
};

FileSystemRights g_fileSystem;
FolderRights* g_installed = nullptr;

// Links are not resolved, so a refusal holds for the path as spelled, after cleaning.
QString key(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

FolderRights& folderRights() { return g_installed ? *g_installed : g_fileSystem; }
void setFolderRights(FolderRights* rights) { g_installed = rights; }
FolderRights* installedFolderRights() { return g_installed; }

void ScriptedFolderRights::DenyWrite(const FolderItem& item) { unwritable_.insert(key(item.Path())); }
void ScriptedFolderRights::DenyRead(const FolderItem& item) { unreadable_.insert(key(item.Path())); }

bool ScriptedFolderRights::CanWrite(const FolderItem& item) {
  // Refusing folder "/d" also refuses a missing "/d/x", but not an existing one.
  if (item.IsNull() || unwritable_.contains(key(askedPath(item)))) return false;
  return g_fileSystem.CanWrite(item);
}

bool ScriptedFolderRights::CanRead(const FolderItem& item) {
  if (item.IsNull() || unreadable_.contains(key(askedPath(item)))) return false;
  return g_fileSystem.CanRead(item);
}

}  // namespace platform
