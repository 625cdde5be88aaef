#pragma once
// The student identity dialog "Create Tracking File": first name, last name, student ID
// and class section for a new tracking file. Continue leaves StudentHeader, StudentID,
// StudentSection and TrimmedStudentID; the dialog's result tells Continue (Accepted)
// from Cancel (Rejected).

#include <array>

#include "tracking/TrackingDialog.h"

class EditFieldTag;
class QTimer;

class TrackingData : public TrackingDialog {
 public:
  explicit TrackingData(QWidget* over);

  void Layout();
  void CreateControls();
  void Event_Open();
  // The key filter of the four fields; true refuses the key.
  bool ef_KeyDown(EditFieldTag* field, const QString& key);
  void Timer1_Action();
  void pbContinue_Action();
  void pbCancel_Action();

  EditFieldTag* efFirstname = nullptr;
  EditFieldTag* efLastname = nullptr;
  EditFieldTag* efID = nullptr;
  EditFieldTag* efSection = nullptr;
  PushButton* pbContinue = nullptr;
  PushButton* pbCancel = nullptr;
  QLabel* stFname = nullptr;
  QLabel* stLName = nullptr;
  QLabel* stID = nullptr;
  QLabel* stSection = nullptr;
  QTimer* Timer1 = nullptr;
  QLabel* stID1 = nullptr;

 protected:
  // Escape presses neither button; a window-manager close is a Cancel.
  void WindowClosed() override { pbCancel_Action(); }
  void Event_Close() override;

 private:
  QWidget* over_;
};

// The dialog, made (and opened) on first use over the window given; a closed dialog is
// replaced by a fresh one with empty fields.
TrackingData& TrackingDataWindow(QWidget* over = nullptr);
