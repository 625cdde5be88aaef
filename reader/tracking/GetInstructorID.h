#pragma once
// The instructor ID dialog shown before a submission: offers the ID confirmed last time,
// keeps the confirmed one in InstructorID and "ZRV-savedinstructor.dat", and tells the
// caller through InstructorIDCancelled whether the student went on.

#include "tracking/TrackingDialog.h"

class EditFieldTag;
class QTimer;

class GetInstructorID : public TrackingDialog {
 public:
  explicit GetInstructorID(const Pages* pages);

  void Layout();
  void CreateControls();
  // Places the dialog, fills in the remembered ID, applies the interface texts.
  void Event_Open();
  bool efInstructorID_KeyDown(const QString& key);
  void Timer1_Action();
  void pbContinue_Action();
  void pbCancel_Action();

  EditFieldTag* efInstructorID = nullptr;
  PushButton* pbContinue = nullptr;
  QLabel* stInfo = nullptr;
  QTimer* Timer1 = nullptr;
  PushButton* pbCancel = nullptr;
  QLabel* stID1 = nullptr;

 protected:
  // Escape presses neither button; a window-manager close leaves the dialog cancelled.
  void WindowClosed() override { pbCancel_Action(); }
  void Event_Close() override;

 private:
  const Pages* pages_;
};

GetInstructorID& GetInstructorIDWindow(const Pages* pages = nullptr);
