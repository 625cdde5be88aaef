#pragma once
// The file-utility kit: file name parts and the free space of a volume.

#include <QString>

namespace platform {

// The text after the last '.' of a file name; "" when it has none.
QString ExtensionFU(const QString& name);
// The file name without its last '.' and what follows; the whole name when it has none.
QString NameWithoutExtensionFU(const QString& name);
// Bytes free for this user on the volume that holds path; -1 when that cannot be told.
qint64 VolumeFreeSpace(const QString& path);
// Set once at start: a write past the process's file-size limit fails, and the writer
// reports it, instead of the limit's signal ending the program.
void IgnoreFileSizeLimitSignal();

}  // namespace platform
