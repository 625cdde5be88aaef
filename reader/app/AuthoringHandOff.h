#pragma once
// The launch files the reader exchanges with the authoring tool. The tool leaves
// "VelmoraPublish-launch.dat" in the per-user folder before it starts the reader; its
// first line is the path of the tool. On close the reader leaves
// "VelmoraReader-return.dat" (book folder, book file, page) and starts the tool again.
// Both files are enciphered text files, one Base64 line.

#include <QString>

namespace AuthoringHandOff {

inline const char* kLaunchFileName = "VelmoraPublish-launch.dat";
inline const char* kReturnFileName = "VelmoraReader-return.dat";

// Reads and deletes the launch file; true when it was there and readable. The program
// also counts as started by the tool when run with "--authoring" (for trying the
// authoring mode without the tool): then toolPath is empty.
bool ReadLaunchFile(QString* toolPath);

// Writes the launch file as the tool would (the tool's side, and tests).
bool WriteLaunchFile(const QString& toolPath);

// Writes the return file and starts the tool again when its path names a program.
void WriteReturnAndReopen();

}  // namespace AuthoringHandOff
