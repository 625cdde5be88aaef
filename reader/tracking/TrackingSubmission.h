#pragma once
// Submitting the tracking data to the tracking service.

class Pages;

class TrackingSubmission {
 public:
  explicit TrackingSubmission(Pages& pages) : pages_(pages) {}

  void tmrSubmitBackup_Action();

 private:
  Pages& pages_;
};
