#pragma once
// Submitting the tracking data to the tracking service: the File menu's submit command,
// its fallback page and the version-4 posting page.
//
// Results are marked as submitted only once the service has accepted the posted form,
// and then by re-reading the tracking file and marking exactly the results that were sent,
// so that results recorded meanwhile are neither lost nor marked.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "tracking/SubmissionPages.h"

class Pages;
class QPushButton;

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
  // failed says so once, naming the failure, whatever page posted it (not after a cancel).
  void FormPosted(bool accepted, const QString& failure = QString());
  // The submission's Cancel: every wait ends at once (its request is aborted, the HTML
  // window closes), nothing more is sent and nothing is marked; once the wait has returned
  // the student is told "The submission was cancelled. Nothing was sent."
  void CancelSubmission();
  bool SubmitInProgress() const { return inProgress_; }
  // The small window that shows the submission working while it waits for the network or
  // the HTML window's page, with its Cancel button; null when none is shown.
  QWidget* ProgressWindow() const { return progress_; }
  QPushButton* ProgressCancelButton() const { return progressCancel_; }

  // The form type; kept from one submission to the next.
  int AmbrelSubmitDataType = 0;
  // The page waiting for the fallback.
  QString PendingSubmitPage;
  // The results the shown page carries, waiting for the service to accept them.
  QList<submission::Result> AwaitingMarks;
  // How long each request of the command may take in all (the service queries take the
  // reader window's QueryTimer period).
  static int RequestTimeoutMs;
  // The fallback timer's period; a page still loading when it fires gets one more.
  static int FallbackMs;

 private:
  void submit();
  void finishPage(const QString& html, bool learningRecord, int visited, int fresh, bool serverCase);
  void showHTMLWindowModally();
  void closing();
  void showProgress();
  void hideProgress();
  // After a cancel: nothing waits, nothing is marked, the student is told.
  void endCancelled();

  Pages& pages_;
  bool inProgress_ = false;
  bool cancel_ = false;
  bool rearmed_ = false;
  QString markPath_;
  // The owner of the command's network waits: its Cancel or its close ends them.
  QPointer<QWidget> progress_;
  QPushButton* progressCancel_ = nullptr;
};
