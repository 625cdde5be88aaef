#include "LaunchOptions.h"

#include "window/Pages.h"

// Until the interface-text, options, keep-list, author-settings and folder-rights files
// are read, the book runs on its own configuration alone.
void LaunchOptions::Read_AltMenuFile() {}
void LaunchOptions::ReadOptionalConfigFile() {}
void LaunchOptions::ReadOptionalLSTFile(const QString&) {}
void LaunchOptions::ReadAuthorSettings() {}
void LaunchOptions::WriteAuthorSettings() {}
void LaunchOptions::ReadSecondaryVLPLaunchFile() {}
bool LaunchOptions::TestReadWriteLocations() { return true; }
void LaunchOptions::ShutDownAll() {}
