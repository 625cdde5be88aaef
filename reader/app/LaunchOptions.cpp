/*
 * Reads and writes the small files around a program start and takes the window down at the end.
 * The reading methods carry file content into the shared Settings and, for the options and the
 * keep-list, into pages_.lbDat, while helper classes do the parsing. TestReadWriteLocations stores
 * the rights that decide where per-user files go, and WriteAuthorSettings does nothing until
 * ReadAuthorSettings has run. ShutDownAll stops media and timers and, except on a Mac, has
 * ReadOptionalLSTFile clean the local copy of a web-served book.
 */
#include "LaunchOptions.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "app/App.h"
#include "app/AuthorSettings.h"
#include "app/BookConfiguration.h"
#include "app/FolderRightsCheck.h"
#include "app/InterfaceTexts.h"
#include "app/KeepList.h"
#include "app/OptionsFile.h"
#include "app/SecondaryLaunch.h"
#include "media/MediaWindows.h"
#include "menus/MyMenuBar.h"
#include "platform/Base64Forms.h"
#include "platform/FileCeilings.h"
#include "platform/FolderRights.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/SpecialFolders.h"
#include "platform/TextEncodings.h"
#include "study/StudyAids.h"
#include "window/Pages.h"

namespace {

// An empty location is a book on disk too, as the configuration reader takes it.
bool isLocal(const QString& pageLoc) {
  return pageLoc.isEmpty() || pageLoc.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0;
}

// A per-user file named from book data: a bare name inside the per-user folder, or nothing.
std::optional<platform::FolderItem> perUserFile(const QString& name) {
  return platform::SafeChild(FolderRightsCheck::PerUserFolder(settings()), name);
}

// A caller that passes no ok goes on with whatever bytes ReadAll returned, so pass it wherever a
// failed read must be told from an empty file.
QString readText(const platform::FolderItem& file, qint64 ceiling, bool* ok = nullptr) {
  bool read = false;
  const QByteArray bytes = file.ReadAll(ceiling, &read);
  if (ok) *ok = read;
  return platform::DecodeText(bytes, platform::Encoding::UTF8);
}

// Replaces a small per-user file, or, where it cannot be written, removes the stale one.
void replaceFile(const platform::FolderItem& file, const QString& content) {
  if (platform::folderRights().CanWrite(file))
    file.WriteAllAtomic(content.toUtf8());
  else if (file.Exists())
    file.Delete();
}

}  // namespace

// Both callbacks hold a reference to pages and fetch the study or media object only when they run,
// so pages must outlive this object.
LaunchOptions::LaunchOptions(Pages& pages)
    : WriteBookMarkPage([&pages] { pages.study().WriteBookMarkPage(); }),
      StopSoundVideo([&pages] { pages.media().StopSoundVideo(); }),
      pages_(pages) {}

void LaunchOptions::Read_AltMenuFile() {
  const platform::FolderItem file = settings().ProgramFolder.Child(QStringLiteral("altmenu.txt"));
  // A missing file still goes through ApplyFile as empty content, because that call also settles
  // the Help title.
  const QString content = file.Exists() ? readText(file, platform::ceilings::AltMenu) : QString();
  InterfaceTexts::ApplyFile(content, settings(), &AppObject().MyMenu(), [this](const QString& prompt) {
    if (pages_.tfSearch) pages_.tfSearch->setText(prompt);
  });
}

void LaunchOptions::ReadOptionalConfigFile() {
  Settings& s = settings();
  const std::optional<platform::FolderItem> file = perUserFile(s.OptionalConfigName);
  if (!file || !file->Exists()) return;
  bool ok = false;
  const QString text = readText(*file, platform::ceilings::Options, &ok);
  if (!ok) return;
  // The rows are added without clearing lbDat first, so ApplyRows is also handed any rows the list
  // already held.
  for (const QStringList& row : OptionsFile::Rows(text)) pages_.lbDat.AddRow(row);
  OptionsFile::ApplyRows(pages_.lbDat, s);
}

void LaunchOptions::ReadOptionalLSTFile(const QString& name) {
  Settings& s = settings();
  // Cleared ahead of every early return, so no rows of an earlier file remain when the book is
  // local or its list is missing or does not decode.
  pages_.lbDat.DeleteAllRows();
  // Only the local copy of a web-served book is ever cleaned.
  if (isLocal(s.PageLoc)) return;
  const std::optional<platform::FolderItem> list = platform::SafeChild(s.ProgramFolder, name);
  if (!list || !list->Exists()) return;
  bool ok = false;
  const QByteArray stored = list->ReadAll(platform::ceilings::KeepList, &ok);
  QVector<QStringList> rows;
  // A list that cannot be read or decoded protects nothing, so it may not delete anything.
  if (!ok || !KeepList::Read(stored, &rows)) return;
  // The rows go into lbDat before the book folder is checked, so they are there even when nothing
  // may be cleaned.
  for (const QStringList& row : rows) pages_.lbDat.AddRow(row);

  // The book folder is a plain entry of the program folder, never a link or a path.
  const std::optional<platform::FolderItem> bookFolder =
      platform::SafeChild(s.ProgramFolder, s.BookFileName);
  // A link is refused because cleaning through it would delete entries in the folder it points to,
  // outside the program folder.
  if (!bookFolder || !bookFolder->IsFolder() || QFileInfo(bookFolder->Path()).isSymLink()) return;
  // Apply decodes the same bytes again and refills rows before it deletes. Both passes use the one
  // buffer, so the list shown and the list acted on agree even if the file changes in between.
  KeepList::Apply(stored, *bookFolder, platform::folderRights(), &rows);
}

void LaunchOptions::ReadAuthorSettings() {
  Settings& s = settings();
  // Reset first, so a book without an author file starts with sizing mode 0. PermRectMode is not
  // reset and keeps its earlier value in that case.
  s.IPSizingMode = 0;
  // Set before the file is looked for: a missing file counts as read, which lets
  // WriteAuthorSettings create it later.
  authorSettingsRead_ = true;
  const std::optional<platform::FolderItem> file = perUserFile(AuthorSettings::FileName(s.TitleID));
  if (!file || !file->Exists()) return;
  AuthorSettings::Parse(readText(*file, platform::ceilings::Options), &s.IPSizingMode, &s.PermRectMode);
}

void LaunchOptions::WriteAuthorSettings() {
  // Before a read, the two modes in Settings do not come from this book's file, and writing them
  // would replace its stored choice.
  if (!authorSettingsRead_) return;
  const Settings& s = settings();
  const std::optional<platform::FolderItem> file = perUserFile(AuthorSettings::FileName(s.TitleID));
  if (file) replaceFile(*file, AuthorSettings::Compose(s.IPSizingMode, s.PermRectMode));
}

void LaunchOptions::WriteSecondaryVLPLaunchFile(const QString& position) {
  const Settings& s = settings();
  const platform::FolderItem folder = FolderRightsCheck::PerUserFolder(s);
  // Stays empty unless a tracking selection is pending and the pointer file decodes to a name;
  // Compose is called either way.
  QString trackingPath;
  if (s.TrackingSelectPending) {
    const platform::FolderItem pointer = folder.Child(QStringLiteral("ZRV-savedfolder.dat"));
    const QString named = QString::fromUtf8(platform::DecodeBase64(pointer.Exists() ? pointer.ReadAll(platform::ceilings::Tracking, nullptr) : QByteArray()));
    if (!named.isEmpty()) trackingPath = platform::FolderItem(named).AbsolutePath();
  }
  replaceFile(folder.Child(QLatin1String(SecondaryLaunch::kFileName)),
              SecondaryLaunch::Compose(trackingPath, position, pages_.x(), pages_.width()));
}

void LaunchOptions::ReadSecondaryVLPLaunchFile() {
  Settings& s = settings();
  const platform::FolderItem file =
      FolderRightsCheck::PerUserFolder(s).Child(QLatin1String(SecondaryLaunch::kFileName));
  if (!file.Exists()) return;
  // A file whose reader never started is not taken over by a later start.
  const bool stale = SecondaryLaunch::IsStale(QFileInfo(file.Path()).lastModified(), platform::host().Now());
  // The text has to be taken before the file is deleted below. A stale file is deleted too, but
  // unread, and Apply then gets an empty text.
  const QString text = stale ? QString() : readText(file, platform::ceilings::LaunchFile);
  // Taken over once at most.
  file.Delete();
  SecondaryLaunch::Apply(text, s);
}

bool LaunchOptions::TestReadWriteLocations() {
  Settings& s = settings();
  const platform::FolderItem temp = platform::TemporaryFolder();
  const platform::FolderItem docs = platform::DocumentsFolder();
  const FolderRightsResult r =
      FolderRightsCheck::Check(platform::PreferencesFolder(), temp, docs, platform::folderRights());
  // The flags are stored before the message is looked at, so they are valid on the failing path
  // too. Once FolderRightsChecked is set, PerUserFolder relies on them and no longer asks for the
  // rights itself.
  s.PrefsFolderWritable = r.prefsWritable;
  s.TempFolderWritable = r.tempWritable;
  s.DocsFolderWritable = r.docsWritable;
  s.FolderRightsChecked = true;
  if (!r.message.isEmpty()) {
    // Set ahead of the message and Quit, so that a ShutDownAll on the way out leaves out the
    // tracking-file message.
    pages_.QuickExitFlag = true;
    platform::host().MsgBox(r.message);
    platform::host().Quit();
    return false;
  }
  if (s.DebugMode) platform::host().MsgBox(FolderRightsCheck::Trace(temp, docs));
  return true;
}

void LaunchOptions::StopTimers() {
  Pages& p = pages_;
  // Null entries are skipped in both loops, so this can run while some timers do not exist.
  for (Timer* t : {p.CheckExitTimer, p.ClipTimer, p.PollTimer})
    if (t) t->SetEnabled(false);
  // Nothing may fire into a window that is going away.
  for (Timer* t : {p.tmrMacRefresh, p.tmrRefreshPages, p.QueryTimer, p.tmrDrawHot, p.tmrVideoUpdate,
                   p.tmrVideoUpdate1, p.tmrAutoAdvance, p.tmrSubmitBackup})
    if (t) t->SetEnabled(false);
}

void LaunchOptions::ShutDownAll() {
  Settings& s = settings();
  // ShutDownStarted makes a second call do nothing. With an empty TitleID the flag stays clear, so
  // a later call can still run the whole sequence.
  if (s.TitleID.isEmpty() || s.ShutDownStarted) return;
  Pages& p = pages_;

  if (s.PlatformName.compare(QLatin1String("Mac"), Qt::CaseInsensitive) == 0) {
    // On a Mac the bookmarks are written before the flag is set and while sound and timers still
    // run, the reverse of the order below. This branch also ends without the tracking-file message
    // and the cleaning.
    if (s.AllowBookmarks) WriteBookMarkPage();
    s.ShutDownStarted = true;
    StopSoundVideo();
    StopTimers();
    return;
  }

  // Set before the steps that follow, so a call that comes back here from one of them, for example
  // while the message box is open, returns at once.
  s.ShutDownStarted = true;
  StopSoundVideo();
  StopTimers();
  if (s.AllowBookmarks) WriteBookMarkPage();

  // An empty path (start-up ended before the tracking file was settled) names no file.
  const bool hasTrackingFile = !s.TrackingFilePath.isEmpty() &&
                               s.TrackingFilePath.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0;
  // The message is left out when VLPLaunchPath is set, on a quick exit, and when the path is
  // empty, "None" in any letter case, or names a file that is not there.
  if (s.VLPLaunchPath.isEmpty() && !p.QuickExitFlag && hasTrackingFile &&
      platform::FolderItem(s.TrackingFilePath).Exists())
    platform::host().MsgBox(QStringLiteral("Your tracking file is ") + s.TrackingFilePath, platform::Icon::Note,
                            platform::Buttons::Ok, QStringLiteral("Tracking file"));

  // For a BookFileName of "Botany" the list is "Botany.lst" in the program folder.
  // ReadOptionalLSTFile tests the location again, but only after clearing lbDat; the test here
  // leaves lbDat alone for a local book.
  if (!isLocal(s.PageLoc)) ReadOptionalLSTFile(s.BookFileName + QStringLiteral(".lst"));
}
