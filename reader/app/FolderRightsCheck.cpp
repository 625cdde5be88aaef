/*
 * Asks the rights object it is given about three folders, gathers the failures in one message and
 * picks the folder for per-user files. Check only reports: its caller stores the flags in
 * Settings, and PerUserFolder decides from those flags, or asks for the rights itself while
 * FolderRightsChecked is false.
 */
#include "FolderRightsCheck.h"

#include "app/Settings.h"
#include "platform/FolderRights.h"
#include "platform/SpecialFolders.h"

FolderRightsResult FolderRightsCheck::Check(const platform::FolderItem& prefs, const platform::FolderItem& temp,
                                            const platform::FolderItem& docs, platform::FolderRights& rights) {
  FolderRightsResult r;
  const auto add = [&r](const char* first, const char* second) {
    r.message += QLatin1String(first) + QLatin1Char('\n') + QLatin1String(second) + QLatin1Char('\n');
  };
  // An unwritable preferences folder adds nothing to the message, so it does not stop the program
  // by itself; PerUserFolder turns to the documents folder instead.
  r.prefsWritable = rights.CanWrite(prefs);
  r.tempWritable = rights.CanWrite(temp);
  if (!r.tempWritable)
    add("Cannot write to Specialfolder.Temporary.",
        "Please configure this computer to provide Write rights to the Specialfolder.Temporary, then restart the "
        "program.");
  // Reading is tested apart from writing, so a folder that lacks both rights adds two entries. No
  // flag records a missing read right; only the message shows it.
  if (!rights.CanRead(temp))
    add("Cannot read from Specialfolder.Temporary.",
        "Please configure this computer to provide Read rights to the Specialfolder.Temporary, then restart the "
        "program.");
  r.docsWritable = rights.CanWrite(docs);
  if (!r.docsWritable)
    add("Cannot write to the Specialfolder.Documents.",
        "Please configure this computer to provide Write rights to the Specialfolder.Documents, then restart the "
        "program.");
  if (!rights.CanRead(docs))
    add("Cannot read from  the Specialfolder.Documents.",
        "Please configure this computer to provide Read  rights to the Specialfolder.Documents, then restart the "
        "program.");
  return r;
}

QString FolderRightsCheck::Trace(const platform::FolderItem& temp, const platform::FolderItem& docs) {
  return QStringLiteral("8. SpecialFolder.Temporary: \n") + temp.AbsolutePath() +
         QStringLiteral("\n\nSpecialFolder.Documents: \n") + docs.AbsolutePath() + QLatin1Char('\n');
}

platform::FolderItem FolderRightsCheck::PerUserFolder(const Settings& s) {
  // With neither folder writable the result is still the preferences folder, so a caller must be
  // ready for a write there to fail.
  bool useDocuments = !s.PrefsFolderWritable && s.DocsFolderWritable;
  if (!s.FolderRightsChecked) {
    platform::FolderRights& rights = platform::folderRights();
    useDocuments = !rights.CanWrite(platform::PreferencesFolder()) && rights.CanWrite(platform::DocumentsFolder());
  }
  return useDocuments ? platform::DocumentsFolder() : platform::PreferencesFolder();
}
