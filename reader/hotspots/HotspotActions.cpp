/*
 * Handles the mouse on a page's hotspot labels and holds the steps its link branches share. A
 * release passes a row of tests, is packed into a Click and goes to the branch that its type code
 * selects. While that branch runs, the element is disabled and the shared DefinitionTerm setting
 * holds its link, which keeps the same link from being started twice. The shared steps find files
 * in the book folder, copy members out of the media archive, fetch missing files for web books and
 * start browsers or outside programs.
 */
#include "HotspotActions.h"

#include "tracking/ActivityStatements.h"

#include <QFile>
#include <QUrl>

#include "app/App.h"
#include "hotspots/LinkText.h"
#include "hotspots/ViewerLoad.h"
#include "media/MediaWindows.h"
#include "media/MoviePlayer.h"
#include "platform/DamagedFiles.h"
#include "platform/Host.h"
#include "platform/MessageText.h"
#include "platform/PathGuard.h"
#include "platform/SpecialFolders.h"
#include "platform/Volume.h"
#include "tracking/TrackingActions.h"
#include "tracking/TrackingStartup.h"
#include "web/FileFetch.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"

// The three callables start out with the real viewer and player and may be replaced later. Pages
// is held by reference and must outlive this object.
HotspotActions::HotspotActions(Pages& pages)
    : LoadViewer(LoadFileInViewer),
      GiveMovie([](MoviePlayer& player, const QString& path) { player.SetMovie(path); }),
      PlayMovie([](MoviePlayer& player) { player.Play(); }),
      pages_(pages) {}

bool HotspotActions::HotSpot_MouseDown(int, int, int) { return true; }

void HotspotActions::HotSpot_MouseUp(int index, int x, int y) {
  // Stored before any test, so a release that is then ignored is recorded too.
  lastRelease = Release{index, x, y};
  Pages& p = pages_;
  Settings& s = settings();
  if (s.AuthoringMode) return;
  if (index < 0 || index >= int(p.HotSpot.size()) || !p.HotSpot[index]) return;
  StaticTextTag* element = p.HotSpot[index];

  // Comes before the remaining tests, so a release on a timer link or under the toolbar strip
  // still stops sound and video.
  p.media().StopSoundVideo();
  App::DoEvents();
  // The part of a hotspot that the page has scrolled under the toolbar strip.
  if (WindowTop(element) + y < WindowTop(p.buttonbar) + p.buttonbar->height()) return;
  if (s.PageJumpBusy) return;
  const QString link = element->Tag;
  if (hotspots::IsTimerTag(link)) return;
  // The launch of this same link is still running. Tested before the element is disabled:
  // another element with the same link text must not be left disabled.
  if (link.compare(s.DefinitionTerm, Qt::CaseInsensitive) == 0) return;

  // From here to the reset at the end, DefinitionTerm marks the link as running. A branch may let
  // events run, and a second release of the same link is then turned away by the test above. A
  // return added in between would leave the element disabled and its link refused.
  element->setEnabled(false);
  s.DefinitionTerm = link;
  s.FocusedFieldCode = 0;
  SetArrowCursor();

  Click c;
  c.index = index;
  c.element = element;
  c.link = link;
  // Kept in its stored letter case for the branches; only the lookup below uses the upper-cased
  // form.
  c.code = hotspots::TypeCode(link);
  c.x = x;
  c.y = y;
  if (const Branch branch = BranchFor(c.code.toUpper()))
    (this->*branch)(c);
  else
    platform::host().MsgBox(QStringLiteral("Unsupported hotspot type: ") +
                            platform::QuotedForMessage(c.code, platform::kBookTextInMessage));

  SetArrowCursor();
  element->setEnabled(true);
  s.DefinitionTerm.clear();
}

void HotspotActions::HotSpot_MouseEnter(int index) {
  const Pages& p = pages_;
  if (index < 0 || index >= int(p.HotSpot.size()) || !p.HotSpot[index]) return;
  // The hand is shown only for links a release would act on; a timer link is ignored there, so the
  // pointer stays as it is.
  if (!hotspots::IsTimerTag(p.HotSpot[index]->Tag)) pages_.setCursor(Qt::PointingHandCursor);
}

void HotspotActions::HotSpot_MouseExit(int) { SetArrowCursor(); }

bool HotspotActions::HotSpot_MouseWheel(int, int, int, int, int) { return false; }

void HotspotActions::ClipTimer_Action() { pages_.tracking().actions().GetClipBoardResults(); }

void HotspotActions::CheckExitTimer_Action() {
  const QString text = platform::host().ClipboardText();
  // Any letter case of the three characters will do. Other text, an empty clipboard included,
  // returns with the timer's mode untouched, and the next tick looks again.
  if (text.left(3).toUpper() != QLatin1String("ZRV")) return;
  pages_.CheckExitTimer->SetMode(0);
  pages_.tracking().actions().CloseAndSaveInPlace();
}

// ---- Shared steps ----

platform::FolderItem HotspotActions::BookFolder() const {
  const Settings& s = settings();
  return s.ProgramFolder.Child(s.BookFileName);
}

// PageLoc is either "Local" or the place that Download passes on as the source of the book's
// files.
bool HotspotActions::IsLocalBook() const {
  return settings().PageLoc.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0;
}

std::optional<platform::FolderItem> HotspotActions::BookFile(const QString& name) const {
  QString why;
  std::optional<platform::FolderItem> file = platform::SafeChild(BookFolder(), name, &why);
  if (!file)
    platform::host().MsgBox(QStringLiteral("The link \"") + platform::QuotedForMessage(name) +
                            QStringLiteral("\" does not name a file of this book, so it was not opened."));
  return file;
}

platform::FolderItem HotspotActions::ArchiveCopy(const QString& member) {
  Settings& s = settings();
  const std::optional<platform::FolderItem> target = platform::SafeChild(platform::TemporaryFolder(), member);
  if (!target) return platform::FolderItem();
  // The archive lies in a folder named by TitleID, beside the book file.
  const platform::FolderItem archive = s.VLFBookFile.Parent().Child(s.TitleID).Child(QStringLiteral("Media.dat"));
  platform::Volume volume;
  // Copied out in pieces; an archive that cannot be opened is told.
  if (!archive.Exists() || !volume.OpenForReading(archive.AbsolutePath()))
    platform::TellDamagedFile(archive);
  else if (volume.Exists(member))
    volume.CopyOut(member, *target);
  // Listed even when nothing was copied, so the returned item need not exist; callers test Exists
  // before using it. Only a refused name returns earlier, with an empty item.
  s.TempMediaFiles.append(*target);
  return *target;
}

void HotspotActions::Download(const QString& name, const platform::FolderItem& target) {
  pages_.LocalFile = target;
  DownloadWebFile(pages_, settings().PageLoc, name, target);
}

void HotspotActions::FetchIntoBookFolder(const QString& name, const platform::FolderItem& file, bool dropEmpty) {
  pages_.LocalFile = file;
  // Must precede the test below: an empty file left in place would count as present and the fetch
  // would be skipped.
  if (dropEmpty && file.Exists() && file.Length() == 0) file.Delete();
  if (!file.Exists() && settings().TempFolderWritable) Download(name, file);
}

void HotspotActions::Report(const QString& activity) { tracking::ActivityTracking(pages_, activity, QString()); }

void HotspotActions::OpenInBrowser(const QUrl& url) {
  // The browser started by name is the desktop too: the same check as every other address.
  if (platform::WouldRunWhenOpened(url)) return;
  // On the Mac the address goes to Safari by name, whichever browser is the default; elsewhere the
  // host chooses.
  if (settings().PlatformName == QLatin1String("Mac"))
    platform::host().StartProgram(QStringLiteral("open"), {QStringLiteral("-a"), QStringLiteral("Safari"), url.toString()},
                                  QString());
  else
    platform::host().OpenUrl(url);
}

// The activity and lab branches put the link on the clipboard and set ClipTimer going before they
// call this, so the clipboard watch is already set when the program starts.
void HotspotActions::StartBookProgram(const platform::FolderItem& program, const QStringList& arguments) {
  platform::host().StartProgram(program.AbsolutePath(), arguments, BookFolder().AbsolutePath());
}

void HotspotActions::SetArrowCursor() { pages_.setCursor(Qt::ArrowCursor); }
