#pragma once
// Submitting the tracking data to the tracking service: the File menu's submit command,
// its fallback page and the version-4 posting page.
//
// Results are marked as submitted only once the service has accepted the posted form,
// and then by re-reading the tracking file and marking exactly the results that were sent,
// so that results recorded meanwhile are neither lost nor marked.

#include <QList>
#include <QString>

#include "tracking/SubmissionPages.h"

class Pages;

class TrackingSubmission {
 public:
  explicit TrackingSubmission(Pages& pages) : pages_(pages) {}

  // The File menu's submit command.
  void SubmitTrackingData();
  // The fallback: opens a prepared page that the HTML window did not show in the browser.
  void tmrSubmitBackup_Action();
  // The version-4 posting page for the tracking file at path.
  void SubmitAmbrelDataZB4(const QString& trackingText, const QString& path);

  // The page's form was posted; accepted when the service's reply was a success. Marks
  // the results the page carried (with the tracking system that marks them); a post that
  // failed says so once, naming the failure.
  void FormPosted(bool accepted, const QString& failure = QString());
  // Abandons a submission that is waiting for the network.
  void CancelSubmission() { cancel_ = true; }
  bool SubmitInProgress() const { return inProgress_; }

  // The form type; kept from one submission to the next.
  int AmbrelSubmitDataType = 0;
  // The page waiting for the fallback.
  QString PendingSubmitPage;
  // The results the shown page carries, waiting for the service to accept them.
  QList<submission::Result> AwaitingMarks;
  // How long each request of the command may take.
  static int RequestTimeoutMs;

 private:
  void submit();
  void finishPage(const QString& html, bool learningRecord, int visited, int fresh, bool serverCase);
  void showHTMLWindowModally();
  void closing();

  Pages& pages_;
  bool inProgress_ = false;
  bool cancel_ = false;
  QString markPath_;
};
