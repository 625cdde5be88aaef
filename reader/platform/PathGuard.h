#pragma once
// The one way a name that comes from outside (a book, a hotspot record, a downloaded
// file, what a person typed) becomes a file item: it must stay inside its folder.

#include <QString>
#include <optional>

#include "platform/FolderItem.h"

namespace platform {

enum class ChildForm {
  BareName,  // one name: no "/" or "\"
  SubPath,   // folder names and a file name with "/" or "\" between them
};

// The item that name names inside folder, or nothing (with the reason in error) when the
// name is empty, absolute ("/x", "\x", "C:\x", "C:x"), holds a ".." segment (or, for a bare
// name, a separator or "."), or leads outside folder through a link. Each segment is
// looked up like FolderItem::Child, exact name first, then without regard to case.
std::optional<FolderItem> SafeChild(const FolderItem& folder, const QString& name, QString* error = nullptr,
                                    ChildForm form = ChildForm::BareName);
inline std::optional<FolderItem> SafeSubPath(const FolderItem& folder, const QString& path,
                                             QString* error = nullptr) {
  return SafeChild(folder, path, error, ChildForm::SubPath);
}

// Whether path, with its links resolved as far as it exists, lies below folder
// (the folder itself is not inside). A path that cannot be resolved is not inside.
bool IsInside(const FolderItem& folder, const QString& path);

}  // namespace platform
