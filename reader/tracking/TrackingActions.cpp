/*
 * Takes quiz results from the clipboard into the student's tracking file, and shows, copies or
 * moves that file. Both clipboard handlers parse the text and pass it to RecordResult, which
 * appends a record and returns the message that the handler shows. The report, copy and move
 * actions first look up the tracking file and stop with a message box when it cannot be found or
 * read. The shared state is the settings object, which holds the tracking path and the texts and
 * cancel flag of the backup window, together with the pointer that remembers where the file is. A
 * move has to update both the settings path and the pointer, while a copy changes neither.
 */
#include "TrackingActions.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <filesystem>
#include <system_error>

#include "app/App.h"
#include "platform/Host.h"
#include "platform/SpecialFolders.h"
#include "tracking/Backup.h"
#include "tracking/ResultMessage.h"
#include "tracking/TrackingReport.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingText.h"
#include "window/Pages.h"

namespace {

using platform::Icon;
using tracking::Eol;

// Only offers a filter in the dialog; chooseTarget still checks the ending of the name that comes
// back.
QString fileFilter() { return QStringLiteral("Tracking Files (*.tk4)"); }

QString extensionMessage() {
  const Settings& s = settings();
  // The first configured part decides for both, so configured and built-in wording are never mixed
  // in one message.
  if (!s.Msg_Track_CreateExtMsg1.isEmpty()) return s.Msg_Track_CreateExtMsg1 + Eol() + s.Msg_Track_CreateExtMsg2;
  return QStringLiteral("Tracking file must have .tk4 extension.") + Eol() +
         QStringLiteral("Please enter a tracking file name that ends with: .tk4");
}

// For a lookup that gave a null item; showNotFound covers an item that was resolved but does not
// exist or is a folder.
QString cannotReadMessage() {
  return QStringLiteral("Cannot read Tracking data from: ") + settings().TrackingFilePath + Eol() +
         QStringLiteral("Check that the media is correctly inserted into the drive and try again.");
}

void showNotFound() {
  platform::host().MsgBox(QStringLiteral("Cannot find tracking file ") + settings().TrackingFilePath + Eol() +
                              QStringLiteral("Cannot continue with copy procedure."),
                          Icon::Stop, platform::Buttons::Ok, QStringLiteral("File not found"));
}

void showBackupCancelled() {
  const Settings& s = settings();
  // The configured message decides for the title too, so a configured message is never shown under
  // the built-in title.
  const bool own = !s.Msg_Track_BackupCancelMsg.isEmpty();
  platform::host().MsgBox(own ? s.Msg_Track_BackupCancelMsg
                              : QStringLiteral("Action cancelled. Tracking file not backed up."),
                          Icon::Stop, platform::Buttons::Ok,
                          own ? s.Msg_Track_BackupCancelTitle : QStringLiteral("Backup Cancelled"));
}

void showMoveCancelled() {
  const Settings& s = settings();
  const bool own = !s.Msg_Track_MoveCancelTitle.isEmpty();
  platform::host().MsgBox(own ? s.Msg_Track_MoveCancelMsg : QStringLiteral("Action cancelled. Tracking file not moved."),
                          Icon::Stop, platform::Buttons::Ok,
                          own ? s.Msg_Track_MoveCancelTitle : QStringLiteral("Move Cancelled"));
}

// The save dialog for a copy or a move, asked again until the name ends in ".tk4";
// "" when the student cancels. It asks no "replace?" question: what a chosen file that
// exists means is decided after it (the tracking file itself cancels; another is replaced).
QString chooseTarget(const platform::FolderItem& current) {
  for (;;) {
    const QString choice =
        platform::host().SaveFileDialog(QString(), platform::DocumentsFolder().AbsolutePath(), current.Name(),
                                        fileFilter(), platform::ReplaceQuestion::DontAsk);
    if (choice.isEmpty()) return {};
    // The path is made absolute so that the later same-file check and the pointer do not depend on
    // the current directory.
    if (tracking::HasTk4Extension(choice)) return QFileInfo(choice).absoluteFilePath();
    platform::host().MsgBox(extensionMessage());
  }
}

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// Moves a file over dest in one step where the file system allows it; across file
// systems the copy is made and checked before the original goes.
bool moveFile(const platform::FolderItem& source, const platform::FolderItem& dest) {
  std::error_code error;
  // The error_code overload reports failure without throwing, which lets the next test tell a move
  // between file systems from other failures.
  std::filesystem::rename(fsPath(source.AbsolutePath()), fsPath(dest.AbsolutePath()), error);
  if (error) {
    // Only a cross-device error leads to the copy; after any other error the move is given up with
    // the source untouched.
    if (error != std::errc::cross_device_link) return false;
    bool readOk = false;
    const QByteArray original = source.ReadAll(&readOk);
    if (!readOk || !tracking::ReplaceFile(dest, original)) return false;
    bool copyOk = false;
    // ReadAll sets copyOk before the right-hand side of the || is evaluated, so one condition
    // checks both the bytes and the success of the read.
    if (dest.ReadAll(&copyOk) != original || !copyOk) return false;
  }
  if (!QFileInfo(dest.AbsolutePath()).isFile()) return false;
  // After a rename the source is normally gone already, so this matters for the copy path. It has
  // to stay last: each failing copy step returns before it and leaves the original in place, which
  // is what MoveTrackingFile tells the student.
  if (QFileInfo::exists(source.AbsolutePath())) source.Delete();
  return true;
}

}  // namespace

// The pages window may be null, so the cursor is changed only when there is one.
void TrackingActions::SetArrowCursor() {
  if (pages_) pages_->setCursor(Qt::ArrowCursor);
}

// Builds the text to show and, when all checks pass, appends the record. The checks run from the
// file lookup to the pointer file to the ending of the path, and the first that fails decides the
// text. An empty return tells both callers to show no message. inPlace selects how the title is
// formed and which wording is used.
QString TrackingActions::RecordResult(const tracking::ResultMessage& m, bool inPlace) {
  Settings& s = settings();
  const QString title = inPlace ? tracking::InPlaceResultTitle(m.title, s.TitleID)
                                : tracking::ClipboardResultTitle(m.title, s.TitleID);
  const platform::FolderItem item = tracking::RememberedItem();
  if (item.IsNull()) {
    return QStringLiteral("Cannot read Tracking data from: ") + s.TrackingFilePath + Eol() +
           (inPlace ? QStringLiteral("Check that the media is correctly inserted into the drive and try again.")
                    : QStringLiteral("Check that the media is correctly inserted into the drive or select a Tracking "
                                     "file."));
  }
  const QString path = item.AbsolutePath();
  const QString record = tracking::RecordText(tracking::ResultOf(m, title));
  // The values are joined as text, not calculated: correct "8", possible "10" and score "80" give
  // "You correctly answered 8 out of 10 questions.", a blank line and "Your score is: 80". Most
  // outcomes below start with this text, so the student sees the score even when nothing is saved.
  const QString head = QStringLiteral("You correctly answered ") + m.correct + QStringLiteral(" out of ") + m.possible +
                       QStringLiteral(" questions.") + Eol() + Eol() + QStringLiteral("Your score is: ") + m.score +
                       Eol() + Eol();
  const auto notSavedHere = [&head](const QString& cause) {
    return head + tracking::NotSavedLine(cause) + Eol() + Eol() +
           QStringLiteral("To save results, insert the media containing your tracking file or click File, Change "
                          "Tracking Options to select a tracking file.");
  };
  // The item could be resolved but nothing exists at its path, for example because the drive is
  // not inserted; nothing is written in that case.
  if (!item.Exists()) return notSavedHere(tracking::TargetRefusal(path));
  if (tracking::PointerFile().IsNull()) return {};
  if (!tracking::EndsInTK4(s.TrackingFilePath)) {
    if (inPlace)
      return head + QStringLiteral("Your results have not been saved. You have not selected a Tracking file or you "
                                   "have turned tracking off.") +
             Eol();
    // With tracking turned off the student gets the score alone, without a warning about a missing
    // file.
    return s.TrackingEnabled
               ? head + QStringLiteral("No tracking file has been selected. Your data has NOT  been saved:") + Eol()
               : head;
  }
  // The shared writer takes the file the pointer names, refusing only one that is no
  // tracking file.
  QString cause;
  // Any outcome other than Saved is reported as not saved, with the cause filled in by the writer.
  if (tracking::AppendTrackingRecord(path, record, &cause) != tracking::AppendOutcome::Saved) return notSavedHere(cause);
  return head + QStringLiteral("Your data has been saved in:") + Eol() + path;
}

// Handles a result that arrives on the clipboard. Text that is no result message leaves through
// the early return before the clipboard is touched, so something the student copied stays there.
void TrackingActions::GetClipBoardResults() {
  platform::Host& host = platform::host();
  const QString text = host.ClipboardText();
  if (!text.isEmpty()) {
    // The reader's own hand-off to an outside player, or text that is no message.
    if (tracking::IsHandOffText(text) || !tracking::IsResultMessage(text)) return;
    if (pages_ && pages_->ClipTimer) pages_->ClipTimer->SetMode(0);
    // Emptied before the result is recorded and the message box opens, so that a further call does
    // not find the same message and record it twice.
    host.SetClipboardText(QString());
  }
  const tracking::ResultMessage m = tracking::ParseResultMessage(text);
  if (!tracking::CarriesResult(m)) {
    SetArrowCursor();
    return;
  }
  const QString message = RecordResult(m, false);
  if (!message.isEmpty())
    host.MsgBox(message, Icon::None, platform::Buttons::Ok, settings().Message_QC_YourResults);
}

void TrackingActions::CloseAndSaveInPlace() {
  platform::Host& host = platform::host();
  // Nothing between here and SetArrowCursor at the end returns early; a new early return would
  // leave the wait cursor showing.
  if (pages_) pages_->setCursor(Qt::WaitCursor);
  const QString text = host.ClipboardText();
  // The text has already been read into a local variable, so emptying the clipboard loses nothing
  // for the parsing below and keeps the same result from being picked up again.
  if (!text.isEmpty()) host.SetClipboardText(QString());
  const tracking::ResultMessage m = tracking::ParseResultMessage(text);
  const QString message = tracking::CarriesResult(m) ? RecordResult(m, true) : QString();
  if (!m.possible.isEmpty() && !message.isEmpty()) host.MsgBox(message);
  // The window is not closed or deleted here; only its top is set to -1000, and the object stays
  // available through pages_.
  if (pages_ && pages_->IP_HTML) SetWindowTop(pages_->IP_HTML, -1000);
  SetArrowCursor();
}

void TrackingActions::DisplayTrackingData() {
  Settings& s = settings();
  platform::Host& host = platform::host();
  const platform::FolderItem item = tracking::RememberedItem();
  if (item.IsNull()) {
    host.MsgBox(cannotReadMessage());
    return;
  }
  const QString path = item.AbsolutePath();
  const QString text = ReadTrackingFile(QString(), path);
  // A file that holds only white space is treated like one that could not be read, so no empty
  // report is produced.
  if (text.trimmed().isEmpty()) {
    host.MsgBox(QStringLiteral("Cannot read Tracking data from: ") + s.TrackingFilePath);
    return;
  }
  const tracking::Student student = tracking::StudentOf(tracking::SplitFields(text));
  // The student's section and ID and the label defaults go into the settings first, because the
  // settings object is handed to TrackingReportLines below.
  s.StudentSection = student.section;
  s.StudentID = student.id;
  FillReportLabelDefaults(s);

  QByteArray page;
  for (const QString& line : TrackingReportLines(text, s.BookTitle, path, host.Now(), s))
    page += line.toUtf8() + Eol().toUtf8();
  // The name is fixed, so each report replaces the previous one in the temporary folder instead of
  // adding another file.
  const platform::FolderItem file = platform::TemporaryFolder().Child(QStringLiteral("study.htm"));
  if (!tracking::ReplaceFile(file, page)) {
    host.MsgBox(QStringLiteral("The tracking report could not be written: ") + file.AbsolutePath());
    return;
  }
  const QUrl url = QUrl::fromLocalFile(file.AbsolutePath());
  // Checked before either way of opening, so a page that the platform would run instead of display
  // is not handed on.
  if (platform::WouldRunWhenOpened(url)) return;
  if (s.PlatformName == QLatin1String("Windows") || s.PlatformName == QLatin1String("Linux"))
    host.OpenUrl(url);
  else if (s.PlatformName == QLatin1String("Mac"))
    host.StartProgram(QStringLiteral("open"), {QStringLiteral("-a"), QStringLiteral("Safari"), url.toString()},
                      QString());
}

void TrackingActions::CopyTrackingFile() {
  Settings& s = settings();
  platform::Host& host = platform::host();
  // The window gets its texts through the settings, and its answer is read from this flag and not
  // from the result of exec. The flag must be reset first, or a cancel from an earlier copy or
  // move would end this one as well.
  s.BackupBoxCancelled = false;
  s.BackupBoxTitle = QStringLiteral("Back Up Tracking File");
  s.BackupBoxMessage = QStringLiteral(
      "You can back up your tracking file to any folder or device accessible from this computer. The backup process "
      "leaves your original file in its current location and makes a copy of it in the location that you select.");
  BackupWindow(pages_).exec();
  if (s.BackupBoxCancelled) return;

  const platform::FolderItem current = tracking::RememberedItem();
  if (current.IsNull()) {
    host.MsgBox(cannotReadMessage());
    return;
  }
  if (!current.Exists() || current.IsFolder()) {
    showNotFound();
    return;
  }
  const QString target = chooseTarget(current);
  // A copy onto the tracking file itself is treated as a cancel, so the file is never opened as
  // its own target.
  if (target.isEmpty() || tracking::MaybeSameFile(target, current.AbsolutePath())) {
    showBackupCancelled();
    return;
  }
  const platform::FolderItem dest(target);
  // The || stops at the first failure, so no copy is tried when MayWrite refuses the target.
  // Settings path and pointer are left alone, and later results still go to the original file.
  if (!tracking::MayWrite(dest) || !tracking::CopyFile(current, dest)) {
    host.MsgBox(QStringLiteral("The Tracking file could not be copied to: ") + target, Icon::Stop,
                platform::Buttons::Ok, QStringLiteral("Backup Cancelled"));
    return;
  }
  host.MsgBox(TextOr(s.Msg_Track_CreateSavedAs, QStringLiteral("Your Tracking file has been saved as: ")) +
                  Eol() + dest.AbsolutePath() + Eol() + Eol() +
                  TextOr(s.Msg_CreateSavedNote, QStringLiteral("Make a note of this location so you can "
                                                                       "easily find your backup in the future.")),
              Icon::Note, platform::Buttons::Ok, QStringLiteral("Backup Complete"));
}

void TrackingActions::MoveTrackingFile() {
  Settings& s = settings();
  platform::Host& host = platform::host();
  s.BackupBoxCancelled = false;
  s.BackupBoxTitle = QStringLiteral("Move Tracking File");
  s.BackupBoxMessage =
      QStringLiteral("Your Tracking file will be erased from its current location and moved to the new location you "
                     "specify.");
  BackupWindow(pages_).exec();
  if (s.BackupBoxCancelled) return;

  // The location is kept as text beside the looked-up item because an empty pointer is tested
  // separately below.
  const QString location = tracking::ReadPointer().location;
  const platform::FolderItem current = tracking::LookUp(location);
  if (current.IsNull()) {
    host.MsgBox(cannotReadMessage());
    return;
  }
  if (location.isEmpty() || !current.Exists() || current.IsFolder()) {
    showNotFound();
    return;
  }
  const QString target = chooseTarget(current);
  if (target.isEmpty()) {
    showMoveCancelled();
    return;
  }
  if (tracking::MaybeSameFile(target, current.AbsolutePath())) {
    showBackupCancelled();
    return;
  }
  const platform::FolderItem dest(target);
  if (!tracking::MayWrite(dest)) {
    showMoveCancelled();
    return;
  }
  // The move comes before any change to the settings or the pointer, so after a failure both still
  // name the old location.
  if (!moveFile(current, dest)) {
    host.MsgBox(QStringLiteral("The Tracking file could not be moved to: ") + target + Eol() +
                    QStringLiteral("It is still in: ") + current.AbsolutePath(),
                Icon::Stop, platform::Buttons::Ok, QStringLiteral("Move Cancelled"));
    return;
  }
  // Set before the pointer is written, so the settings name the new place even when that write
  // fails and the message below shows the right path.
  s.TrackingFilePath = dest.AbsolutePath();
  if (!tracking::WritePointer(s.TrackingFilePath)) {
    // The file has moved, but the program could not note where: the student has to
    // choose it again.
    host.MsgBox(QStringLiteral("Your Tracking file has been moved to: ") + s.TrackingFilePath + Eol() +
                    QStringLiteral("Choose it with File, Change Tracking Options, Open before you go on."),
                Icon::Caution, platform::Buttons::Ok,
                TextOr(s.Msg_Track_MoveCompTitle, QStringLiteral("Move Complete")));
    return;
  }
  host.MsgBox(TextOr(s.Msg_Track_MoveCompSavedIn, QStringLiteral("Your data has been saved in:")) + Eol() +
                  s.TrackingFilePath,
              Icon::Note, platform::Buttons::Ok,
              TextOr(s.Msg_Track_MoveCompTitle, QStringLiteral("Move Complete")));
}
