/*
 * Lets the reader choose whether results are saved and in which .tk4 file, keeping the choice in
 * the shared settings and in a pointer file that names the last-used tracking file. The controls
 * change those settings while the dialog is open, so opening records the earlier choice and
 * cancelling puts it back. SelectTrackingFileWindow builds the dialog and then runs Event_Open,
 * which enables the buttons and loads the student. Create and Open write the pointer and reload
 * from it; OK writes it and reads it back before accepting. Event_Close decides from
 * TrackingWindowOpened and TrackingChoiceFlag whether to restore, so handlers set these before
 * closing.
 */
#include "SelectTrackingFile.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QPointer>

#include "app/App.h"
#include "menus/MyMenuBar.h"
#include "platform/Host.h"
#include "platform/PngImporter.h"
#include "platform/SpecialFolders.h"
#include "platform/Wait.h"
#include "study/StudyAids.h"
#include "tracking/TrackingData.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingStudent.h"
#include "web/HTTPSocket.h"
#include "web/WebEdition.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/PagesComponents.h"

namespace {

using tracking::Eol;

// 4 MiB, or 4,194,304 bytes. A body of exactly this size still passes, since the test is for more.
constexpr qint64 kMaxPictureBytes = 4 * 1024 * 1024;

// A QPointer turns null by itself when the dialog is deleted, so SelectTrackingFileWindow can test
// it without a dangling pointer.
QPointer<SelectTrackingFile> g_dialog;

// The picture strip: a secondary click asks for the reset of submit marks instead of
// showing a menu.
class StripCanvas : public Canvas {
 public:
  StripCanvas(QWidget* parent, SelectTrackingFile* dialog) : Canvas(parent), dialog_(dialog) {}

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override {
    // Accepting keeps Qt from passing the event on to the parent widget. The handler's bool result
    // has no use here.
    e->accept();
    dialog_->buttonbar_ConstructContextualMenu(e->pos().x(), e->pos().y());
  }

 private:
  SelectTrackingFile* dialog_;
};

// The instructor's annotations, read again for the tracking file now in use.
void ReadAnnotationFile(Pages* pages) {
  if (pages) pages->study().ReadAnnotationFile();
}

QString fileFilter() { return QStringLiteral("Tracking Files (*.tk4)"); }

// The configured text replaces the built-in one as soon as its first part is filled; the second
// part is then appended even when it is empty.
QString extensionMessage() {
  const Settings& s = settings();
  if (!s.Msg_Track_CreateExtMsg1.isEmpty()) return s.Msg_Track_CreateExtMsg1 + Eol() + s.Msg_Track_CreateExtMsg2;
  return QStringLiteral("Tracking file must have .tk4 extension.") + Eol() +
         QStringLiteral("Please enter a tracking file name that ends with: .tk4");
}

// A typed ID goes into the suggested file name only as a name.
QString fileNamePart(const QString& id) {
  // Separators are replaced before leading dots are stripped: "../x" becomes "..-x" and then "-x".
  // An ID of dots alone ends up empty.
  QString part = id;
  part.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
  while (part.startsWith(QLatin1Char('.'))) part.remove(0, 1);
  return part;
}

// Menu items count from 1 up to and including FileMenuItemCount. With all false, item 3 is the one
// that can remain visible, and only while tracking is enabled.
void setFileMenu(bool all) {
  Settings& s = settings();
  MyMenuBar& menu = AppObject().MyMenu();
  const int n = s.FileMenuItemCount;
  if (all) {
    for (int i = n; i >= 1; --i) menu.mnuFile[i].SetVisible(false);
    for (int i = n; i >= 1; --i) menu.mnuFile[i].SetVisible(true);
  } else {
    for (int i = 1; i <= n; ++i) menu.mnuFile[i].SetVisible(false);
    menu.mnuFile[3].SetVisible(s.TrackingEnabled);
  }
}

// "None" stands in TrackingFilePath for "no tracking file". An empty path does not count as None
// here.
bool isNone(const QString& path) { return path.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0; }

}  // namespace

SelectTrackingFile::SelectTrackingFile(Pages* pages) : TrackingDialog(620, 450, true), pages_(pages) {
  Layout();
  CreateControls();
}

void SelectTrackingFile::Layout() { setWindowTitle(QStringLiteral("Tracking Options")); }

void SelectTrackingFile::CreateControls() {
  pbContinue = MakeButton(QStringLiteral("&OK"), 388, 410, 100, 20);
  pbCancel = MakeButton(QStringLiteral("&Cancel"), 500, 410, 100, 20);
  pbCreate = MakeButton(QStringLiteral("C&reate..."), 388, 347, 100, 20);
  pbChange = MakeButton(QStringLiteral("O&pen..."), 388, 378, 100, 20);
  // These stay disabled until Event_Open calls ButtonsOn, so a click cannot reach a handler before
  // the original choice has been recorded.
  for (PushButton* b : {pbContinue, pbCancel, pbCreate, pbChange}) b->setEnabled(false);
  stCreateNew = MakeLabel(QStringLiteral("Create a new Tracking file"), 20, 347, 352, 20, true);
  stCreateNew->setAlignment(Qt::AlignRight | Qt::AlignTop);
  cbSave = new QCheckBox(QStringLiteral("Save Tracking data"), this);
  cbSave->setGeometry(17, 121, 584, 20);
  buttonbar = new StripCanvas(this, this);
  buttonbar->setGeometry(0, 0, 623, 25);
  buttonbar->setFocusPolicy(Qt::NoFocus);
  buttonbar->events.MouseDown = [this](int x, int y) { return buttonbar_MouseDown(x, y); };
  HTTPSocket1 = new HTTPSocket(this);
  stOpen = MakeLabel(QStringLiteral("Open a different Tracking file"), 20, 377, 352, 20, true);
  stOpen->setAlignment(Qt::AlignRight | Qt::AlignTop);
  stInfo = MakeLabel(QStringLiteral("You can save the results of many activities in a Tracking file. If you would like "
                                    "to save your results, make sure the Save Tracking data box contains a check mark "
                                    "and the Tracking file you want to use is listed below."),
                     17, 37, 584, 72, true);
  stInfo2 = MakeLabel(QStringLiteral("If you would like to create a new Tracking file, use the Create button. To select "
                                     "a Tracking file other than the one listed above, use the Open button."),
                      20, 254, 583, 81, true);
  // The rows sit at y = 150, 175, 200 and 225 and show, in order, name, ID, section and file path.
  // ShowStudent fills the first three; LoadLastUsedData sets the path row.
  const int lefts[4] = {17, 20, 17, 20};
  for (int i = 0; i < 4; ++i) lbInfo[i] = MakeLabel(QString(), lefts[i], 150 + 25 * i, 586, 20, false);

  setTabOrder(pbContinue, pbCancel);
  setTabOrder(pbCancel, pbCreate);
  setTabOrder(pbCreate, pbChange);
  setTabOrder(pbChange, cbSave);
  QObject::connect(pbContinue, &QPushButton::clicked, this, [this] { pbContinue_Action(); });
  QObject::connect(pbCancel, &QPushButton::clicked, this, [this] { pbCancel_Action(); });
  QObject::connect(pbCreate, &QPushButton::clicked, this, [this] { pbCreate_Action(); });
  QObject::connect(pbChange, &QPushButton::clicked, this, [this] { pbChange_Action(); });
  // toggled also fires when code calls setChecked and the state changes. Such a call therefore
  // writes TrackingSelectPending through cbSave_Action, which the loading and cancelling code
  // relies on.
  QObject::connect(cbSave, &QCheckBox::toggled, this, [this] { cbSave_Action(); });
}

QPoint SelectTrackingFile::Placement(const QRect& reader, const QSize& dialog, bool initialResizeDone,
                                     const QString& position, int margin, int zoom) {
  // Centred across the reader window: a reader at x = 100 that is 1000 wide and a dialog 620 wide
  // give 100 + 380 / 2 = 290.
  const int left = reader.x() + (reader.width() - dialog.width()) / 2;
  const int H = reader.height();
  const int h = dialog.height();
  // Used before the reader's first resize is done and for a position word that is not recognised.
  // With H = 800, margin = 20, h = 450 and zoom = 1, CENTER gives 185, BOTTOM 360 and DEFAULT 820
  // - 450 - 112 = 258.
  int top = 100;
  if (initialResizeDone) {
    const QString p = position.toUpper();
    if (p == QLatin1String("CENTER"))
      top = (H + margin - h) / 2;
    else if (p == QLatin1String("BOTTOM"))
      top = H + margin - h - 10 * zoom;
    else if (p == QLatin1String("DEFAULT"))
      top = H + margin - h - h / 4;
  }
  // A dialog taller than the reader can get a negative top; it then opens 20 zoomed pixels below
  // the reader's upper edge, which keeps its title bar in reach.
  if (top < reader.y()) top = reader.y() + 20 * zoom;
  return {left, top};
}

void SelectTrackingFile::Event_Open() {
  Settings& s = settings();
  ButtonsOn(true);
  move(Placement(ReaderFrame(pages_), size(), pages_ && pages_->InitialResizeDone, s.TrackingDlbPosition,
                 s.WindowHeightMargin, s.ZoomFactor));
  if (s.PlatformName == QLatin1String("Mac")) {
    SwapLeft(pbContinue, pbCancel);
    App::DoEvents();
  }
  // Taken before anything below can untick the box. LoadLastUsedData clears the tick when the
  // remembered file is gone, and that would overwrite the setting Cancel has to restore.
  OrgSaveDataFlag = s.TrackingSelectPending;
  cbSave->setChecked(OrgSaveDataFlag);
  // Setting an unticked box to unticked changes nothing and so triggers no repaint; this asks for
  // one.
  if (!OrgSaveDataFlag) cbSave->update();
  LoadGraphics();
  DoEventsTwice(this);
  pbChange->setEnabled(true);
  pbCreate->setEnabled(true);
  cbSave->setEnabled(true);
  LoadLastUsedData();
  // Read after LoadLastUsedData, which may replace the path with the one the pointer names. Cancel
  // thus returns to the file shown at opening.
  OrgTrackFile = s.TrackingFilePath;
  App::DoEvents();
  // From here on the texts come from the settings, with the control's present text handed over as
  // the fallback.
  setWindowTitle(TextOr(s.Msg_Track_OptionsTitle, windowTitle()));
  stInfo->setText(TextOr(s.Msg_Track_OptionsInfo, stInfo->text()));
  cbSave->setText(TextOr(s.Msg_Track_OptionsSave, cbSave->text()));
  pbCreate->setText(TextOr(s.Msg_Track_OptionsCreateButton, pbCreate->text()));
  pbChange->setText(TextOr(s.Msg_Track_OptionsOpenFileButton, pbChange->text()));
  stCreateNew->setText(TextOr(s.Msg_Track_OptionsCreate, stCreateNew->text()));
  stOpen->setText(TextOr(s.Msg_Track_OptionsOpenFile, stOpen->text()));
  pbContinue->setText(TextOr(s.Btn_Continue, pbContinue->text()));
  pbCancel->setText(TextOr(s.Btn_Cancel, pbCancel->text()));
  ButtonsOn(true);
  s.TrackingChoiceFlag = true;
  // While this is set, Event_Close returns without restoring anything. Cancel clears it before
  // closing; OK leaves it set.
  s.TrackingWindowOpened = true;
}

// The save box is not covered; its enabled state is handled separately because Open may leave it
// disabled.
void SelectTrackingFile::ButtonsOn(bool on) {
  for (PushButton* b : {pbCancel, pbContinue, pbChange, pbCreate}) b->setEnabled(on);
}

void SelectTrackingFile::ShowStudent(const QString& first, const QString& last, const QString& id,
                                     const QString& section) {
  lbInfo[0]->setText(first + QLatin1Char(' ') + last);
  lbInfo[1]->setText(id);
  lbInfo[2]->setText(section);
}

// Follows the pointer file to the tracking file, reads the student out of it and spreads the
// result over the settings, the labels and the activity identity. Create and Open call it right
// after writing the pointer, so it shows the file just chosen.
void SelectTrackingFile::LoadLastUsedData() {
  Settings& s = settings();
  const tracking::Pointer pointer = tracking::ReadPointer();
  if (pointer.present && !pointer.valid) {
    // A pointer that is no longer a path goes, and the routine ends here: the save switch,
    // the labels and the activity identity stay as they were, so that OK writes the pointer
    // again for the file in use and saving goes on.
    tracking::PointerFile().Delete();
    platform::host().MsgBox(
        QStringLiteral("A problem occurred with the temporary file that points to the last-used Tracking file. The "
                       "temporary file has been deleted and will be recreated when you select a Tracking file."));
    return;
  }
  const platform::FolderItem item = tracking::LookUp(pointer.location);
  DoEventsTwice(this);
  tracking::Student student;
  bool found = false;
  QString text;
  if (!item.IsNull() && item.Exists()) {
    const QString path = item.AbsolutePath();
    text = ReadTrackingFile(QString(), path);
    // Set before the extension is tested, so a file with another extension also becomes the
    // current path. It is OK or Event_Close that later turns such a path into "None".
    s.TrackingFilePath = path;
    student = tracking::StudentOf(tracking::SplitFields(text));
    s.StudentID = student.id;
    s.StudentSection = student.section;
    found = tracking::EndsInTK4(path);
    // Unticking also clears TrackingSelectPending through the toggled signal, so a file with the
    // wrong extension switches saving off.
    if (!found) cbSave->setChecked(false);
    pbChange->setVisible(true);
  } else {
    pbChange->setVisible(true);
    cbSave->setChecked(false);
  }
  // Without a usable file an empty student goes to the labels and the activity identity, so no
  // earlier student remains in either.
  if (!found) student = {};
  // The page loads' activity statements wait for the book's tracking data to be loaded.
  s.LastUsedDataLoaded = found && !text.isEmpty();
  ShowStudent(student.first, student.last, student.id, student.section);
  if (found) lbInfo[3]->setText(item.AbsolutePath());
  tracking::SetActivityIdentity(student);
}

// The setting follows the box at once, not on OK. That is why Cancel has to put the old state
// back.
void SelectTrackingFile::cbSave_Action() { settings().TrackingSelectPending = cbSave->isChecked(); }

bool SelectTrackingFile::buttonbar_MouseDown(int, int) { return false; }

// Asks first, then rewrites the remembered tracking file with its submit marks reset. The file
// comes from the pointer, not from TrackingFilePath, and false is returned on every path, success
// included.
bool SelectTrackingFile::buttonbar_ConstructContextualMenu(int, int) {
  platform::Host& host = platform::host();
  const QString question =
      QStringLiteral("Do you want to reset the submit flags in the current Tracking File?") + Eol() + Eol() +
      QStringLiteral("This may result in duplicate results and should only be used if you need to to resubmit "
                     "results to a new instructor.");
  if (host.MsgBox(question, platform::Icon::Question, platform::Buttons::OkCancel, QString()) != platform::Answer::Ok)
    return false;
  const platform::FolderItem item = tracking::RememberedItem();
  // Without a remembered file there is nothing to reset, and the routine ends without a message.
  if (item.IsNull()) return false;
  Settings& s = settings();
  const QString path = item.AbsolutePath();
  // Only a tracking file that reads whole is written back; anything else is left alone.
  const tracking::TrackingRead read = tracking::ReadTrackingText(path);
  // The read must succeed, the extension must fit and the path must be a regular file. If one of
  // these fails, nothing is written and the failure message below appears.
  bool reset = read.status == tracking::ReadStatus::Ok && tracking::HasTk4Extension(path) && QFileInfo(path).isFile();
  if (reset) {
    // The outcome of the write is read back from this shared flag, so a value left by an earlier
    // save must be cleared first.
    s.TrackingSaveFailed = false;
    WriteTrackingFile(tracking::ResetSubmitMarks(read.text), path);
    reset = !s.TrackingSaveFailed;
  }
  if (!reset) {
    host.MsgBox(QStringLiteral("The Tracking result submit flags could not be reset in: ") + path);
    return false;
  }
  host.MsgBox(QStringLiteral("The Tracking result submit flags have been reset.") + Eol() + Eol() +
              QStringLiteral("All results will be sent the next timeTracking Data is submitted."));
  return false;
}

// Finds the strip's picture in three steps: a local book reads it from its folder, a web book uses
// the copy already on disk, and otherwise it is downloaded into that same place and read. A
// missing picture leaves the strip blank and does not stop the dialog.
void SelectTrackingFile::LoadGraphics() {
  const Settings& s = settings();
  const platform::FolderItem file = s.ProgramFolder.Child(s.BookFileName).Child(QStringLiteral("buttonbar.png"));
  QImage picture;
  if (s.PageLoc.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0) {
    picture = platform::PngImporter::OpenFromFile(file);
  } else if (file.Exists()) {
    picture = platform::PngImporter::OpenFromFile(file);
  } else if (s.TempFolderWritable && !(pages_ && pages_->web().StartingUp &&
                                         pages_->web().GivenUp.contains(QStringLiteral("buttonbar.png")))) {
    // (A strip the bulk download of this start gave up on is not awaited a second time.)
    DownloadWebFile(s.PageLoc, QStringLiteral("buttonbar.png"), file);
    // Read again whatever the outcome of the download; after a failed one the file has been
    // deleted and the picture stays null.
    picture = platform::PngImporter::OpenFromFile(file);
  }
  buttonbar->SetBackdrop(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
  // The strip was created 623 wide; here it takes the dialog's actual width.
  buttonbar->setGeometry(0, buttonbar->y(), width(), buttonbar->height());
}

// Fetches one file while the dialog keeps handling events. The unnamed last parameter is not used:
// the destination is rebuilt from the settings and is the same path LoadGraphics passes. The
// outcome is left in HTTPTransferStatus, where "OK" means success.
void SelectTrackingFile::DownloadWebFile(const QString& location, const QString& name, const platform::FolderItem&) {
  const Settings& s = settings();
  if (!s.TempFolderWritable) return;
  const platform::FolderItem destination = s.ProgramFolder.Child(s.BookFileName).Child(name);
  // An empty status means "no outcome yet". The handlers and the code after the wait test for
  // that, so it must be cleared before the request starts.
  HTTPTransferStatus.clear();
  // Joined as is, so the location has to bring its own closing slash.
  WebFile = location + name;
  if (WebFile.isEmpty()) return;

  QNetworkReply* reply = HTTPSocket1->manager().get(QNetworkRequest(QUrl(WebFile)));
  QByteArray body;
  // The dialog's wait: a server that never answers must not hold the dialog (and the
  // start-up) for good, and the dialog's close ends it.
  platform::Wait wait(this);
  wait.SetDeadline(FetchTimeoutMs);
  // The two handlers capture local variables by reference. They hang on the wait's context so that
  // they can be cut off before this function returns.
  QObject::connect(reply, &QNetworkReply::readyRead, wait.Context(), [&] {
    body += reply->readAll();
    // A picture strip is small; a longer answer is not one.
    if (body.size() > kMaxPictureBytes) {
      HTTPTransferStatus = QStringLiteral("File too large");
      // abort makes the reply emit finished. The status is already filled by then, so that handler
      // skips the download result and just ends the wait.
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, wait.Context(), [&] {
    if (HTTPTransferStatus.isEmpty()) {
      // Takes the bytes that arrived after the last readyRead; without this the end of the picture
      // could be lost.
      body += reply->readAll();
      const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
      // A server's answer has a status code even when it is an error such as 404. Without a code
      // no answer came, and the network error is reported instead.
      if (status.isValid())
        HTTPSocket1_DownloadComplete(WebFile, status.toInt(), body, destination);
      else
        HTTPSocket1_Error(int(reply->error()));
    }
    wait.Finish();
  });
  // Events run during the wait and may delete the dialog, so its members may be touched afterwards
  // only if this pointer is still set.
  QPointer<SelectTrackingFile> self(this);
  const platform::WaitEnd end = HTTPTransferStatus.isEmpty() ? wait.Run() : platform::WaitEnd::Done;
  if (end != platform::WaitEnd::Done) {
    // Disconnected before abort, because abort emits finished and would otherwise run the handler
    // for a transfer already given up.
    QObject::disconnect(reply, nullptr, wait.Context(), nullptr);
    reply->abort();
  }
  reply->deleteLater();
  // This exit uses locals only, since the dialog may no longer exist. What was fetched is removed
  // and no message is shown.
  if (!self || end == platform::WaitEnd::OwnerGone) {
    destination.Delete();
    return;
  }
  if (end == platform::WaitEnd::TimedOut && HTTPTransferStatus.isEmpty()) HTTPTransferStatus = QStringLiteral("Timeout");

  if (HTTPTransferStatus != QLatin1String("OK")) {
    // Whatever a failed fetch left is no picture; the next opening asks again.
    destination.Delete();
    platform::host().MsgBox(QStringLiteral("Error during HTTP file transfer: ") + HTTPTransferStatus);
  }
}

void SelectTrackingFile::HTTPSocket1_Error(int code) {
  HTTPTransferStatus = QStringLiteral("Socket Error: ") + QString::number(code);
}

void SelectTrackingFile::HTTPSocket1_DownloadComplete(const QString&, int httpStatus, const QByteArray& body,
                                                      const platform::FolderItem& file) {
  // Success is 200 alone; another code, 204 for example, is reported by its number. "OK" must
  // match the word DownloadWebFile compares with.
  if (httpStatus == 200) {
    HTTPTransferStatus = tracking::ReplaceFile(file, body) ? QStringLiteral("OK") : QStringLiteral("File not written");
  } else if (httpStatus == 404) {
    HTTPTransferStatus = QStringLiteral("404");
  } else if (httpStatus == 403) {
    HTTPTransferStatus = QStringLiteral("Path error");
  } else {
    HTTPTransferStatus = QString::number(httpStatus);
  }
}

// Turns a path without the tracking extension into "None" and hides a web menu item. "None" itself
// takes the same branch and stays unchanged. A fitting path has the annotations read again.
void SelectTrackingFile::ExtensionTest() {
  Settings& s = settings();
  if (!tracking::EndsInTK4(s.TrackingFilePath)) {
    s.TrackingFilePath = QStringLiteral("None");
    AppObject().MyMenu().mnuWeb[1].SetVisible(false);
  } else {
    ReadAnnotationFile(pages_);
  }
}

// Handles a close after Cancel: the choice recorded at opening comes back, and the pointer file is
// made to name that file again, since Create or Open may have changed it meanwhile.
void SelectTrackingFile::Event_Close() {
  Settings& s = settings();
  if (s.ShuttingDown || s.TrackingWindowOpened) return;
  ExtensionTest();
  if (!s.TrackingChoiceFlag) return;
  s.TrackingSelectPending = OrgSaveDataFlag;
  // If saving was off at opening, the path becomes "None" whatever file was shown.
  s.TrackingFilePath = OrgSaveDataFlag ? OrgTrackFile : QStringLiteral("None");
  // Repeated because the path has just been replaced; menu and annotations must match the restored
  // file, not the abandoned one.
  ExtensionTest();
  if (isNone(s.TrackingFilePath)) return;
  const platform::FolderItem item = tracking::LookUp(s.TrackingFilePath);
  if (item.IsNull()) return;
  // A failed pointer write is signalled by a beep, and the restored path still applies for this
  // run.
  if (!tracking::WritePointer(item.AbsolutePath())) platform::host().Beep();
  s.TrackingFilePath = item.AbsolutePath();
}

void SelectTrackingFile::pbContinue_Action() {
  Settings& s = settings();
  if (s.ShuttingDown) return;
  if (pages_) pages_->components().CloseSendMessageWindow();
  if (!s.TrackingSelectPending) s.TrackingFilePath = QStringLiteral("None");
  // No usable file, or saving unticked: OK then means "do not save" and closes as accepted with
  // the File menu reduced.
  if (!tracking::EndsInTK4(s.TrackingFilePath)) {
    s.TrackingSelectPending = false;
    setFileMenu(false);
    CloseWith(QDialog::Accepted);
    s.TrackingDialogDone = true;
    DoEventsTwice(this);
    return;
  }
  const QString cannotRead = QStringLiteral("Cannot read Tracking file: ") + s.TrackingFilePath + Eol() +
                             QStringLiteral("Check that the media is correctly inserted into the drive, then try again.");
  // The pointer is rewritten only for a file that is there.
  const platform::FolderItem chosen = tracking::LookUp(s.TrackingFilePath);
  if (chosen.IsNull() || !QFileInfo(chosen.Path()).isFile()) {
    platform::host().MsgBox(cannotRead);
    return;
  }
  // The pointer is written and then resolved again below, so the dialog closes only if the
  // remembered file can be found that way. On failure it stays open for another choice.
  if (!tracking::WritePointer(chosen.AbsolutePath())) {
    platform::host().Beep();
    platform::host().MsgBox(cannotRead);
    return;
  }
  const platform::FolderItem found = tracking::RememberedItem();
  DoEventsTwice(this);
  LoadStudentFromLastTrackingFile();
  if (found.IsNull()) {
    platform::host().MsgBox(cannotRead);
    return;
  }
  s.TrackingFilePath = found.AbsolutePath();
  s.TrackingChoiceFlag = false;
  setFileMenu(true);
  CloseWith(QDialog::Accepted);
  s.TrackingDialogDone = true;
  DoEventsTwice(this);
}

void SelectTrackingFile::pbCancel_Action() {
  Settings& s = settings();
  if (s.ShuttingDown) return;
  // Both flags must have these values before the dialog closes: Event_Close restores the old
  // choice only with TrackingWindowOpened off and TrackingChoiceFlag on.
  s.TrackingWindowOpened = false;
  cbSave->setChecked(OrgSaveDataFlag);
  s.TrackingChoiceFlag = true;
  CloseWith(QDialog::Rejected);
  s.TrackingDialogDone = true;
  DoEventsTwice(this);
}

// Runs in a fixed order: student identity, file name, file, pointer. A cancel in either of the
// first two steps ends with a message and leaves the current file in place.
void SelectTrackingFile::pbCreate_Action() {
  Settings& s = settings();
  platform::Host& host = platform::host();
  const QString cancelled = TextOr(s.Msg_Track_CancelMsg, QStringLiteral("Action cancelled. No Tracking file created."));
  ButtonsOn(false);
  if (TrackingDataWindow(this).exec() != QDialog::Accepted) {
    host.MsgBox(cancelled);
    ButtonsOn(true);
    return;
  }
  QString start = platform::DocumentsFolder().AbsolutePath();
  // The program's folder replaces the documents folder as the starting point only when it exists
  // as a folder and can be written to.
  if (s.DefaultTrackingDataToAppFolder) {
    const platform::FolderItem program = platform::FolderItem::ApplicationFolder();
    if (program.IsFolder() && tracking::MayWrite(program))
      start = program.AbsolutePath();
  }
  const QString suggested = QStringLiteral("Tracking-") + fileNamePart(s.TrimmedStudentID) + QStringLiteral(".tk4");
  QString path;
  // Asks until the name has the right extension and a writable place, or the reader cancels, which
  // leaves path empty.
  for (;;) {
    const QString choice = host.SaveFileDialog(QString(), start, suggested, fileFilter());
    DoEventsTwice(this);
    if (choice.isEmpty()) break;
    if (!tracking::HasTk4Extension(choice)) {
      host.MsgBox(extensionMessage());
      continue;
    }
    if (!tracking::MayWrite(platform::FolderItem(choice))) continue;
    path = QFileInfo(choice).absoluteFilePath();
    break;
  }
  if (path.isEmpty()) {
    host.MsgBox(cancelled);
  } else {
    s.TrackingSaveFailed = false;
    // The new file holds just the student header. It is written before the pointer, so the pointer
    // is not moved to a file that could not be made.
    WriteTrackingFile(s.StudentHeader, path);
    if (s.TrackingSaveFailed) {
      // Nothing was made: the choice stays as it was.
      host.MsgBox(QStringLiteral("The Tracking file could not be created: ") + path);
    } else {
      if (tracking::WritePointer(path)) {
        s.TrackingFilePath = path;
        LoadLastUsedData();
      } else {
        host.Beep();
        s.TrackingFilePath = path;
        // Without a new pointer LoadLastUsedData would show the previous file's student, so the
        // labels are emptied instead.
        ShowStudent(QString(), QString(), QString(), QString());
        // As after Open: the dialog shows no student, and no earlier one stays behind.
        tracking::SetActivityIdentity({});
      }
      s.TrackingChoiceFlag = false;
      s.TrackingSelectPending = true;
      cbSave->setEnabled(true);
      cbSave->setChecked(true);
    }
  }
  DoEventsTwice(this);
  ButtonsOn(true);
}

void SelectTrackingFile::pbChange_Action() {
  Settings& s = settings();
  platform::Host& host = platform::host();
  ButtonsOn(false);
  for (;;) {
    const QString choice = host.OpenFileDialog(QString(), QString(), fileFilter());
    DoEventsTwice(this);
    if (choice.isEmpty()) {
      host.MsgBox(TextOr(s.Msg_Track_CancelMsg,
                         QStringLiteral("Action cancelled. A different Tracking file was not selected.")));
      break;
    }
    const QString path = QFileInfo(choice).absoluteFilePath();
    if (!tracking::MayWrite(platform::FolderItem(path))) {
      host.MsgBox(QStringLiteral("The file ") + path +
                  QStringLiteral(" is marked as read-only and cannot be selected as a tracking file."));
      continue;
    }
    if (tracking::WritePointer(path)) {
      s.TrackingFilePath = path;
      LoadLastUsedData();
    } else {
      host.Beep();
      s.TrackingFilePath = path;
      ShowStudent(QString(), QString(), QString(), QString());
      tracking::SetActivityIdentity({});
    }
    // Saving is switched on for the opened file only if a first name is known for the activities;
    // otherwise the box is unticked and disabled. It is enabled first so that the tick is set on a
    // live control.
    const bool named = !s.ActivityFirstName.isEmpty();
    s.TrackingChoiceFlag = !named;
    s.TrackingSelectPending = named;
    cbSave->setEnabled(true);
    cbSave->setChecked(named);
    cbSave->setEnabled(named);
    break;
  }
  DoEventsTwice(this);
  ButtonsOn(true);
}

// Pages matters only when a new dialog is made; a dialog that is still open is returned as it is
// and keeps the pages it was built with.
SelectTrackingFile& SelectTrackingFileWindow(Pages* pages) {
  if (!g_dialog || g_dialog->IsClosed()) {
    // A closed dialog may still be inside its own handler: it goes once that has returned.
    if (g_dialog) platform::DeleteAfterWaits(g_dialog);
    // Stored before Event_Open, which processes events: a call arriving in the meantime finds this
    // dialog instead of making a second one.
    g_dialog = new SelectTrackingFile(pages);
    g_dialog->Event_Open();
  }
  return *g_dialog;
}
