/*
 * Connects the reader window's study controls to the files behind them: loaders find a file, read
 * it under a size ceiling, pass the bytes to the parsers in study and put the result into Pages,
 * Settings or the menu. The order of calls matters: a click on a key term looks it up in lbDefs,
 * and a search needs SearchIndex, so both must be loaded first. The glossary and search windows
 * answer through Settings: a handler resets the result field, runs the window until it closes,
 * then turns the page if the field was set.
 */
#include "StudyAids.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <algorithm>

#include "app/App.h"
#include "app/FolderRightsCheck.h"
#include "display/PageDisplay.h"
#include "menus/MyMenuBar.h"
#include "platform/DamagedFiles.h"
#include "platform/FileCeilings.h"
#include "platform/Host.h"
#include "platform/MessageText.h"
#include "platform/PathGuard.h"
#include "platform/SpecialFolders.h"
#include "platform/TextEncodings.h"
#include "study/Defbox.h"
#include "study/Glossary.h"
#include "study/Notes.h"
#include "study/SearchWindow.h"
#include "tracking/TrackingStore.h"
#include "web/FileFetch.h"
#include "window/Controls.h"
#include "media/MediaWindows.h"
#include "window/Pages.h"

namespace {

// Takes just a single character, 13 or 3, so an empty key is turned down before key[0] is looked
// at.
bool IsReturnOrEnter(const QString& key) {
  return key.size() == 1 && (key[0].unicode() == 13 || key[0].unicode() == 3);
}

}  // namespace

// ---- Files ----

platform::FolderItem StudyAids::BookFolderFile(const QString& name) {
  const Settings& s = settings();
  const platform::FolderItem file = s.ProgramFolder.Child(s.BookFileName).Child(name);
  // With any PageLoc but "Local" a file that is not there yet is downloaded into the book's
  // folder, provided TempFolderWritable is set. A copy already on disk is used as it is. The
  // outcome of the download is not looked at here, so callers test Exists() on the returned item.
  if (s.PageLoc.compare(QLatin1String("Local"), Qt::CaseInsensitive) != 0) {
    pages_.LocalFile = file;
    if (!file.Exists() && s.TempFolderWritable) DownloadWebFile(pages_, s.PageLoc, name, file);
  }
  return file;
}

platform::FolderItem StudyAids::InstructorFolder() { return tracking::PerUserFolder(); }

platform::FolderItem StudyAids::AnnotationFolder() {
  // Unlike the instructor file, the annotations go to Documents whenever Preferences may
  // not be written.
  return settings().PrefsFolderWritable ? platform::PreferencesFolder() : platform::DocumentsFolder();
}

std::optional<platform::FolderItem> StudyAids::BookmarkFile() {
  const Settings& s = settings();
  // TitleID is part of the name, so titles keep separate bookmarks: "abc" gives
  // "abc-bookmark.dat". The result can be empty, and callers must test it before use.
  return platform::SafeChild(FolderRightsCheck::PerUserFolder(s), s.TitleID + QStringLiteral("-bookmark.dat"));
}

// ---- Definitions and key terms ----

void StudyAids::LoadKeyTerms() {
  Pages& p = pages_;
  Settings& s = settings();
  // Cleared before the read, so that a missing or unreadable file leaves it false and the last
  // step switches the glossary off.
  s.KeyTermsLoadedFlag = false;
  p.lbDefs->DeleteAllRows();
  p.curPagename = QStringLiteral("defs.dat");
  const platform::FolderItem file = BookFolderFile(QStringLiteral("defs.dat"));
  if (file.Exists()) {
    bool ok = false;
    const QByteArray bytes = file.ReadAll(platform::ceilings::Definitions, &ok);
    // One that is there but cannot be read is told, and the glossary goes on without it. A
    // line that is no text (a NUL in it) is left out and told once; the others are used.
    bool dropped = false;
    const QByteArray lines = ok ? platform::WithoutDamagedLines(bytes, &dropped) : QByteArray();
    if (!ok || dropped) platform::TellDamagedFile(file);
    if (ok) {
      for (const QStringList& row : study::ParseDefinitions(platform::DecodeText(lines, platform::Encoding::UTF8)))
        p.lbDefs->AddRow(row);
      // Means that the file was read, not that it held rows: an empty but readable defs.dat sets
      // it too.
      s.KeyTermsLoadedFlag = true;
    }
  } else if (file.IsNull()) {
    // A null item stands for a refused name and is reported; a file that is merely missing is
    // passed over in silence.
    platform::TellRefusedEntry(s.ProgramFolder.Child(s.BookFileName), QStringLiteral("defs.dat"));
  }
  // This can switch the glossary off but not on: a GlossaryEnabled that was false stays false
  // after a good load.
  if (s.GlossaryEnabled) s.GlossaryEnabled = s.KeyTermsLoadedFlag;
}

void StudyAids::DisplayKeyTerms() { LoadChapterKeyTermListVLF(); }

void StudyAids::LoadChapterKeyTermListVLF() {
  Pages& p = pages_;
  const Settings& s = settings();
  // KeyTermChapter skips entry 0, so a list of one entry or none names no chapter. The lists keep
  // their contents on this path.
  if (s.ChapterList.size() <= 1) return;
  // Emptied before the file is looked for, so a chapter without a terms file does not show the
  // terms of the chapter before it.
  for (ListBox* list : p.lstKeyTermsA) list->clear();
  const int chapter = study::KeyTermChapter(s.ChapterList, p.FMPages, p.CurPage);
  const QString name = study::KeyTermsFileName(chapter);
  const platform::FolderItem file = BookFolderFile(name);
  if (file.IsNull()) platform::TellRefusedEntry(s.ProgramFolder.Child(s.BookFileName), name);
  if (!file.Exists()) return;
  bool ok = false;
  const QByteArray bytes = file.ReadAll(platform::ceilings::KeyTerms, &ok);
  if (!ok) {
    platform::TellDamagedFile(file);
    return;
  }
  // A line that is no text (a NUL in it) is left out and told once; the others are used.
  bool dropped = false;
  const QByteArray lines = platform::WithoutDamagedLines(bytes, &dropped);
  if (dropped) platform::TellDamagedFile(file);
  // Key-term files are decoded as Mac Roman, whereas defs.dat is UTF-8. Swapping the two would
  // garble accented letters.
  const std::array<QStringList, 3> columns =
      study::KeyTermColumns(platform::SplitLines(platform::DecodeText(lines, platform::Encoding::MacRoman)));
  for (size_t i = 0; i < columns.size(); ++i) {
    p.lstKeyTermsA[i]->addItems(columns[i]);
    p.lstKeyTermsA[i]->setVisible(true);
  }
}

bool StudyAids::lstKeyTermsA_CellClick(int index, int row, int, int, int) {
  Pages& p = pages_;
  if (index < 0 || index >= int(p.lstKeyTermsA.size())) return true;
  ListBox* list = p.lstKeyTermsA[size_t(index)];
  // The list stays disabled while the term is looked up and shown. A new return between here and
  // the setEnabled(true) below would leave it dead to clicks.
  list->setEnabled(false);
  const QListWidgetItem* item = list->item(row);
  const QString term = study::KeyTermOf(item ? item->text() : QString());
  if (!term.trimmed().isEmpty()) {
    QString definition;
    // The first row whose first cell matches wins, whatever the case of its letters. A term
    // without a match still opens the box, with an empty definition.
    for (int r = 0; r < p.lbDefs->ListCount(); ++r) {
      if (p.lbDefs->Cell(r, 0).compare(term, Qt::CaseInsensitive) == 0) {
        definition = p.lbDefs->Cell(r, 1);
        break;
      }
    }
    ShowDefbox(term, definition);
  }
  list->setEnabled(true);
  return true;
}

bool StudyAids::lstKeyTermsA_MouseDown(int index, int, int y) {
  const Pages& p = pages_;
  if (index < 0 || index >= int(p.lstKeyTermsA.size())) return false;
  // y counts from the top of the list, so the list's own top is added to compare it with the
  // button bar. With the list at 20 and y at 15 the press is at 35, and a bar from 0 to 40 makes
  // the result true; a press at exactly 40 gives false.
  const int top = WindowTop(p.lstKeyTermsA[size_t(index)]) + y;
  return top < WindowTop(p.buttonbar) + p.buttonbar->height();
}

void StudyAids::lstKeyTermsA_MouseEnter(int) { pages_.setCursor(Qt::PointingHandCursor); }
void StudyAids::lstKeyTermsA_MouseExit(int) { pages_.setCursor(Qt::ArrowCursor); }
bool StudyAids::lstKeyTermsA_MouseWheel(int, int, int, int, int) { return false; }

void StudyAids::ShowDefbox(const QString& curTerm, const QString& curDef) {
  Defbox& box = DefboxWindow(&pages_);
  box.curTerm = curTerm;
  box.curDef = curDef;
  box.Show();
}

// ---- Glossary ----

bool StudyAids::btnGlossary_MouseDown(int, int) {
  Pages& p = pages_;
  Settings& s = settings();
  p.media().StopSoundVideo();
  // Zero means that no page was picked. Without the reset, closing the window would jump to the
  // page of an earlier visit.
  s.GlossaryTargetPage = 0;
  NewGlossaryWindow(p)->exec();
  if (s.GlossaryTargetPage > 0) {
    // A reference beyond the book's last page opens the last page.
    p.CurPage = int(std::min<qint64>(qint64(s.GlossaryTargetPage) + p.FMPages, p.LastPage));
    p.display().LoadPage();
  }
  p.setCursor(Qt::PointingHandCursor);
  return false;
}

// ---- Search ----

void StudyAids::ReadSearchFile() {
  Settings& s = settings();
  if (s.VLFBookFile.IsNull()) return;
  const platform::FolderItem file = s.VLFBookFile.Parent().Child(QStringLiteral("search.ndx"));
  if (!file.Exists()) return;
  bool ok = false;
  const QByteArray bytes = file.ReadAll(platform::ceilings::SearchIndex, &ok);
  // A damaged or cut index would find only part of the book, or nothing, without a word.
  const bool whole = ok && study::SearchFileLooksWhole(bytes);
  if (!whole) platform::TellDamagedFile(file);
  // A damaged index leaves an empty search text, while a missing file, which returned above,
  // leaves the former one in place.
  search_ = study::SearchText::FromUtf8(whole ? study::DecodeSearchFileUtf8(bytes) : QByteArray());
  // SearchIndex shares its string with search_. SearchIndexText compares address and length and so
  // keeps the tables until another string is put here.
  s.SearchIndex = search_.Text();
}

const study::SearchText& StudyAids::SearchIndexText() {
  const QString& text = settings().SearchIndex;
  // The same string as before (shared, not copied) needs no new table.
  if (search_.Text().constData() != text.constData() || search_.Text().size() != text.size())
    search_ = study::SearchText(text);
  return search_;
}

bool StudyAids::tfSearch_KeyDown(const QString& key) {
  Pages& p = pages_;
  Settings& s = settings();
  s.FocusedFieldCode = 99;
  if (IsReturnOrEnter(key)) {
    const QString term = p.tfSearch->text();
    // An empty field lets the key go on to the field; a single character uses the key up without
    // searching. Two characters make the shortest term.
    if (term.isEmpty()) return false;
    if (term.size() < 2) return true;
    if (!SearchIndexText().Contains(term)) {
      platform::host().Beep();
      return true;
    }
    // Both answers are cleared, or closing the window without a choice would repeat the last one.
    s.SearchPage = 0;
    s.SearchRomanPage.clear();
    NewSearchWindow(p)->exec();
    // A roman label is tested first and goes into efPage as it stands; otherwise the page number
    // does. OldPageNum has to be taken before CurPage changes, and efPage filled before GoToPage
    // runs.
    if (!s.SearchRomanPage.isEmpty()) {
      p.OldPageNum = p.CurPage;
      p.CurPage = s.SearchPage;
      p.efPage->setText(s.SearchRomanPage);
      p.display().GoToPage();
    } else if (s.SearchPage > 0) {
      p.OldPageNum = p.CurPage;
      p.CurPage = s.SearchPage;
      p.efPage->setText(QString::number(p.CurPage));
      p.display().GoToPage();
    }
    return true;
  }
  // Handles Command+V by replacing the whole field with the clipboard text. An empty clipboard
  // falls through to the field's own handling.
  if (s.PlatformName == QLatin1String("Mac") && platform::host().KeyDown(platform::Key::Command) &&
      key.compare(QLatin1String("v"), Qt::CaseInsensitive) == 0) {
    const QString clip = platform::host().ClipboardText();
    if (!clip.isEmpty()) {
      p.tfSearch->setText(clip);
      // Taken here, or the field would paste the text a second time.
      return true;
    }
  }
  return false;
}

bool StudyAids::tfSearch_MouseDown(int, int) {
  Pages& p = pages_;
  // Mnu_Search is the prompt shown in the field. A click removes that text and leaves a typed term
  // alone.
  if (p.tfSearch->text().compare(settings().Mnu_Search, Qt::CaseInsensitive) == 0) p.tfSearch->clear();
  return false;
}

// ---- Annotations and notes ----

void StudyAids::ReadAnnotationFile() {
  Pages& p = pages_;
  Settings& s = settings();
  MyMenuBar& menu = AppObject().MyMenu();
  if (!tracking::EndsInTK4(s.TrackingFilePath)) {
    menu.mnuWeb[1].SetVisible(false);
    return;
  }
  s.InstructorID = tracking::ReadSavedInstructorID();
  // An ID names a file here: one that would lead elsewhere is not used.
  if (!study::IsUsableInstructorID(s.InstructorID)) return;
  const std::optional<platform::FolderItem> file =
      platform::SafeChild(AnnotationFolder(), s.InstructorID + QStringLiteral(".ann"));
  if (!file) platform::TellRefusedEntry(AnnotationFolder(), s.InstructorID + QStringLiteral(".ann"));
  if (!file || !file->Exists()) return;
  bool ok = false;
  const QByteArray bytes = file->ReadAll(platform::ceilings::Annotations, &ok);
  // Unlike the key-term files, where damaged lines are dropped one by one, this file is refused as
  // a whole, and the links already in Settings stay.
  if (!ok || !platform::LooksLikeText(bytes)) {
    platform::TellDamagedFile(*file);
    return;
  }
  const study::Annotations a =
      study::ParseAnnotations(platform::DecodeText(bytes, platform::Encoding::UTF8), s.BookTitle, p.FMPages, p.LastPage);
  if (!a.read) return;
  s.Annotations = a.links;
  // A file without a SYLLABUS line leaves the earlier syllabus in place; an empty SYLLABUS line
  // clears it.
  if (a.syllabusSeen) p.Syllabus = a.syllabus;
  if (a.showSyllabus) {
    menu.mnuWeb[1].SetText(QStringLiteral("Syllabus"));
    menu.mnuWeb[1].SetVisible(true);
  }
}

bool StudyAids::FetchAnnotationFile(int timeoutMs, const bool* cancel, QObject* owner) {
  Settings& s = settings();
  // The saved ID is used when ReadAnnotationFile has not yet put one into Settings. An unusable ID
  // may be stored there, hence the check that follows.
  const QString id = s.InstructorID.isEmpty() ? tracking::ReadSavedInstructorID() : s.InstructorID;
  if (!study::IsUsableInstructorID(id) || pages_.AmbrelDataFolder.isEmpty()) return false;
  const std::optional<platform::FolderItem> dest = platform::SafeChild(AnnotationFolder(), id + QStringLiteral(".ann"));
  if (!dest) return false;
  const QUrl url = study::InstructorFileAddress(pages_.AmbrelDataFolder, id, QStringLiteral(".ann"));
  QNetworkAccessManager manager;
  web::FetchLimits limits;
  limits.timeoutMs = timeoutMs;
  limits.deadlineMs = timeoutMs;
  limits.maxBytes = qint64(4) << 20;
  limits.owner = owner;
  const web::FetchResult r = web::FetchFile(manager, url, dest->Path(), limits, cancel);
  // Comes before anything is changed, so an abandoned fetch leaves the old file, links and menu as
  // they were.
  if (r.Abandoned()) return false;
  // The instructor has withdrawn the file: the old copy and its links go. Any other
  // failure keeps what was there.
  if (r.httpStatus == 404 && dest->Exists() && dest->Delete()) {
    s.Annotations.fill(QString());
    pages_.Syllabus.clear();
    AppObject().MyMenu().mnuWeb[1].SetVisible(false);
  }
  // Runs after a failed fetch too, so an earlier copy still supplies the links. The return value
  // speaks of the fetch alone.
  ReadAnnotationFile();
  return r.Ok();
}

bool StudyAids::btnAnnotations_MouseDown(int, int) {
  Pages& p = pages_;
  Settings& s = settings();
  p.media().StopSoundVideo();
  App::DoEvents();
  if (p.CurPage >= 0 && p.CurPage < s.Annotations.size() && !s.Annotations[p.CurPage].isEmpty()) {
    // A reference, so the completed form is stored back into Annotations and later clicks find its
    // scheme in place. That is why the written form is copied before it changes.
    QString& link = s.Annotations[p.CurPage];
    // The message quotes the link as the instructor wrote it.
    const QString written = link;
    std::optional<QUrl> url;
    if (!study::HasOtherScheme(link)) {
      link = study::CompletedLink(link);
      url = study::BrowserAddress(link);
    }
    if (url)
      platform::host().OpenUrl(*url);
    else
      platform::host().MsgBox(QStringLiteral("The link \"") + platform::QuotedForMessage(written) +
                              QStringLiteral("\" is not a web address, so it was not opened."));
  }
  p.setCursor(Qt::PointingHandCursor);
  return false;
}

bool StudyAids::btnNotes_MouseDown(int, int) {
  Pages& p = pages_;
  p.media().StopSoundVideo();
  if (settings().ShowNotes) {
    Notes& notes = NotesWindow(p);
    notes.show();
    notes.raise();
    notes.activateWindow();
  }
  return false;
}

void StudyAids::CloseNotesWindow() {
  if (Notes* notes = OpenNotesWindow()) notes->CloseForShutdown();
  pages_.NotesOpen = false;
}

// ---- Bookmark ----

void StudyAids::ReadBookMarkPage() {
  Pages& p = pages_;
  // Zero stands for no bookmark and remains when the file is missing or unreadable. Text that does
  // not begin with a number is read as 0 as well.
  p.BookMarkPage = 0;
  const std::optional<platform::FolderItem> file = BookmarkFile();
  if (!file || !file->Exists()) return;
  bool ok = false;
  const QByteArray bytes = file->ReadAll(platform::ceilings::Options, &ok);
  if (ok) p.BookMarkPage = study::ParseBookmark(bytes);
}

void StudyAids::WriteBookMarkPage() {
  // Without a title the name would be "-bookmark.dat", shared by every untitled book.
  if (settings().TitleID.isEmpty()) return;
  const std::optional<platform::FolderItem> file = BookmarkFile();
  // Replaced as a whole: a failed write keeps the last bookmark.
  if (file) file->WriteAllAtomic(study::FormatBookmark(pages_.CurPage));
}
