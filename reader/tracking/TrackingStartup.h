#pragma once
// The tracking side of the reader window: settling the tracking file at start-up and
// the tracking actions of the File menu and the activity watch.

#include "tracking/TrackingActions.h"

class Pages;

class TrackingStartup {
 public:
  explicit TrackingStartup(Pages& pages) : pages_(pages), actions_(&pages) {}

  // Takes up the tracking file the pointer file names, without asking.
  void CheckCurrentTrackFile();
  // Shows the "Tracking Options" dialog modally.
  void ShowSelectTrackingFileWindow();

  TrackingActions& actions() { return actions_; }

 private:
  Pages& pages_;
  TrackingActions actions_;
};
