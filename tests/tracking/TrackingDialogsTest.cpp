// The Tracking Options dialog, the identity and instructor dialogs and the back-up box.

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "LoopbackServer.h"
#include "TrackingFixture.h"
#include "app/KeyFilters.h"
#include "menus/MenuHandlers.h"
#include "menus/MyMenuBar.h"
#include "platform/PngExporter.h"
#include "tracking/Backup.h"
#include "tracking/GetInstructorID.h"
#include "tracking/SelectTrackingFile.h"
#include "tracking/TrackingData.h"
#include "tracking/TrackingStudent.h"
#include "window/Controls.h"

namespace {

// The fields run first name, last name, ID, section. The closing bar lets a test append results
// directly, each as six fields: title, date, time, correct, possible and score.
const QString kAnn = QStringLiteral("|Ann|Lee|S100|B2|");

// Types the identity into the identity dialog once it is shown, and presses Continue
// (or Cancel when first is empty).
void AnswerIdentity(const QString& first, const QString& last, const QString& id, const QString& section) {
  // Call this before the click that opens the dialog, because that click does not return until the
  // dialog is answered. The lambda copies the four strings because it runs after this function has
  // returned and its arguments are gone.
  WhenModal<TrackingData>([=](TrackingData& dialog) {
    TrackingData* d = &dialog;
    if (first.isEmpty()) {
      d->pbCancel->click();
      return;
    }
    d->efFirstname->setText(first);
    d->efLastname->setText(last);
    d->efID->setText(id);
    d->efSection->setText(section);
    // Continue starts disabled, and the timer's check of the fields is what enables it. Calling
    // the check by hand avoids waiting for the timer; without it the click below would hit a
    // disabled button and do nothing.
    d->Timer1_Action();
    d->pbContinue->click();
  });
}

void PressKey(QWidget* w, int key) {
  // sendEvent delivers at once and straight to the given widget, so keyboard focus plays no part
  // and the event can live on the stack.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

class DialogTest : public TrackingTest {
 protected:
  SelectTrackingFile& Open() { return SelectTrackingFileWindow(nullptr); }
  MyMenuBar& Menu() { return AppObject().MyMenu(); }
};

}  // namespace

TEST(SelectTrackingFilePlacement, OverTheReaderWindow) {
  const QSize d(620, 450);
  const QRect reader(0, 0, 1024, 768);
  // The left edge is centred over the reader: (1024 - 620) / 2 = 202 in each case. Only the top
  // depends on the position word. Lower-case "top", an empty word and an unknown word all give
  // 100, the same as TOP.
  const struct {
    const char* position;
    int top;
  } cases[] = {{"TOP", 100}, {"top", 100}, {"", 100}, {"elsewhere", 100}, {"CENTER", 184}, {"BOTTOM", 358},
               {"DEFAULT", 256}};
  for (const auto& c : cases)
    EXPECT_EQ(SelectTrackingFile::Placement(reader, d, true, c.position, 50, 1), QPoint(202, c.top)) << c.position;
  // With the flag off the position word is ignored: BOTTOM gives 100 here, not the 358 of the
  // table.
  EXPECT_EQ(SelectTrackingFile::Placement(reader, d, false, "BOTTOM", 50, 1), QPoint(202, 100));
  // A reader narrower than the dialog gives a negative left edge, (500 - 620) / 2 = -60. The
  // result is not held at zero.
  EXPECT_EQ(SelectTrackingFile::Placement(QRect(0, 0, 500, 768), d, true, "TOP", 50, 1).x(), -60);
  // A reader that starts at 120 moves the top to 140, so 100 is neither a fixed value nor a plain
  // offset from the reader, which would give 220.
  EXPECT_EQ(SelectTrackingFile::Placement(QRect(0, 120, 1024, 768), d, true, "TOP", 50, 1).y(), 140);
}

// Opening the dialog does more than fill labels. It also sets the activity name and e-mail in the
// settings from the student in the file, before any button is pressed.
TEST_F(DialogTest, OpensOnTheLastUsedFile) {
  CurrentFile(QStringLiteral("t.tk4"), kAnn + QStringLiteral("BIO Quiz|d|t|3|4|75.00%|"));
  settings().TrackingSelectPending = true;
  SelectTrackingFile& d = Open();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Tracking Options"));
  EXPECT_EQ(d.lbInfo[0]->text(), QStringLiteral("Ann Lee"));
  EXPECT_EQ(d.lbInfo[1]->text(), QStringLiteral("S100"));
  EXPECT_EQ(d.lbInfo[2]->text(), QStringLiteral("B2"));
  EXPECT_EQ(d.lbInfo[3]->text(), Path(QStringLiteral("t.tk4")));
  // An ID without an at sign becomes an address by adding the default domain.
  EXPECT_EQ(settings().ActivityEmail, QStringLiteral("S100@example.edu"));
  EXPECT_EQ(settings().ActivityFullName, QStringLiteral("Ann Lee"));
  EXPECT_TRUE(d.cbSave->isChecked());
  // The buttons and the check box are different classes, so the casts give the braced list the one
  // element type that the loop needs.
  for (QWidget* w : {static_cast<QWidget*>(d.pbContinue), static_cast<QWidget*>(d.pbCancel),
                     static_cast<QWidget*>(d.pbCreate), static_cast<QWidget*>(d.pbChange),
                     static_cast<QWidget*>(d.cbSave)})
    EXPECT_TRUE(w->isEnabled());
  EXPECT_LT(d.pbContinue->x(), d.pbCancel->x());
  EXPECT_TRUE(settings().TrackingWindowOpened);
  d.pbCancel->click();

  EXPECT_EQ(tracking::ActivityEmailFor(QStringLiteral("a@b@c")), QStringLiteral("abc@example.edu"));
  EXPECT_EQ(tracking::ActivityEmailFor(QStringLiteral("ann@school.example")), QStringLiteral("ann@school.example"));

  // No pointer: no student, saving off; Mac puts Cancel first; interface texts replace
  // only what they give.
  tracking::PointerFile().Delete();
  settings().PlatformName = QStringLiteral("Mac");
  settings().Msg_Track_OptionsTitle = QStringLiteral("Suivi");
  // The pointer is read again for a new dialog. Nothing of the student shown in the first one may
  // carry over, which is why the labels are checked against a different object.
  SelectTrackingFile& e = Open();
  EXPECT_NE(&e, &d);
  // The label joins first and last name with a space, so a student without names leaves just that
  // space.
  EXPECT_EQ(e.lbInfo[0]->text(), QStringLiteral(" "));
  EXPECT_TRUE(e.lbInfo[1]->text().isEmpty());
  EXPECT_FALSE(e.cbSave->isChecked());
  // The switch was still on from the first half of the test; opening without a pointer turns it
  // off, before OK or Cancel.
  EXPECT_FALSE(settings().TrackingSelectPending);
  EXPECT_EQ(e.pbCancel->x(), 388);
  EXPECT_EQ(e.pbContinue->x(), 500);
  EXPECT_EQ(e.windowTitle(), QStringLiteral("Suivi"));
  // Only the title text was set above, so this button falls back to its built-in English label.
  EXPECT_EQ(e.pbCreate->text(), QStringLiteral("C&reate..."));
  e.pbCancel->click();
}

// The pointer is well formed but names a file that does not exist, as when a drive is out. The
// dialog shows saving as off, yet leaves the remembered path and the pointer alone and gives no
// message, so the file can be found again later.
TEST_F(DialogTest, AStalePointerIsKept) {
  settings().TrackingSelectPending = true;
  settings().TrackingFilePath = QStringLiteral("/kept.tk4");
  tracking::WritePointer(Path(QStringLiteral("deleted.tk4")));
  SelectTrackingFile& stale = Open();
  EXPECT_FALSE(stale.cbSave->isChecked());
  EXPECT_EQ(settings().TrackingFilePath, QStringLiteral("/kept.tk4"));
  EXPECT_TRUE(tracking::PointerFile().Exists());
  EXPECT_TRUE(host.host.messages.isEmpty());
  stale.pbCancel->click();
}

// A damaged pointer met while a tracking file is in use ends the dialog's look at it: the
// save switch, the labels and the activity identity stay, and OK names the file again.
TEST_F(DialogTest, ADamagedPointerFromTheMenuKeepsSavingOnAndOkNamesTheFileAgain) {
  const QString path = CurrentFile(QStringLiteral("t.tk4"), kAnn + QStringLiteral("BIO Quiz|d|t|3|4|75.00%|"));
  Settings& s = settings();
  s.TrackingEnabled = true;
  s.TrackingSelectPending = true;
  // The header, the switches and the identity are set by hand to stand for a session already
  // saving. The checks inside the dialog can then tell values that were kept from values that were
  // set anew.
  s.StudentHeader = kAnn;
  tracking::SetActivityIdentity({QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("S100"),
                                 QStringLiteral("B2")});
  OpenWindow();
  // A good pointer holds the path in base64. This text contains characters outside that alphabet,
  // so it cannot be decoded to a path.
  Put(tracking::PointerFile().Path(), "%%% this is no pointer");
  // The handler has to be in place before the menu action, which opens the dialog modally and
  // returns only when it is closed. That makes the captures by reference safe to use here: the
  // locals outlive the call.
  WhenModal<SelectTrackingFile>([&](SelectTrackingFile& d) {
    EXPECT_TRUE(d.cbSave->isChecked());
    EXPECT_TRUE(d.lbInfo[0]->text().isEmpty());  // as a fresh dialog has them: nothing emptied or set
    EXPECT_TRUE(d.lbInfo[3]->text().isEmpty());
    // The damaged pointer is already deleted while the dialog is still open, so the file that
    // exists after OK must have been written by OK.
    EXPECT_FALSE(tracking::PointerFile().Exists());
    EXPECT_EQ(s.TrackingFilePath, path);
    EXPECT_EQ(s.ActivityFullName, QStringLiteral("Ann Lee"));
    EXPECT_EQ(s.ActivitySection, QStringLiteral("B2"));
    d.pbContinue->click();
  });
  // Item 3 is the tracking options entry, the one that stays visible even when saving is off.
  pages->menus().mnuFile_Action(3);
  EXPECT_EQ(Texts(), QStringList{QStringLiteral(
                         "A problem occurred with the temporary file that points to the last-used Tracking file. The "
                         "temporary file has been deleted and will be recreated when you select a Tracking file.")});
  EXPECT_TRUE(s.TrackingSelectPending);
  EXPECT_EQ(s.TrackingFilePath, path);
  // The path in the settings survived the damaged pointer, and OK writes a new pointer from it.
  EXPECT_EQ(tracking::RememberedItem().AbsolutePath(), path);
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(Menu().mnuFile[i].Visible()) << i;
  // Saving goes on into that file.
  EXPECT_EQ(tracking::AppendTrackingRecord(path, QStringLiteral("BIO Lab|d|t|1|1|100.00%|")),
            tracking::AppendOutcome::Saved);
  EXPECT_TRUE(ReadTrackingFile(QString(), path).endsWith(QStringLiteral("BIO Lab|d|t|1|1|100.00%|")));
}

TEST_F(DialogTest, OkTakesTheChoiceShown) {
  settings().TrackingEnabled = true;
  // With no tracking file: saving off, only the options item left in the File menu.
  SelectTrackingFile& none = Open();
  none.pbContinue->click();
  EXPECT_TRUE(none.IsClosed());
  // Saving off is stored as the word None in the path setting, not as an empty path. Code that
  // reads the path has to expect that word.
  EXPECT_EQ(settings().TrackingFilePath, QStringLiteral("None"));
  EXPECT_TRUE(settings().TrackingDialogDone);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Menu().mnuFile[i].Visible(), i == 3) << i;

  // With a tracking file: the pointer holds its path and the student comes from it.
  const QString path = CurrentFile(QStringLiteral("t.tk4"), kAnn);
  // The first OK left saving off and the dialog marked as done. Both are put back so that the
  // checks below see the effect of the second OK alone.
  settings().TrackingSelectPending = true;
  settings().TrackingDialogDone = false;
  SelectTrackingFile& d = Open();
  d.pbContinue->click();
  EXPECT_TRUE(d.IsClosed());
  EXPECT_EQ(settings().TrackingFilePath, path);
  EXPECT_EQ(settings().StudentHeader, kAnn);
  // The pointer file is the UTF-8 path in base64 followed by one line feed. UTF-8 comes first so
  // that paths with accents survive.
  EXPECT_EQ(Bytes(tracking::PointerFile().AbsolutePath()), path.toUtf8().toBase64() + "\n");
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(Menu().mnuFile[i].Visible()) << i;

  // A ".tk4" path with no file behind it: a message, and nothing rewritten.
  const QByteArray pointer = Bytes(tracking::PointerFile().AbsolutePath());
  SelectTrackingFile& m = Open();
  // The path is changed after the dialog has opened, so the check that fails is the one OK makes
  // itself and not the one made on opening.
  settings().TrackingFilePath = Path(QStringLiteral("deleted.tk4"));
  m.pbContinue->click();
  // A refused OK leaves the dialog open, so the student can insert the drive and press OK again,
  // choose another file or cancel.
  EXPECT_FALSE(m.IsClosed());
  EXPECT_EQ(Texts().last(), QStringLiteral("Cannot read Tracking file: ") + Path(QStringLiteral("deleted.tk4")) +
                                QStringLiteral("\nCheck that the media is correctly inserted into the drive, then try "
                                               "again."));
  EXPECT_EQ(Bytes(tracking::PointerFile().AbsolutePath()), pointer);
  m.pbCancel->click();
}

// Choosing another file takes effect at once, in the settings and in the pointer, without waiting
// for OK. Cancel therefore has to restore both from what was noted when the dialog opened;
// restoring just one would leave the next start on the other file.
TEST_F(DialogTest, CancelPutsBackTheChoiceOfTheOpening) {
  const QString first = CurrentFile(QStringLiteral("first.tk4"), kAnn);
  const QString second = Path(QStringLiteral("second.tk4"));
  WriteTrackingFile(QStringLiteral("|Bo|Ray|S200|C1|"), second);
  settings().TrackingSelectPending = true;
  SelectTrackingFile& d = Open();
  host.host.openFileAnswers = {second};
  d.pbChange->click();
  EXPECT_EQ(settings().TrackingFilePath, second);
  EXPECT_EQ(d.lbInfo[0]->text(), QStringLiteral("Bo Ray"));
  EXPECT_EQ(tracking::RememberedItem().AbsolutePath(), second);
  d.pbCancel->click();
  EXPECT_EQ(settings().TrackingFilePath, first);
  EXPECT_TRUE(settings().TrackingSelectPending);
  // Cancel counts as an answer and sets this flag, unlike closing the window.
  EXPECT_TRUE(settings().TrackingDialogDone);
  EXPECT_EQ(tracking::RememberedItem().AbsolutePath(), first);
}

TEST_F(DialogTest, OnlyOkAndCancelCloseIt) {
  SelectTrackingFile& d = Open();
  d.show();
  // QDialog would by default reject on Escape and press a button on Return. Both keys must be
  // swallowed here, at the dialog and at the button, or a stray key would answer the question.
  PressKey(&d, Qt::Key_Escape);
  PressKey(d.pbContinue, Qt::Key_Return);
  EXPECT_FALSE(d.IsClosed());
  EXPECT_FALSE(settings().TrackingDialogDone);
  // The window manager's close ends it without an answer: the start-up then quits.
  d.close();
  EXPECT_TRUE(d.IsClosed());
  // This flag tells the two ways out apart: OK and Cancel set it, a closed window leaves it false.
  EXPECT_FALSE(settings().TrackingDialogDone);
  EXPECT_TRUE(settings().TrackingWindowOpened);
}

TEST_F(DialogTest, CreateMakesANewTrackingFile) {
  settings().StudentHeader = kAnn;
  SelectTrackingFile& d = Open();
  const QString made = Path(QStringLiteral("Results.TK4"));
  // One click on Create uses both answers. The .txt name is refused with a message and the save
  // dialog comes up again. The second name passes because the extension is compared without regard
  // to case.
  host.host.saveFileAnswers = {Path(QStringLiteral("results.txt")), made};
  AnswerIdentity(QStringLiteral("Zoë"), QStringLiteral("Lee|Smith"), QStringLiteral(" 42 "),
                 QStringLiteral("A twenty-five char value"));
  d.pbCreate->click();
  // The suggested name uses the trimmed ID, 42, while the file itself keeps the blanks as typed.
  EXPECT_EQ(host.host.fileDialogs[0].suggestedName, QStringLiteral("Tracking-42.tk4"));
  EXPECT_EQ(host.host.fileDialogs[0].replace, platform::ReplaceQuestion::Ask);  // the only guard of Create
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("Tracking file must have .tk4 extension.\nPlease enter a tracking "
                                                "file name that ends with: .tk4")});
  // The bar separates fields, so one inside a name would shift all that follow; it becomes a dash,
  // and Lee|Smith is stored as Lee-Smith. The section is cut from 24 characters to 20.
  EXPECT_EQ(ReadTrackingFile(QString(), made), QStringLiteral("|Zoë|Lee-Smith| 42 |A twenty-five char v|"));
  EXPECT_EQ(settings().StudentSection, QStringLiteral("A twenty-five char v"));
  EXPECT_EQ(settings().TrackingFilePath, made);
  EXPECT_EQ(tracking::RememberedItem().AbsolutePath(), made);
  EXPECT_TRUE(d.cbSave->isChecked());
  // A new file turns saving on at once, though OK has not been pressed.
  EXPECT_TRUE(settings().TrackingSelectPending);
  EXPECT_EQ(d.lbInfo[0]->text(), QStringLiteral("Zoë Lee-Smith"));
  EXPECT_FALSE(d.IsClosed());
  EXPECT_TRUE(d.pbCreate->isEnabled());
  d.pbCancel->click();
  EXPECT_TRUE(QFileInfo::exists(made));  // Cancel keeps the new file on disk
}

// Four attempts share one dialog: identity cancelled, save dialog dismissed, file not creatable,
// identity cancelled with a replaced message text. Messages pile up and are compared at the end,
// so their order matters.
TEST_F(DialogTest, CreateCancelledOrFailedChangesNothing) {
  settings().StudentHeader = kAnn;
  SelectTrackingFile& d = Open();
  AnswerIdentity(QString(), {}, {}, {});
  d.pbCreate->click();
  EXPECT_EQ(settings().StudentHeader, kAnn);  // a cancel keeps the loaded student
  AnswerIdentity("Bo", "Ray", "7", "C");
  d.pbCreate->click();  // the save dialog is dismissed
  // The identity is taken over as soon as its dialog is accepted, before a file name is asked for.
  // Dismissing the save dialog does not bring the earlier student back.
  EXPECT_EQ(settings().StudentHeader, QStringLiteral("|Bo|Ray|7|C|"));
  // The name is let through, but no file can be made there.
  QDir(dir.path()).mkdir(QStringLiteral("new.tk4"));
  // A folder of that name already stands there, so the extension is accepted but opening it as a
  // file for writing fails.
  host.host.saveFileAnswers = {Path(QStringLiteral("new.tk4"))};
  AnswerIdentity("Bo", "Ray", "7", "C");
  d.pbCreate->click();
  // The text is set between attempts, so it must be looked up when the message is shown and not
  // once when the dialog is built.
  settings().Msg_Track_CancelMsg = QStringLiteral("Nothing made.");
  AnswerIdentity(QString(), {}, {}, {});
  d.pbCreate->click();
  EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Action cancelled. No Tracking file created."),
                                  QStringLiteral("Action cancelled. No Tracking file created."),
                                  QStringLiteral("The Tracking file could not be created: ") +
                                      Path(QStringLiteral("new.tk4")),
                                  QStringLiteral("Nothing made.")}));
  // None of the failed attempts may leave a pointer, or the next opening would look for a file
  // that was not made.
  EXPECT_FALSE(tracking::PointerFile().Exists());
  EXPECT_FALSE(d.cbSave->isChecked());
  d.pbCancel->click();
}

// A new file whose pointer cannot be written: no student is shown, and none from before
// stays in the activity identity, as after Open.
TEST_F(DialogTest, CreateWithoutAPointerLeavesNoEarlierStudent) {
  CurrentFile(QStringLiteral("old.tk4"), QStringLiteral("|Bo|Ray|S200|C1|"));
  SelectTrackingFile& d = Open();
  ASSERT_EQ(settings().ActivityFullName, QStringLiteral("Bo Ray"));
  // The check refuses the pointer by its file name and lets all else through, so the tracking file
  // is created and just the step after it fails.
  tracking::SetWriteCheck(
      [](const platform::FolderItem& i) { return i.Name() != QLatin1String("ZRV-savedfolder.dat"); });
  const QString made = Path(QStringLiteral("new.tk4"));
  host.host.saveFileAnswers = {made};
  AnswerIdentity(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("S100"), QStringLiteral("B2"));
  d.pbCreate->click();
  // The beep is checked because the file itself was made with the right student; what failed is
  // remembering it.
  EXPECT_EQ(host.host.beepCount, 1);
  EXPECT_EQ(ReadTrackingFile(QString(), made), kAnn);
  EXPECT_EQ(d.lbInfo[0]->text(), QStringLiteral(" "));
  // The identity is compared with the old student instead of an exact value: what matters is that
  // results cannot go out under Bo Ray's name, ID or section.
  EXPECT_NE(settings().ActivityFullName, QStringLiteral("Bo Ray"));
  EXPECT_NE(settings().ActivitySection, QStringLiteral("C1"));
  EXPECT_FALSE(settings().ActivityEmail.startsWith(QLatin1String("S200")));
  d.pbCancel->click();
}

TEST_F(DialogTest, OpenTakesAnotherFile) {
  const QString unnamed = Path(QStringLiteral("unnamed.tk4"));
  // The first name is empty, which makes the student incomplete though the file itself reads well.
  WriteTrackingFile(QStringLiteral("||Lee|S1|B|"), unnamed);
  const QString locked = Path(QStringLiteral("locked.tk4"));
  WriteTrackingFile(kAnn, locked);
  tracking::SetWriteCheck([](const platform::FolderItem& i) { return !i.Path().contains(QLatin1String("locked")); });
  SelectTrackingFile& d = Open();
  // Both answers serve one click: the locked file is refused with a message and the file dialog is
  // shown again.
  host.host.openFileAnswers = {locked, unnamed};
  d.pbChange->click();
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("The file ") + locked +
                                 QStringLiteral(" is marked as read-only and cannot be selected as a tracking file.")});
  // The file is taken as the current one, but without a first name saving is off and its check box
  // is disabled, so the student cannot switch it on.
  EXPECT_EQ(settings().TrackingFilePath, unnamed);
  EXPECT_FALSE(d.cbSave->isChecked());
  EXPECT_FALSE(d.cbSave->isEnabled());
  EXPECT_FALSE(settings().TrackingSelectPending);
  d.pbContinue->click();
  // OK goes by the save switch and not by the chosen path: with saving off the path is replaced by
  // None.
  EXPECT_EQ(settings().TrackingFilePath, QStringLiteral("None"));
}

TEST_F(DialogTest, ResettingSubmitMarks) {
  const QString path = CurrentFile(QStringLiteral("t.tk4"), QString());
  // QFile::copy does not overwrite, so the file just made has to go before the fixture can take
  // its place under the same path.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("submitted.tk4")), path));
  SelectTrackingFile& d = Open();
  // The one queued answer is used by the first call, which must leave the bytes alone. The second
  // call meets no queued Cancel and does the reset.
  host.host.msgBoxAnswers = {platform::Answer::Cancel};
  d.buttonbar_ConstructContextualMenu(5, 5);
  EXPECT_EQ(Bytes(path), Bytes(Fixture(QStringLiteral("submitted.tk4"))));
  d.buttonbar_ConstructContextualMenu(5, 5);
  // The results come back in their old order with titles, dates and scores unchanged; the reset
  // touches nothing but the marks.
  EXPECT_EQ(ReadTrackingFile(QString(), path),
            kAnn + QStringLiteral("BIO Cells quiz|3/15/24|10:30 AM|3|4|75.00%|BIO Lab 2|3/16/24|9:00 AM|1|2|50.00%|"
                                  "BIO Lab 3|3/17/24|9:00 AM|2|2|100.00%|"));
  EXPECT_EQ(Texts().last(), QStringLiteral("The Tracking result submit flags have been reset.\n\nAll results will be "
                                           "sent the next timeTracking Data is submitted."));
  // A file that does not read whole is left alone and the student is told.
  Put(path, Bytes(Fixture(QStringLiteral("damaged.tk4"))));
  d.buttonbar_ConstructContextualMenu(5, 5);
  // The comparison is on raw bytes: writing back what could be read of a damaged file would lose
  // the rest for good.
  EXPECT_EQ(Bytes(path), Bytes(Fixture(QStringLiteral("damaged.tk4"))));
  EXPECT_TRUE(Texts().last().startsWith(QLatin1String("The Tracking result submit flags could not be reset")));
  d.pbCancel->click();
}

TEST_F(DialogTest, TheStripPictureOfAWebBook) {
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  QImage strip(620, 25, QImage::Format_RGB32);
  strip.fill(Qt::blue);
  QByteArray png;
  {
    // The inner block ends the buffer before the bytes are used, so the picture is complete in the
    // array when the server gets it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    strip.save(&buffer, "PNG");
  }
  Settings& s = settings();
  s.BookFileName = QStringLiteral("Book");
  s.TempFolderWritable = true;
  QDir(dir.path()).mkdir(QStringLiteral("Book"));
  const QString local = Path(QStringLiteral("Book/buttonbar.png"));
  // A 403 is reported in words and other failures by their number. The server sends the real
  // picture as the body even with an error status, so a fetch that ignored the status would show
  // it and fail the test.
  const struct {
    const char* name;
    int status;
    const char* message;  // "" for none
    bool picture;
  } cases[] = {{"ok", 200, "", true}, {"missing", 404, "Error during HTTP file transfer: 404", false},
               {"forbidden", 403, "Error during HTTP file transfer: Path error", false},
               {"server error", 500, "Error during HTTP file transfer: 500", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.host.messages.clear();
    // Without this the picture saved by the first case would be found in the book folder, and the
    // later cases would not ask the server at all.
    QFile::remove(local);
    const QString prefix = QStringLiteral("/") + QString::fromLatin1(c.name) + QStringLiteral("/");
    server.Serve(prefix + QStringLiteral("buttonbar.png"), png, c.status);
    s.PageLoc = server.Url(prefix);
    SelectTrackingFile& d = Open();
    EXPECT_EQ(Texts().join('|'), QString::fromLatin1(c.message));
    EXPECT_EQ(!d.buttonbar->Backdrop.isNull(), c.picture);
    // A fetched picture is both shown and stored in the book folder; after an error neither may
    // happen, or a bad file would be used from then on.
    EXPECT_EQ(QFileInfo::exists(local), c.picture);
    d.pbCancel->click();
  }
  // A book folder that holds the picture asks for nothing; a local book never fetches.
  Put(local, png);
  // The count is taken before the two openings that must not fetch, and compared after both.
  const int asked = server.TotalRequests();
  SelectTrackingFile& again = Open();
  EXPECT_FALSE(again.buttonbar->Backdrop.isNull());
  again.pbCancel->click();
  QFile::remove(local);
  s.PageLoc = QStringLiteral("Local");
  Open().pbCancel->click();
  EXPECT_EQ(server.TotalRequests(), asked);

  // A server that never answers: the wait ends.
  server.Hang(QStringLiteral("/hang/buttonbar.png"));
  s.PageLoc = server.Url(QStringLiteral("/hang/"));
  // This dialog is built directly because the window function loads the graphics itself, before a
  // test could shorten the timeout. The test owns it and deletes it below.
  SelectTrackingFile* slow = new SelectTrackingFile(nullptr);
  slow->FetchTimeoutMs = 300;
  host.host.messages.clear();
  slow->LoadGraphics();
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("Error during HTTP file transfer: Timeout")});
  delete slow;
}

TEST_F(DialogTest, IdentityDialog) {
  TrackingData& d = TrackingDataWindow();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Create Tracking File"));
  EXPECT_FALSE(d.pbContinue->isEnabled());
  // Keys of the ID character set are refused in every field; others pass.
  const QString refused = QStringLiteral("`^*()+=,<>?;:\\|/[]{}\"'");
  // A result of true means the key is swallowed. The bar is the character that matters most, since
  // it separates the fields of the tracking file.
  for (const QChar c : refused) EXPECT_TRUE(d.ef_KeyDown(d.efFirstname, QString(c))) << QString(c).toStdString();
  for (const QString& ok : {QStringLiteral("-"), QStringLiteral("."), QStringLiteral(" "), QStringLiteral("é")})
    EXPECT_FALSE(d.ef_KeyDown(d.efID, ok)) << ok.toStdString();
  // Pasted text loses them too.
  QGuiApplication::clipboard()->setText(QStringLiteral("A|b/c<d>"));
  d.efSection->paste();
  EXPECT_EQ(d.efSection->text(), QStringLiteral("Abcd"));

  // Return in an empty field beeps; in a filled one it moves on.
  d.show();
  d.efFirstname->setFocus();
  d.ef_KeyDown(d.efFirstname, QString(QChar(13)));
  EXPECT_EQ(host.host.beepCount, 1);
  // Two blanks count as filled for Return, which moves on, but not for Continue, which tests the
  // trimmed text. The two rules differ on purpose of this check and should not be merged
  // unnoticed.
  d.efFirstname->setText(QStringLiteral("  "));
  d.ef_KeyDown(d.efFirstname, QString(QChar(13)));
  EXPECT_EQ(d.focusWidget(), d.efLastname);
  d.Timer1_Action();
  EXPECT_FALSE(d.pbContinue->isEnabled());  // blanks are no name

  d.efFirstname->setText(QStringLiteral("Ann"));
  d.efLastname->setText(QStringLiteral("Lee"));
  d.efID->setText(QStringLiteral("S100"));
  d.efSection->setText(QStringLiteral("B2"));
  d.Timer1_Action();
  EXPECT_TRUE(d.pbContinue->isEnabled());
  PressKey(&d, Qt::Key_Escape);
  EXPECT_FALSE(d.IsClosed());
  d.pbContinue->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(settings().StudentHeader, QStringLiteral("|Ann|Lee|S100|B2|"));
  EXPECT_EQ(settings().TrimmedStudentID, QStringLiteral("S100"));

  // A fresh dialog opens empty; on Mac Cancel stands left.
  settings().PlatformName = QStringLiteral("Mac");
  TrackingData& e = TrackingDataWindow();
  EXPECT_NE(&e, &d);
  EXPECT_TRUE(e.efFirstname->text().isEmpty());
  EXPECT_EQ(e.pbCancel->x(), 13);
  e.close();  // the window manager's close is a Cancel
  EXPECT_EQ(e.result(), QDialog::Rejected);
  // A closed dialog leaves the student of the accepted one in place.
  EXPECT_EQ(settings().StudentHeader, QStringLiteral("|Ann|Lee|S100|B2|"));
}

TEST_F(DialogTest, InstructorIDDialog) {
  GetInstructorID& d = GetInstructorIDWindow();
  EXPECT_EQ(host.host.beepCount, 1);  // nothing remembered yet
  EXPECT_TRUE(d.efInstructorID->text().isEmpty());
  // The flag is true from the moment the dialog opens and Continue clears it, so any other way out
  // reads as a cancel without extra code.
  EXPECT_TRUE(settings().InstructorIDCancelled);
  EXPECT_TRUE(d.efInstructorID_KeyDown(QStringLiteral(",")));
  // The at sign must pass here because the ID may be an e-mail address.
  EXPECT_FALSE(d.efInstructorID_KeyDown(QStringLiteral("@")));
  EXPECT_EQ(settings().FocusedFieldCode, 99);
  d.Timer1_Action();
  EXPECT_FALSE(d.pbContinue->isEnabled());
  d.efInstructorID->setText(QStringLiteral("  prof@school.example "));
  d.Timer1_Action();
  d.pbContinue->click();
  EXPECT_FALSE(settings().InstructorIDCancelled);
  // The blanks around the address are trimmed before it is stored in either setting.
  EXPECT_EQ(settings().InstructorID, QStringLiteral("prof@school.example"));
  EXPECT_EQ(settings().ActivityInstructorID, QStringLiteral("prof@school.example"));

  GetInstructorID& again = GetInstructorIDWindow();
  EXPECT_EQ(again.efInstructorID->text(), QStringLiteral("prof@school.example"));
  // The typed text must be dropped by Cancel: the saved ID is still the earlier one, and the flag
  // goes back to true although the last Continue had cleared it.
  again.efInstructorID->setText(QStringLiteral("other"));
  PressKey(&again, Qt::Key_Escape);
  EXPECT_FALSE(again.IsClosed());
  again.pbCancel->click();
  EXPECT_TRUE(settings().InstructorIDCancelled);
  EXPECT_EQ(tracking::ReadSavedInstructorID(), QStringLiteral("prof@school.example"));
}

// A box's button closes it and lets pending events run; a box asked for again meanwhile is
// a new one, and the closed box is deleted only once its handler has returned.
TEST_F(DialogTest, ABoxAskedForAgainWhileItsButtonRunsIsNotDeletedUnderIt) {
  // The two arrays run in step: the opener at an index belongs to the cancel at the same index. A
  // new box needs an entry in both and a higher loop limit.
  const std::function<QWidget*()> boxes[] = {
      [] { return static_cast<QWidget*>(&BackupWindow()); },
      [] { return static_cast<QWidget*>(&GetInstructorIDWindow()); },
  };
  const std::function<void(QWidget*)> cancels[] = {
      [](QWidget* w) { static_cast<Backup*>(w)->pbCancel->click(); },
      [](QWidget* w) { static_cast<GetInstructorID*>(w)->pbCancel->click(); },
  };
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // QPointer turns null when its widget is deleted, so the test can ask about the old box
    // without touching freed memory.
    QPointer<QWidget> old(boxes[i]());
    QWidget* again = nullptr;
    bool goneUnderItsHandler = false;
    // The zero timer fires while the clicked button's handler lets events run, and asks for the
    // box again there. The inner timer looks one turn later, when a box deleted too early would
    // already be gone.
    QTimer::singleShot(0, [&] {
      again = boxes[i]();
      QTimer::singleShot(0, [&] { goneUnderItsHandler = old.isNull(); });
    });
    cancels[i](old);
    EXPECT_FALSE(goneUnderItsHandler);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, old.data());
    // Deferred deletions normally wait for an event loop, and none runs here, so they are
    // delivered by hand. A few rounds are allowed, and the loop stops as soon as the box is gone.
    for (int n = 0; n < 5 && old; ++n) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    static_cast<QDialog*>(again)->close();
  }
}

TEST_F(DialogTest, BackupBox) {
  Settings& s = settings();
  // Only the exact back-up title keeps the caller's title and text. Any other title counts as a
  // move, even one the box does not know, and takes the interface texts when they are set.
  const struct {
    const char* title;
    bool move;
  } titles[] = {{"Back Up Tracking File", false}, {"Move Tracking File", true}, {"Remove the file", true}};
  s.Msg_Track_MoveTitle = QStringLiteral("Déplacer");
  s.Msg_Track_MoveMsg = QStringLiteral("Le fichier sera déplacé.");
  for (const auto& t : titles) {
    s.BackupBoxTitle = QString::fromLatin1(t.title);
    s.BackupBoxMessage = QStringLiteral("caller's text");
    // The flag is cleared before each box, so the check after Continue cannot be met or missed by
    // a leftover of the round before.
    s.BackupBoxCancelled = false;
    Backup& b = BackupWindow();
    EXPECT_EQ(b.windowTitle(), t.move ? s.Msg_Track_MoveTitle : s.BackupBoxTitle) << t.title;
    EXPECT_EQ(b.stInfo->text(), t.move ? s.Msg_Track_MoveMsg : s.BackupBoxMessage) << t.title;
    EXPECT_EQ(b.pbContinue->text(), QStringLiteral("&Continue"));
    b.pbContinue->click();
    EXPECT_FALSE(s.BackupBoxCancelled);
  }
  // Any way out but Continue is a Cancel.
  s.BackupBoxCancelled = false;
  Backup& esc = BackupWindow();
  esc.show();
  PressKey(&esc, Qt::Key_Return);
  EXPECT_FALSE(esc.IsClosed());
  // Escape closes this box, unlike the other tracking dialogs, while Return sent to it does
  // nothing.
  PressKey(&esc, Qt::Key_Escape);
  EXPECT_TRUE(esc.IsClosed());
  EXPECT_TRUE(s.BackupBoxCancelled);
  s.BackupBoxCancelled = false;
  s.PlatformName = QStringLiteral("Mac");
  Backup& closed = BackupWindow();
  EXPECT_EQ(closed.pbCancel->x(), 20);
  closed.close();
  EXPECT_TRUE(s.BackupBoxCancelled);
}
