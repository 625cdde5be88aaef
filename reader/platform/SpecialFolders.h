#pragma once
// The per-user and temporary folders the program keeps its files in.

#include "platform/FolderItem.h"

namespace platform {

// The per-user preferences folder (made when missing).
FolderItem PreferencesFolder();
// The person's documents folder.
FolderItem DocumentsFolder();
// The program's own private temporary folder: made on first use, removed at shutdown.
FolderItem TemporaryFolder();
void RemoveTemporaryFolder();

}  // namespace platform
