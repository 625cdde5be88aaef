#pragma once
// Whether the current user may write to or read from a file or folder. The program asks
// through this one seam so that tests can refuse rights the file system would grant
// (as root every right is granted).

#include <QSet>
#include <QString>

#include "platform/FolderItem.h"

namespace platform {

class FolderRights {
 public:
  virtual ~FolderRights() = default;
  // An existing item is asked itself; a missing one through the folder it would go in.
  virtual bool CanWrite(const FolderItem& item) = 0;
  virtual bool CanRead(const FolderItem& item) = 0;
};

// The rights the program runs with: the file system's answers unless a test installed others.
FolderRights& folderRights();
void setFolderRights(FolderRights* rights);
FolderRights* installedFolderRights();

// For tests: refuses the rights named for given paths and otherwise asks the file system.
class ScriptedFolderRights : public FolderRights {
 public:
  void DenyWrite(const FolderItem& item);
  void DenyRead(const FolderItem& item);

  bool CanWrite(const FolderItem& item) override;
  bool CanRead(const FolderItem& item) override;

 private:
  QSet<QString> unwritable_;
  QSet<QString> unreadable_;
};

// Installs a ScriptedFolderRights for the scope it lives in and puts back what was there.
class ScopedFolderRights {
 public:
  ScopedFolderRights() : previous_(installedFolderRights()) { setFolderRights(&rights); }
  ~ScopedFolderRights() { setFolderRights(previous_); }
  ScopedFolderRights(const ScopedFolderRights&) = delete;
  ScopedFolderRights& operator=(const ScopedFolderRights&) = delete;

  ScriptedFolderRights rights;

 private:
  FolderRights* previous_;
};

}  // namespace platform
