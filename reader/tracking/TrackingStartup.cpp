#include "TrackingStartup.h"

#include "app/App.h"
#include "window/Pages.h"

// No tracking file is chosen yet; start-up goes on without one.
void TrackingStartup::CheckCurrentTrackFile() {}

void TrackingStartup::ShowSelectTrackingFileWindow() { settings().TrackingDialogDone = true; }
