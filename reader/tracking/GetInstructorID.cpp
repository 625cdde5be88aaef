#include "GetInstructorID.h"

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "app/App.h"
#include "app/KeyFilters.h"
#include "platform/Host.h"
#include "platform/Wait.h"
#include "tracking/IdentityFilter.h"
#include "tracking/TrackingStore.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"

GetInstructorID::GetInstructorID(const Pages* pages) : TrackingDialog(352, 163, true), pages_(pages) {
  Layout();
  CreateControls();
}

void GetInstructorID::Layout() { setWindowTitle(QStringLiteral("Tracking Data Destination")); }

void GetInstructorID::CreateControls() {
  efInstructorID = new EditFieldTag(this);
  efInstructorID->setGeometry(11, 60, 267, 22);
  efInstructorID->SetLimitText(50);
  efInstructorID->events.KeyDown = [this](const QString& key) { return efInstructorID_KeyDown(key); };
  KeepIdentityCharactersOnly(efInstructorID);
  pbContinue = MakeButton(QStringLiteral("&Continue"), 11, 123, 100, 20);
  pbContinue->setEnabled(false);
  stInfo = MakeLabel(QStringLiteral("Enter your instructor's Ambrel address in the box below. It is typically the same "
                                    "as your instructor's e-mail address."),
                     11, 8, 330, 47, true);
  QFont infoFont = stInfo->font();
  design::SetDesignFontSize(infoFont, 10);
  stInfo->setFont(infoFont);
  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });
  Timer1->start();
  pbCancel = MakeButton(QStringLiteral("Ca&ncel"), 241, 123, 100, 20);
  stID1 = MakeLabel(QStringLiteral("Instructor ID must be ASCII characters only."), 11, 83, 267, 20, false);
  QFont hintFont = stID1->font();
  design::SetDesignFontSize(hintFont, 9);
  stID1->setFont(hintFont);
  setTabOrder(efInstructorID, pbContinue);
  setTabOrder(pbContinue, pbCancel);
  QObject::connect(pbContinue, &QPushButton::clicked, this, [this] { pbContinue_Action(); });
  QObject::connect(pbCancel, &QPushButton::clicked, this, [this] { pbCancel_Action(); });
}

void GetInstructorID::Event_Open() {
  Settings& s = settings();
  move(PlaceOverReader(ReaderFrame(pages_), size(), s.CenterDialogBoxes));
  if (s.PlatformName == QLatin1String("Mac")) SwapLeft(pbContinue, pbCancel);
  bool readable = false;
  const QString remembered = tracking::ReadSavedInstructorID(&readable);
  if (!readable) platform::host().Beep();
  efInstructorID->setText(remembered);
  setWindowTitle(TextOr(s.Msg_Track_DestTitle, windowTitle()));
  stInfo->setText(TextOr(s.Msg_Track_DestMsg, stInfo->text()));
  pbContinue->setText(TextOr(s.Btn_Continue, pbContinue->text()));
  pbCancel->setText(TextOr(s.Btn_Cancel, pbCancel->text()));
  // Until Continue, the dialog reports itself cancelled however it closes.
  s.InstructorIDCancelled = true;
}

bool GetInstructorID::efInstructorID_KeyDown(const QString& key) {
  settings().FocusedFieldCode = 99;
  return CheckIllegalChar(key);
}

void GetInstructorID::Timer1_Action() { pbContinue->setEnabled(!efInstructorID->text().isEmpty()); }

void GetInstructorID::pbContinue_Action() {
  Settings& s = settings();
  if (s.ShuttingDown) return;
  s.InstructorID = efInstructorID->text().trimmed();
  s.ActivityInstructorID = s.InstructorID;
  if (!tracking::WriteSavedInstructorID(s.InstructorID)) platform::host().Beep();
  s.InstructorIDCancelled = false;
  DoEventsTwice(this);
  CloseWith(QDialog::Accepted);
}

void GetInstructorID::pbCancel_Action() {
  Settings& s = settings();
  if (s.ShuttingDown) return;
  s.InstructorIDCancelled = true;
  CloseWith(QDialog::Rejected);
  DoEventsTwice(this);
}

void GetInstructorID::Event_Close() {
  if (!settings().ShuttingDown) Timer1->stop();
}

GetInstructorID& GetInstructorIDWindow(const Pages* pages) {
  static QPointer<GetInstructorID> dialog;
  if (!dialog || dialog->IsClosed()) {
    // A closed box may still be inside its own handler: it goes once that has returned.
    if (dialog) platform::DeleteAfterWaits(dialog);
    dialog = new GetInstructorID(pages);
    dialog->Event_Open();
  }
  return *dialog;
}
