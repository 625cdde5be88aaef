#pragma once
// The back-up confirmation box: tells the student what a copy or a move of the tracking
// file is about to do, and leaves the answer in BackupBoxCancelled.

#include "tracking/TrackingDialog.h"

class Backup : public TrackingDialog {
 public:
  explicit Backup(const Pages* pages);

  void Layout();
  void CreateControls();
  // Places the box, shows the caller's texts and applies the interface texts.
  void Event_Open();
  void pbContinue_Action();
  void pbCancel_Action();

  QLabel* stInfo = nullptr;
  PushButton* pbContinue = nullptr;
  PushButton* pbCancel = nullptr;

 protected:
  // The box guards a move that erases the file where it is: any way out but Continue
  // is a Cancel.
  void EscapePressed() override { pbCancel_Action(); }
  void WindowClosed() override { pbCancel_Action(); }

 private:
  const Pages* pages_;
};

// The box, made (and opened) on first use; a closed box is replaced by a fresh one.
Backup& BackupWindow(const Pages* pages = nullptr);
