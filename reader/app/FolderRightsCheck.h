#pragma once
// The start-up check of the rights to the preferences, temporary and documents folders,
// and the per-user folder that follows from it.

#include <QString>

#include "platform/FolderItem.h"

namespace platform {
class FolderRights;
}
struct Settings;

struct FolderRightsResult {
  bool prefsWritable = false;
  bool tempWritable = false;
  bool docsWritable = false;
  // Every missing right to the temporary or documents folder, two sentences each; empty
  // when the program may go on.
  QString message;
};

class FolderRightsCheck {
 public:
  static FolderRightsResult Check(const platform::FolderItem& prefs, const platform::FolderItem& temp,
                                  const platform::FolderItem& docs, platform::FolderRights& rights);

  // The debug trace that names the two folders.
  static QString Trace(const platform::FolderItem& temp, const platform::FolderItem& docs);

  // Where per-user files go: the preferences folder, or the documents folder when
  // preferences cannot be written and documents can. Before the check has run the two
  // rights are asked for here, so that files read early are found where they are written.
  static platform::FolderItem PerUserFolder(const Settings& s);
};
