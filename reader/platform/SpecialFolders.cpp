/*
 * Finds the folders through Qt's standard locations and wraps each path in a FolderItem; the
 * temporary one is held by a single shared QTemporaryDir.
 */
#include "SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace platform {

namespace {
std::unique_ptr<QTemporaryDir> g_temp;

FolderItem made(const QString& path) {
  QDir().mkpath(path);
  return FolderItem(path);
}
}  // namespace

FolderItem PreferencesFolder() {
  return made(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

FolderItem DocumentsFolder() {
  return made(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

FolderItem TemporaryFolder() {
  if (!g_temp) {
    g_temp = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/VelmoraReader-XXXXXX"));
    g_temp->setAutoRemove(true);
  }
  return FolderItem(g_temp->path());
}

// Destroying the QTemporaryDir deletes the folder and its contents; a later TemporaryFolder call
// makes another.
void RemoveTemporaryFolder() { g_temp.reset(); }

}  // namespace platform
