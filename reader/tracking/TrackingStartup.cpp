/*
 * Restores the tracking file used last when the reader starts: it follows the stored pointer,
 * loads the student from the file and sets the File menu to match. The steps share the global
 * settings, and trace messages mark how far the check has come.
 */
#include "TrackingStartup.h"

#include "app/App.h"
#include "menus/MyMenuBar.h"
#include "platform/AtomicWrite.h"
#include "tracking/SelectTrackingFile.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingStudent.h"
#include "window/Pages.h"

void TrackingStartup::CheckCurrentTrackFile() {
  using tracking::Trace;
  Settings& s = settings();
  Trace(QStringLiteral("14. Last saved folder: ") + tracking::PointerFile().AbsolutePath());
  const tracking::Pointer pointer = tracking::ReadPointer();
  platform::FolderItem item;
  if (pointer.present) {
    Trace(QStringLiteral("14a.  decodedText: ") + pointer.location);
    item = tracking::LookUp(pointer.location);
    if (!item.IsNull()) {
      Trace(QStringLiteral("14b. Last trackfile: ") + item.AbsolutePath());
      // The path is recorded as soon as the location resolves, before it is known whether the file
      // exists.
      s.TrackingFilePath = item.AbsolutePath();
    }
  }
  if (pointer.location.isEmpty()) {
    s.TrackingFilePath = QStringLiteral("none");
    s.TrackingSelectPending = false;
  }
  // A save cut short by a kill leaves its temporary file beside the tracking file.
  if (!item.IsNull()) platform::RemoveAtomicWriteLeftovers(item);
  // Without an existing file the menu and the choice flag stay as they were.
  if (item.IsNull() || !item.Exists()) return;
  DoEventsTwice();
  Trace(QStringLiteral("14c. About to Read New Tracking Fields."));
  // The page loads' activity statements wait for the book's tracking data, here as after
  // the Tracking Options dialog.
  if (LoadStudentFromLastTrackingFile()) s.LastUsedDataLoaded = true;
  Trace(QStringLiteral("14d. Returned from Read New Tracking Fields."));
  MyMenuBar& menu = AppObject().MyMenu();
  const int n = s.FileMenuItemCount;
  if (!s.TrackingSelectPending) {
    s.TrackingChoiceFlag = false;
    // The items count from 1. All are hidden first, then the third alone returns if tracking is
    // enabled.
    for (int i = 1; i <= n; ++i) menu.mnuFile[i].SetVisible(false);
    menu.mnuFile[3].SetVisible(s.TrackingEnabled);
  } else {
    s.TrackingFilePath = item.AbsolutePath();
    s.TrackingChoiceFlag = false;
    for (int i = n; i >= 1; --i) menu.mnuFile[i].SetVisible(false);
    for (int i = 1; i <= n; ++i) menu.mnuFile[i].SetVisible(true);
  }
  Trace(QStringLiteral("14e. Completed Check Current Track File"));
}

// Blocks until the dialog closes; its result is not used here.
void TrackingStartup::ShowSelectTrackingFileWindow() { SelectTrackingFileWindow(&pages_).exec(); }
