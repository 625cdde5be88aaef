#pragma once
// The tracking step of start-up: settling which tracking file records the results.

class Pages;

class TrackingStartup {
 public:
  explicit TrackingStartup(Pages& pages) : pages_(pages) {}

  void CheckCurrentTrackFile();
  // Shows the "Tracking Options" dialog modally.
  void ShowSelectTrackingFileWindow();

 private:
  Pages& pages_;
};
