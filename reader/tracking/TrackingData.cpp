/*
 * Collects the four identity fields of a new tracking file and turns them into the header text
 * kept in the shared settings. The constructor lays out the controls with their design texts, and
 * TrackingDataWindow then calls Event_Open, which places the box, takes over the interface texts
 * and starts the timer. That timer, not the fields themselves, decides whether Continue can be
 * pressed. Both button handlers end in CloseWith, and from then on the getter replaces the dialog
 * instead of reusing it.
 */
#include "TrackingData.h"

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "app/App.h"
#include "app/KeyFilters.h"
#include "platform/Host.h"
#include "platform/Wait.h"
#include "tracking/IdentityFilter.h"
#include "tracking/TrackingText.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"

TrackingData::TrackingData(QWidget* over) : TrackingDialog(450, 201, true), over_(over) {
  Layout();
  CreateControls();
}

void TrackingData::Layout() { setWindowTitle(QStringLiteral("Create Tracking File")); }

void TrackingData::CreateControls() {
  // The four fields differ only in their top edge. Each hands itself to ef_KeyDown, so one handler
  // can tell which field the key came from.
  auto field = [this](int top) {
    auto* f = new EditFieldTag(this);
    f->setGeometry(181, top, 249, 22);
    f->SetLimitText(25);
    f->events.KeyDown = [this, f](const QString& key) { return ef_KeyDown(f, key); };
    KeepIdentityCharactersOnly(f);
    return f;
  };
  efFirstname = field(13);
  efLastname = field(37);
  efID = field(62);
  efSection = field(115);
  pbContinue = MakeButton(QStringLiteral("&Continue"), 13, 161, 100, 20);
  pbContinue->setEnabled(false);
  pbCancel = MakeButton(QStringLiteral("Ca&ncel"), 250, 161, 100, 20);
  stFname = MakeLabel(QStringLiteral("First name:"), 13, 14, 156, 20, false);
  stLName = MakeLabel(QStringLiteral("Last name:"), 13, 38, 156, 20, false);
  stID = MakeLabel(QStringLiteral("Student ID:"), 13, 65, 156, 20, false);
  stSection = MakeLabel(QStringLiteral("Class Section:"), 13, 117, 156, 20, false);
  Timer1 = new QTimer(this);
  // Continue follows the typing with a delay of up to half a second, because the fields are polled
  // rather than watched.
  Timer1->setInterval(500);
  QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });
  stID1 = MakeLabel(QStringLiteral("Student ID must be ASCII characters only."), 187, 85, 243, 20, false);
  QFont hint = stID1->font();
  design::SetDesignFontSize(hint, 9);
  stID1->setFont(hint);
  setTabOrder(efFirstname, efLastname);
  setTabOrder(efLastname, efID);
  setTabOrder(efID, efSection);
  setTabOrder(efSection, pbContinue);
  setTabOrder(pbContinue, pbCancel);
  QObject::connect(pbContinue, &QPushButton::clicked, this, [this] { pbContinue_Action(); });
  QObject::connect(pbCancel, &QPushButton::clicked, this, [this] { pbCancel_Action(); });
}

void TrackingData::Event_Open() {
  const Settings& s = settings();
  // Centres the box on the given window: with a window 1000 wide at x 100, the 450 wide box goes
  // to 100 + 550 / 2 = 375. Without a window the position is left to Qt.
  if (over_) {
    const QRect o = over_->geometry();
    move(o.x() + (o.width() - width()) / 2, o.y() + (o.height() - height()) / 2);
  }
  Timer1->start();
  if (s.PlatformName == QLatin1String("Mac")) SwapLeft(pbContinue, pbCancel);
  // Each control's present text is the fallback, so this must run after CreateControls has set the
  // design texts.
  setWindowTitle(TextOr(s.Msg_Track_CreateTitle, windowTitle()));
  stFname->setText(TextOr(s.Msg_Track_CreateFName, stFname->text()));
  stLName->setText(TextOr(s.Msg_Track_CreateLName, stLName->text()));
  stID->setText(TextOr(s.Msg_Track_CreateID, stID->text()));
  stSection->setText(TextOr(s.Msg_Track_CreateSection, stSection->text()));
  pbContinue->setText(TextOr(s.Btn_Continue, pbContinue->text()));
  pbCancel->setText(TextOr(s.Btn_Cancel, pbCancel->text()));
}

bool TrackingData::ef_KeyDown(EditFieldTag* field, const QString& key) {
  // Return acts as a step to the next field, from the section on to Continue, and beeps in an
  // empty field. The key still goes through CheckIllegalChar afterwards, whose answer decides
  // whether it is refused.
  if (key == QString(QChar(13))) {
    if (field->text().isEmpty()) {
      platform::host().Beep();
    } else {
      QWidget* next = field == efFirstname ? static_cast<QWidget*>(efLastname)
                      : field == efLastname ? static_cast<QWidget*>(efID)
                      : field == efID       ? static_cast<QWidget*>(efSection)
                                            : static_cast<QWidget*>(pbContinue);
      next->setFocus(Qt::TabFocusReason);
    }
  }
  return CheckIllegalChar(key);
}

void TrackingData::Timer1_Action() {
  // One field that is empty or holds only blanks is enough to disable Continue; the button comes
  // on only when the loop has passed all four.
  for (EditFieldTag* f : {efFirstname, efLastname, efID, efSection}) {
    if (f->text().trimmed().isEmpty()) {
      pbContinue->setEnabled(false);
      return;
    }
  }
  pbContinue->setEnabled(true);
}

void TrackingData::pbContinue_Action() {
  Settings& s = settings();
  if (s.ShuttingDown) return;
  QString first = efFirstname->text();
  QString last = efLastname->text();
  QString id = efID->text();
  QString section = efSection->text();
  // These settings take the ID and section as typed, so they must be stored before the loop below
  // alters the local copies.
  s.TrimmedStudentID = id.trimmed();
  s.StudentSection = section;
  s.StudentID = id;
  for (QString* t : {&first, &last, &id, &section}) {
    // The bar separates the fields of the tracking text, so one typed inside a name would shift
    // every field after it: "A|B" becomes "A-B". The fields accept 25 characters but the header
    // keeps 20 of each.
    t->replace(QLatin1Char('|'), QLatin1Char('-'));
    if (t->size() > 20) t->truncate(20);
  }
  s.StudentHeader = tracking::HeaderText({first, last, id, section});
  CloseWith(QDialog::Accepted);
}

void TrackingData::pbCancel_Action() {
  // The header loaded from the current tracking file stays: the caller learns of the
  // cancel from the dialog's result.
  if (settings().ShuttingDown) return;
  CloseWith(QDialog::Rejected);
}

void TrackingData::Event_Close() {
  if (!settings().ShuttingDown) Timer1->stop();
}

TrackingData& TrackingDataWindow(QWidget* over) {
  static QPointer<TrackingData> dialog;
  // The QPointer turns null if the dialog is deleted elsewhere, which also leads to a fresh one.
  // While a dialog is still open, it is returned as it is and the window passed in is ignored.
  if (!dialog || dialog->IsClosed()) {
    // A closed box may still be inside its own handler: it goes once that has returned.
    if (dialog) platform::DeleteAfterWaits(dialog);
    dialog = new TrackingData(over);
    dialog->Event_Open();
  }
  return *dialog;
}
