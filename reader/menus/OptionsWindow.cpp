/*
 * Lets the reader choose how videos are run and keeps the choice in a per-user options file. The
 * constructor only builds the controls; Event_Open must follow before the box is shown, to place
 * it and load the file into the settings and from there into the check boxes. Continue carries the
 * boxes back to the settings and the file, Reset clears both choices and deletes the file, and
 * Cancel only closes.
 */
#include "OptionsWindow.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "app/App.h"
#include "app/FolderRightsCheck.h"
#include "app/OptionsFile.h"
#include "menus/MenuBox.h"
#include "platform/FileCeilings.h"
#include "platform/FolderRights.h"
#include "platform/PathGuard.h"
#include "platform/TextEncodings.h"
#include "window/ControlDesign.h"
#include "window/Pages.h"

namespace {
QFont sized(const QWidget* w, int points) {
  QFont f = w->font();
  design::SetDesignFontSize(f, points);
  return f;
}
}  // namespace

wOptions::wOptions(Pages& pages) : QDialog(&pages), pages_(pages) {
  Layout();
  CreateControls();
}

void wOptions::Layout() { menus::SetUpMenuBox(*this, QStringLiteral("Configuration Options"), 640, 208); }

void wOptions::CreateControls() {
  stInfo = new QLabel(QStringLiteral("This dialog can be used to modify the way this product runs on this computer."), this);
  stInfo->setGeometry(20, 20, 600, 21);
  stInfo->setWordWrap(true);
  stInfo->setFont(sized(stInfo, 14));
  pbContinue = new QPushButton(QStringLiteral("&Continue"), this);
  pbContinue->setGeometry(446, 162, 80, 20);
  pbCancel = new QPushButton(QStringLiteral("Ca&ncel"), this);
  pbCancel->setGeometry(538, 162, 80, 20);
  cbCopyVideo = new QCheckBox(
      QStringLiteral("Run video from hard disk (try this option if your computer cannot reliably run videos from the CD)"),
      this);
  cbCopyVideo->setGeometry(20, 87, 600, 22);
  cbCopyVideo->setFont(sized(cbCopyVideo, 11));
  stInfo1 = new QLabel(QStringLiteral("Config file:"), this);
  stInfo1->setGeometry(20, 53, 600, 22);
  stInfo1->setFont(sized(stInfo1, 11));
  // The line with the file's path stays hidden until Event_Open has read the file.
  stInfo1->setVisible(false);
  pbReset = new QPushButton(QStringLiteral("&Reset Defaults"), this);
  pbReset->setGeometry(325, 162, 109, 20);
  cbExtVideo = new QCheckBox(
      QStringLiteral("Run video in external window (used for some Vista systems with incorrectly signed video drivers)"),
      this);
  cbExtVideo->setGeometry(20, 121, 600, 22);
  cbExtVideo->setFont(sized(cbExtVideo, 11));
  menus::NoDefaultButtons({pbContinue, pbCancel, pbReset});
  QObject::connect(pbContinue, &QPushButton::clicked, this, [this] { pbContinue_Action(); });
  QObject::connect(pbCancel, &QPushButton::clicked, this, [this] { pbCancel_Action(); });
  QObject::connect(pbReset, &QPushButton::clicked, this, [this] { pbReset_Action(); });
}

// Empty when SafeChild yields no item for the configured name, so each caller tests the result
// before using it.
std::optional<platform::FolderItem> wOptions::OptionsFileItem() {
  const Settings& s = settings();
  return platform::SafeChild(FolderRightsCheck::PerUserFolder(s), s.OptionalConfigName);
}

void wOptions::Event_Open() {
  Settings& s = settings();
  const QRect reader = pages_.geometry();
  // A reader window at 100 and 1000 wide puts this 640-wide box at 100 + 360 / 2 = 280. The box is
  // always centred across, but down the window only when the setting asks for it.
  const int left = reader.x() + (reader.width() - width()) / 2;
  const int top = s.CenterDialogBoxes ? reader.y() + (reader.height() - height()) / 2 : reader.y();
  move(left, top);
  setWindowTitle(s.OptionsWindowTitle);
  if (s.PlatformName == QLatin1String("Mac")) {
    // On the Mac the two buttons trade places, Continue going to 538 and Cancel to 446. Continue
    // moves first, so its old position is saved. A second call on the same box would swap them
    // back.
    const int continueLeft = pbContinue->x();
    pbContinue->move(pbCancel->x(), pbContinue->y());
    pbCancel->move(continueLeft, pbCancel->y());
  }
  const std::optional<platform::FolderItem> file = OptionsFileItem();
  if (!file) return;
  // A long path has no place to wrap: its middle gives way, and the whole path shows as
  // the tooltip.
  const QString label = QStringLiteral("Config file: ");
  const QFontMetrics fm = stInfo1->fontMetrics();
  // The space for the path is what the 600-pixel line has left after the label's text.
  const int room = stInfo1->contentsRect().width() - fm.horizontalAdvance(label);
  stInfo1->setText(label + fm.elidedText(file->AbsolutePath(), Qt::ElideMiddle, room));
  stInfo1->setToolTip(file->AbsolutePath());
  if (!file->Exists() || !platform::folderRights().CanRead(*file)) return;
  bool ok = false;
  const QByteArray bytes = file->ReadAll(platform::ceilings::Options, &ok);
  if (!ok) return;
  stInfo1->setVisible(true);
  lbDat.DeleteAllRows();
  for (const QStringList& row : OptionsFile::Rows(platform::DecodeText(bytes, platform::Encoding::UTF8)))
    lbDat.AddRow(row);
  // The rows go into the settings before the boxes are set from them, so the boxes show what the
  // file says. Cancel does not take these values back out.
  OptionsFile::ApplyRows(lbDat, s);
  cbExtVideo->setChecked(s.PlayVideoExternal);
  cbCopyVideo->setChecked(s.RunVideoFromHD);
}

void wOptions::pbContinue_Action() {
  Settings& s = settings();
  // The settings are updated first because Compose builds the file's text from them. They hold for
  // the running program even if the file cannot be written.
  s.RunVideoFromHD = cbCopyVideo->isChecked();
  s.PlayVideoExternal = cbExtVideo->isChecked();
  const QString text = OptionsFile::Compose(s);
  const std::optional<platform::FolderItem> file = OptionsFileItem();
  // A file not made yet is written when its folder may be; the old file stays until the
  // new one is complete.
  if (file && platform::folderRights().CanWrite(*file)) file->WriteAllAtomic(text.toUtf8());
  accept();
}

void wOptions::pbCancel_Action() { QDialog::reject(); }

// Only the two video choices are reset. The file is deleted rather than rewritten, so the next
// opening finds no rows to apply.
void wOptions::pbReset_Action() {
  Settings& s = settings();
  s.RunVideoFromHD = false;
  s.PlayVideoExternal = false;
  cbCopyVideo->setChecked(false);
  cbExtVideo->setChecked(false);
  const std::optional<platform::FolderItem> file = OptionsFileItem();
  if (file && file->Exists() && platform::folderRights().CanWrite(*file)) file->Delete();
  accept();
}

// QDialog calls this for the Escape key, which therefore acts as Cancel. pbCancel_Action names the
// base class's reject, since a plain call would come back here without end.
void wOptions::reject() { pbCancel_Action(); }
