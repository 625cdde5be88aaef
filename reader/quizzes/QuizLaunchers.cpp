/*
 * Starts the book's quizzes and tests: a button press stops sound and video, loads a question bank
 * into the shared settings and runs a window over it. The buttons load through LoadBank, which
 * fetches a missing bank for a web-served book and leaves the decoding to ReadBankFile.
 * QuizBankText and PreTestFlag carry the result, so both are set before a window runs, and an
 * empty text means no window. Tests also need a tracking file and a Yes from the person. Local
 * HTML pages take a separate path that uses no bank.
 */
#include "QuizLaunchers.h"

#include <QPointer>

#include "app/App.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "hotspots/HotspotActions.h"
#include "hotspots/LinkText.h"
#include "media/MediaWindows.h"
#include "platform/FileCeilings.h"
#include "platform/FolderItem.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/SpecialFolders.h"
#include "platform/Wait.h"
#include "quizzes/LocalHtmlPages.h"
#include "quizzes/Quiz.h"
#include "quizzes/Test.h"
#include "web/FileFetch.h"
#include "window/Controls.h"
#include "window/Pages.h"

namespace {

// Worked out from the settings at each call and not kept, so a change of book takes effect with
// the next read.
platform::FolderItem bookFolder() {
  const Settings& s = settings();
  return s.ProgramFolder.Child(s.BookFileName);
}

// Letter case is ignored. For any other value PageLoc serves as the location that LoadBank fetches
// banks from.
bool isLocalBook() { return settings().PageLoc.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0; }

// A name that SafeChild turns down gives "" just as a missing file does. The BankRead result is
// dropped here; callers that must tell damage from absence use ReadBankFile themselves.
QString readFrom(const platform::FolderItem& folder, const QString& fileName, quizzes::BankForm form) {
  const std::optional<platform::FolderItem> file = platform::SafeChild(folder, fileName);
  QString text;
  if (file) QuizLaunchers::ReadBankFile(*file, form, &text);
  return text;
}

}  // namespace

// ---- Bank readers ----

quizzes::BankRead QuizLaunchers::ReadBankFile(const platform::FolderItem& file, quizzes::BankForm form,
                                              QString* text) {
  // Cleared before any return, so a caller never sees text left from an earlier read, whatever the
  // result.
  text->clear();
  if (file.IsNull() || !file.Exists()) return quizzes::BankRead::Empty;
  // A bank that is there but cannot be read (a folder, no regular file, too large) is
  // damaged, never missing.
  bool ok = false;
  // The ceiling bounds how much is read, and ok is what separates a failed read from a file that
  // is merely empty.
  const QByteArray bytes = file.ReadAll(platform::ceilings::QuizBank, &ok);
  if (!ok) return quizzes::BankRead::Damaged;
  return quizzes::ReadStoredBank(bytes, form, keys::QuizDataPassword(), CipherTable::Current().decrypt, text);
}

void QuizLaunchers::ReportDamagedBank(const QString& fileName) {
  platform::host().MsgBox(QStringLiteral("The question bank ") + fileName +
                          QStringLiteral(" is damaged and cannot be opened."));
}

QString QuizLaunchers::ReadShiftedDataFile(const QString&, const QString& fileName) {
  return readFrom(bookFolder(), fileName, quizzes::BankForm::Scrambled);
}

QString QuizLaunchers::ReadShiftedTempFile(const QString&, const QString& fileName) {
  return readFrom(platform::TemporaryFolder(), fileName, quizzes::BankForm::Scrambled);
}

QString QuizLaunchers::ReadProtectedDataFile(const QString&, const QString& fileName) {
  return readFrom(bookFolder(), fileName, quizzes::BankForm::Enciphered);
}

// Leaves the decoded bank in QuizBankText and returns how the read went. The buttons ignore the
// return value and test the text, since a missing, empty or damaged bank has already been dealt
// with here.
quizzes::BankRead QuizLaunchers::LoadBank(const QString& name) {
  Settings& s = settings();
  const quizzes::BankForm form = quizzes::FormOfBankName(name);
  // A name of another ending calls no reader and leaves the bank as it was (the toolbar
  // hides its button whenever it holds no bank name, so no earlier bank opens by it).
  if (name.isEmpty() || form == quizzes::BankForm::Unknown) return quizzes::BankRead::Empty;
  // From here on an early return leaves an empty bank, so the text of an earlier quiz cannot be
  // opened under this name.
  s.QuizBankText.clear();
  const std::optional<platform::FolderItem> file = platform::SafeChild(bookFolder(), name);
  if (!file) return quizzes::BankRead::Empty;
  // The outcome of the fetch is not looked at: if it brought no file, ReadBankFile finds none and
  // the result is Empty.
  if (!isLocalBook()) {
    pages_.LocalFile = *file;
    // A bank fetched once is read from the book folder from then on.
    if (!file->Exists()) DownloadWebFile(pages_, s.PageLoc, name, *file);
  }
  // A bank of nothing but blanks trims to "" and so opens no window, although read may say
  // otherwise.
  QString text;
  const quizzes::BankRead read = ReadBankFile(*file, form, &text);
  s.QuizBankText = text.trimmed();
  if (read == quizzes::BankRead::Damaged) ReportDamagedBank(name);
  return read;
}

// ---- Buttons ----

bool QuizLaunchers::RefuseWithoutTrackingFile() {
  Settings& s = settings();
  // An unset path is stored as "None", so the one comparison below covers both the unset and the
  // deselected case.
  if (s.TrackingFilePath.isEmpty()) s.TrackingFilePath = QStringLiteral("None");
  if (s.TrackingFilePath.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0) return false;
  platform::host().MsgBox(QStringLiteral("You must select a Tracking File before taking a test.") + QLatin1Char('\n') +
                          QStringLiteral("If you want to take this test, click OK, then use the File menu to create "
                                         "or select a Tracking File."));
  return true;
}

bool QuizLaunchers::AskToStartTest() {
  const QString eol = QStringLiteral("\n");
  const QString text =
      QStringLiteral("You are about to start a timed test. When the time runs out, your results will be saved and "
                     "the test will be closed.") +
      eol + eol + QStringLiteral("If you are not sure that you should take this test at this time, click No to exit.") +
      eol + eol +
      QStringLiteral("Your instructor may have specified that ONLY your first score on this test will count towards "
                     "your grade, so do not take this test if you are not fully prepared.");
  // Anything but Yes counts as a refusal, including a dialog closed without a choice.
  return platform::host().MsgBox(text, platform::Icon::None, platform::Buttons::YesNo,
                                 QStringLiteral("Do you want to start this test?")) == platform::Answer::Yes;
}

void QuizLaunchers::RunTest() {
  // While a window opens (its pictures may be fetched) other clicks still arrive; a second
  // launch must not replace the window being opened.
  if (windowOpen_) return;
  // The same flag guards ShowQuizWindow, so a quiz and a test cannot be open together either. It
  // is cleared only after the window has been released.
  windowOpen_ = true;
  // A window left from an earlier test (it closed, or the reader was being shut) goes.
  ReleaseTestWindow();
  TestWindow(&pages_).Run();
  ReleaseTestWindow();
  windowOpen_ = false;
}

bool QuizLaunchers::btnQuiz_MouseDown(int, int) {
  Settings& s = settings();
  pages_.media().StopSoundVideo();
  const QString name = s.QuizButtonFile;
  // Set from the name before the bank is loaded, so the flag and the text belong to the same bank
  // when the window runs.
  s.PreTestFlag = quizzes::IsPreTestBank(name);
  LoadBank(name);
  if (!s.QuizBankText.isEmpty()) ShowQuizWindow(name);
  pages_.setCursor(Qt::PointingHandCursor);
  return false;
}

bool QuizLaunchers::btnTest_MouseDown(int, int) {
  Settings& s = settings();
  pages_.media().StopSoundVideo();
  const QString name = s.TestButtonFile;
  // Checked before the bank is loaded, so a person without a tracking file causes no fetch and no
  // change to the bank in the settings.
  if (RefuseWithoutTrackingFile()) return false;
  pages_.setCursor(Qt::WaitCursor);
  s.PreTestFlag = quizzes::IsPreTestBank(name);
  LoadBank(name);
  pages_.setCursor(Qt::ArrowCursor);
  // The question comes after loading, so nobody is asked to start a test whose bank turned out
  // empty.
  if (!s.QuizBankText.isEmpty() && AskToStartTest()) RunTest();
  return false;
}

// Shared by the midterm and final buttons. Unlike btnTest_MouseDown it asks before loading, since
// the file name is settled only afterwards. With focusAfter the reader window is brought forward
// again after a No or once the test is over.
void QuizLaunchers::MidtermOrFinal(const QString& stem, bool focusAfter) {
  Settings& s = settings();
  pages_.media().StopSoundVideo();
  if (RefuseWithoutTrackingFile()) return;
  if (!AskToStartTest()) {
    if (focusAfter) pages_.activateWindow();
    return;
  }
  pages_.Page->update();
  pages_.setCursor(Qt::WaitCursor);
  // A fifth of a second for the page and the wait cursor to be drawn: the reader window's
  // own wait, so that the window is not deleted meanwhile.
  QPointer<Pages> self(&pages_);
  platform::Wait drawn(&pages_);
  drawn.SetDeadline(200);
  // The wait lets other events run, so the reader window may have been deleted meanwhile. The
  // wait's result and self are tested before pages_ is touched again, and a reader that is
  // shutting down starts no test.
  if (drawn.Run() == platform::WaitEnd::OwnerGone || !self || settings().ShuttingDown) return;
  // The toolbar shows these buttons for either stored form; read the one the book has.
  QString name = stem + QStringLiteral(".qiz");
  // The ".qiz" name gives way only when it is absent and the ".qz2" file is there. With neither in
  // the folder, "midterm.qiz" stays the name, and LoadBank fetches that one for a web-served book.
  if (!bookFolder().Child(name).Exists() && bookFolder().Child(stem + QStringLiteral(".qz2")).Exists())
    name = stem + QStringLiteral(".qz2");
  s.PreTestFlag = quizzes::IsPreTestBank(name);
  LoadBank(name);
  pages_.setCursor(Qt::ArrowCursor);
  if (!s.QuizBankText.isEmpty()) RunTest();
  if (focusAfter) pages_.activateWindow();
}

bool QuizLaunchers::btnMidterm_MouseDown(int, int) {
  MidtermOrFinal(QStringLiteral("midterm"), false);
  return false;
}

bool QuizLaunchers::btnFinal_MouseDown(int, int) {
  MidtermOrFinal(QStringLiteral("final"), true);
  return false;
}

// ---- Windows and pages ----

void QuizLaunchers::ShowQuizWindow(const QString&) {
  if (windowOpen_) return;
  windowOpen_ = true;
  // Releases a window left from an earlier quiz before the new one is made, as RunTest does for
  // tests.
  ReleaseQuizWindow();
  QuizWindow(&pages_).Run();
  ReleaseQuizWindow();
  windowOpen_ = false;
}

// The leading :: picks the free function; without it the name would find this member and call
// itself without end.
void QuizLaunchers::PrepareLocalHTMLQuiz(const platform::FolderItem& page) { ::PrepareLocalHTMLQuiz(page); }

// Writes a rewritten copy of page into the temporary folder, then opens a page according to the
// platform and the target's name. A damaged page ends it before anything is written or opened.
void QuizLaunchers::ShowLocalHTMLTest(const platform::FolderItem& page, const platform::FolderItem& target) {
  const Settings& s = settings();
  const QString pageName = page.Name();
  bool damaged = false;
  QString text = quizzes::ReadPageText(page, &damaged);
  if (damaged) return;
  // Taken from the page's own folder in the book, because the copy will lie in the temporary
  // folder, away from the files beside the original.
  const QString folderUrl = page.IsNull() ? QString() : quizzes::FolderUrl(page.Parent());
  text = quizzes::RewriteTestPageText(text, pageName, folderUrl);
  const platform::FolderItem temp = platform::TemporaryFolder();
  // A page without a name gets a null item, so the temporary folder itself is never used as the
  // copy.
  const platform::FolderItem copy = pageName.isEmpty() ? platform::FolderItem() : temp.Child(pageName);
  const bool written = quizzes::WritePageText(copy, text);

  const QString targetName = target.Name();
  // Matched anywhere in the name and without regard to case, so "Ch1-quizme-startme.htm" does not
  // match but "Ch1-QUIZME-STARTME.HTM" does only with the leading hyphen and the full ending in
  // place.
  const bool startPage = targetName.contains(QLatin1String("-QuizMe-StartMe.htm"), Qt::CaseInsensitive);
  const bool sized = targetName.contains(QLatin1String("VLP_"), Qt::CaseInsensitive);
  const bool mac = s.PlatformName == QLatin1String("Mac");
  // The start page goes into the temporary folder under its own name, next to the rewritten test
  // page.
  if (startPage && target.Exists()) target.CopyFileTo(temp.Child(targetName));
  // On the Mac a start page is opened as the target, any other target gives way to the rewritten
  // copy, and nothing opens if that copy could not be written. The return comes before the "VLP_"
  // test, so the activity player is not used there.
  if (mac) {
    if (startPage)
      quizzes::OpenPage(target);
    else if (written)
      quizzes::OpenPage(copy);
    return;
  }
  if (sized)
    pages_.activation().ShowInActivityPlayer(target, targetName);
  else
    quizzes::OpenPage(target);
}
