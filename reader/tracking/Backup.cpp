#include "Backup.h"

#include <QLabel>

#include "app/App.h"
#include "platform/Wait.h"
#include "window/Controls.h"

#include <QPointer>

Backup::Backup(const Pages* pages) : TrackingDialog(350, 173, false), pages_(pages) {
  Layout();
  CreateControls();
}

void Backup::Layout() { setWindowTitle(QStringLiteral("Back Up Tracking File")); }

void Backup::CreateControls() {
  stInfo = MakeLabel(QStringLiteral("You can back up your tracking file to any folder or device accessible from this "
                                    "computer. The backup process leaves your original file in its current location "
                                    "and makes a copy of it in the location that you select."),
                     20, 23, 310, 98, true);
  pbContinue = MakeButton(QStringLiteral("&Continue"), 20, 133, 100, 20);
  pbCancel = MakeButton(QStringLiteral("Ca&ncel"), 230, 133, 100, 20);
  QObject::connect(pbContinue, &QPushButton::clicked, this, [this] { pbContinue_Action(); });
  QObject::connect(pbCancel, &QPushButton::clicked, this, [this] { pbCancel_Action(); });
}

void Backup::Event_Open() {
  Settings& s = settings();
  move(PlaceOverReader(ReaderFrame(pages_), size(), s.CenterDialogBoxes));
  setWindowTitle(s.BackupBoxTitle);
  stInfo->setText(s.BackupBoxMessage);
  if (s.PlatformName == QLatin1String("Mac")) SwapLeft(pbContinue, pbCancel);
  // The caller's own title tells a move from a back-up, before any interface text.
  const bool move = s.BackupBoxTitle.toLower().contains(QLatin1String("move"));
  setWindowTitle(TextOr(move ? s.Msg_Track_MoveTitle : s.Msg_Track_BackupTitle, windowTitle()));
  stInfo->setText(TextOr(move ? s.Msg_Track_MoveMsg : s.Msg_Track_BackupMsg, stInfo->text()));
  pbContinue->setText(TextOr(s.Btn_Continue, pbContinue->text()));
  pbCancel->setText(TextOr(s.Btn_Cancel, pbCancel->text()));
  // Only Continue clears this, so a box that closes any other way cancels.
  s.BackupBoxCancelled = true;
}

void Backup::pbContinue_Action() {
  Settings& s = settings();
  if (s.ShuttingDown) return;
  s.BackupBoxCancelled = false;
  CloseWith(QDialog::Accepted);
  DoEventsTwice(this);
}

void Backup::pbCancel_Action() {
  Settings& s = settings();
  if (s.ShuttingDown) return;
  s.BackupBoxCancelled = true;
  CloseWith(QDialog::Rejected);
  DoEventsTwice(this);
}

Backup& BackupWindow(const Pages* pages) {
  static QPointer<Backup> box;
  if (!box || box->IsClosed()) {
    // A closed box may still be inside its own handler: it goes once that has returned.
    if (box) platform::DeleteAfterWaits(box);
    box = new Backup(pages);
    box->Event_Open();
  }
  return *box;
}
