#pragma once
// The one word the reader gives about a file it found damaged and did not use. Each file,
// as it stands on disk, is told once per run, so a damaged file that every page asks for
// does not bring a box up on every page.

#include <QString>

#include "platform/FolderItem.h"

namespace platform {

// "The file <path> is damaged or could not be read, so it was not used."
QString DamagedFileText(const FolderItem& file);
// Shows that text through the host, unless this file in this state was told already.
void TellDamagedFile(const FolderItem& file);
// An entry of that name that folder.Child refuses although it is there (a link leading out
// of the folder: to a device, a kernel file or anything else) is told as damaged; true
// when it was. A missing name is not told.
bool TellRefusedEntry(const FolderItem& folder, const QString& name);

}  // namespace platform
