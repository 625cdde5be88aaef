// The media branches: in-place and floating videos, sounds, and in-place activities.
#include <QUrl>

#include "app/App.h"
#include "hotspots/HotSpotRecord.h"
#include "hotspots/HotspotActions.h"
#include "hotspots/HotspotLoader.h"
#include "hotspots/LinkText.h"
#include "media/MediaWindows.h"
#include "media/MoviePlayer.h"
#include "platform/DamagedFiles.h"
#include "platform/FileCeilings.h"
#include "platform/Host.h"
#include "platform/SpecialFolders.h"
#include "platform/TextEncodings.h"
#include "window/Controls.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"
#include "window/Timer.h"
#include "window/WebView.h"

namespace {

// An in-place link file's lines, decoded as its writers write it. One that is there but
// does not read (too large, no regular file) is told.
QStringList linesOf(const platform::FolderItem& file, bool* opened) {
  // The lines are split even after a failed read, so callers have to test opened; an empty list
  // alone does not tell a damaged file from an empty one.
  const QByteArray bytes = file.ReadAll(platform::ceilings::HotspotFile, opened);
  if (!*opened) platform::TellDamagedFile(file);
  return platform::SplitLines(platform::DecodeUtf8OrMacRoman(bytes));
}

}  // namespace

// The video's copy in the documents folder, made when missing; the video itself when no
// copy can be made there.
platform::FolderItem HotspotActions::HardDiskCopy(const platform::FolderItem& video) {
  const platform::FolderItem copy(platform::DocumentsFolder().AbsolutePath() + QLatin1Char('/') + video.Name());
  // Only a copy made here is entered in TempVideoFiles. A file of that name that was already in
  // the documents folder is used as it is and stays off the list.
  if (!copy.Exists() && video.CopyFileTo(copy)) settings().TempVideoFiles.append(copy.AbsolutePath());
  return copy.Exists() ? copy : video;
}

// A name that BookFile refuses gives a null item, so callers test Exists() before they use the
// result. A local book takes the archive's copy whenever there is a media archive. A web-served
// book fetches the file first and turns to the archive only if the caller asks for it, as the
// sound branches do and FloatingVideo does not.
platform::FolderItem HotspotActions::MediaFileLocation(const QString& name, bool archiveForWebBooks) {
  const Settings& s = settings();
  const std::optional<platform::FolderItem> file = BookFile(name);
  if (!file) return platform::FolderItem();
  if (IsLocalBook()) return s.MediaDatExists ? ArchiveCopy(name) : *file;
  FetchIntoBookFolder(name, *file, true);
  return archiveForWebBooks && s.MediaDatExists ? ArchiveCopy(name) : *file;
}

// The link names a small text file, which in turn holds the box and the name of the video.
// curPagename therefore changes on the way from the link to the video's name, and the later
// lookups depend on that.
void HotspotActions::InPlaceVideo(const Click& c) {
  Pages& p = pages_;
  Settings& s = settings();
  s.DefinitionTerm.clear();
  p.media().StopSoundVideo();
  p.curPagename = c.link;
  const std::optional<platform::FolderItem> linkFile = BookFile(c.link);
  if (linkFile && linkFile->Exists()) {
    bool opened = false;
    const QStringList lines = linesOf(*linkFile, &opened);
    if (!opened) return;  // told
    int left = 0, top = 0, width = 0, height = 0;
    // Each line overwrites the values of the one before, so the last line decides the box and the
    // video. InPlaceActivity, by contrast, takes its box from the first line.
    for (const QString& line : lines) {
      const hotspots::BoxRecord r = hotspots::ParseBoxRecord(line);
      left = hotspots::Trunc(r.left);
      top = hotspots::Trunc(r.top);
      width = hotspots::Trunc(r.width);
      height = hotspots::Trunc(r.height);
      p.curPagename = r.media;
    }
    // The box in window coordinates with a margin of 2 x Z all round. The page's own top
    // is a window position and is not zoomed.
    const int Z = s.ZoomFactor;
    // With Z 2, LeftOffset 10 and a record 100 from the left and 50 wide, the left edge is 200 +
    // 10 - 4 = 206 and the width 100 + 8 = 108, which leaves 4 pixels on either side.
    left = left * Z + p.LeftOffset - 2 * Z;
    top = top * Z + WindowTop(p.Page) - 2 * Z;
    width = width * Z + 4 * Z;
    height = height * Z + 4 * Z;

    const std::optional<platform::FolderItem> named = BookFile(p.curPagename);
    platform::FolderItem video;
    if (named) video = s.MediaDatExists ? ArchiveCopy(p.curPagename) : *named;
    // A video that does not exist is handed over as an empty path. The external player below is
    // tested first, so in this branch PlayVideoExternal wins over RunVideoFromHD.
    GiveMovie(*p.mp, video.Exists() ? video.AbsolutePath() : QString());
    if (s.PlayVideoExternal) {
      if (!video.IsNull()) platform::host().OpenUrl(QUrl::fromLocalFile(video.AbsolutePath()));
    } else {
      if (s.RunVideoFromHD && video.Exists()) GiveMovie(*p.mp, HardDiskCopy(video).AbsolutePath());
      SetWindowBounds(p.mp, left, top, width, height);
      p.mp->setVisible(true);
      p.mp->setFocus();
      PlayMovie(*p.mp);
      if (s.ShowVideoController) {
        p.mp->ControllerStyle = 1;
        // The bounds are set a second time with the controller's height added at the bottom, so
        // that the controller does not take its room from the picture.
        SetWindowBounds(p.mp, left, top, width, height + kControllerHeight);
      }
    }
  }
  Report(c.link);
}

void HotspotActions::FloatingVideo(const Click& c) {
  Pages& p = pages_;
  Settings& s = settings();
  s.DefinitionTerm.clear();
  p.lbDat.DeleteAllRows();
  p.curPagename = c.link;
  Report(c.link);
  const platform::FolderItem video = MediaFileLocation(c.link, false);
  // The file found must end in the same three characters as the link, ignoring case, or it is not
  // played. The link has been reported by now, whether or not there is a video.
  if (!video.Exists() || video.AbsolutePath().right(3).compare(c.link.right(3), Qt::CaseInsensitive) != 0) return;
  // RunVideoFromHD is tested before PlayVideoExternal, the reverse of InPlaceVideo: with both set,
  // a floating video plays from its disk copy in the reader's own window.
  if (s.RunVideoFromHD) {
    const platform::FolderItem copy = HardDiskCopy(video);
    s.CurMediaFileName = copy.Name();
    p.media().ShowVideoWindow(copy);
  } else if (s.PlayVideoExternal) {
    platform::host().OpenUrl(QUrl::fromLocalFile(video.AbsolutePath()));
  } else {
    s.CurMediaFileName = video.Name();
    p.media().ShowVideoWindow(video);
  }
}

void HotspotActions::PlainSound(const Click& c) {
  Pages& p = pages_;
  p.curPagename = c.link;
  const platform::FolderItem sound = MediaFileLocation(c.link, true);
  if (sound.Exists()) {
    // Sounds go through the same player, p.mp, as in-place videos, so starting one replaces the
    // movie the player was given before.
    GiveMovie(*p.mp, sound.AbsolutePath());
    PlayMovie(*p.mp);
    SetArrowCursor();
  }
  Report(c.link);
}

// update() only schedules a repaint, so events are run before returning; callers can then open or
// close a window over a page that has been drawn.
void HotspotActions::RefreshPage() {
  pages_.Page->update();
  pages_.hotspots().ARefreshAllRectangles();
  DoEventsTwice();
}

void HotspotActions::SoundWindow(const Click& c) {
  Pages& p = pages_;
  Settings& s = settings();
  // The link is one character longer than the file's name: "tune.mp3a" stands for "tune.mp3".
  p.curPagename = c.link.left(c.link.size() - 1);
  const platform::FolderItem sound = MediaFileLocation(p.curPagename, true);
  if (sound.Exists()) {
    s.CurMediaFileName = sound.AbsolutePath();
    RefreshPage();
    if (s.SoundWindowLeft > 0) {
      p.media().ClosePlaySoundWindow();
      RefreshPage();
    }
    // Zero means that no position is known yet. The first one is built from the click, the
    // element's place in the window and the window's place on the screen: 5 + 200 + 100 gives 305.
    // A position that is already set is kept.
    if (s.SoundWindowLeft == 0) s.SoundWindowLeft = c.x + WindowLeft(c.element) + p.geometry().x();
    if (s.SoundWindowTop == 0) s.SoundWindowTop = c.y + WindowTop(c.element) + p.geometry().y();
    p.media().ShowPlaySoundWindow();
    RefreshPage();
  }
  Report(c.link);
}

void HotspotActions::InPlaceActivity(const Click& c) {
  Pages& p = pages_;
  const Settings& s = settings();
  p.RunningIPSAnim = true;
  p.lbDat.DeleteAllRows();
  p.curPagename = c.link;
  const std::optional<platform::FolderItem> linkFile = BookFile(c.link);
  bool opened = false;
  // opened stays false both for a missing link file and for an unreadable one. Either way the
  // block below is skipped, while the element is still enabled again and the link reported.
  const QStringList lines = linkFile && linkFile->Exists() ? linesOf(*linkFile, &opened) : QStringList();
  if (opened) {
    for (const QString& line : lines) p.lbDat.AddRow(line.split(QLatin1Char('|')).mid(0, 6));
    // value(0) yields an empty string when the file has no lines, where indexing the list would be
    // out of range.
    const hotspots::BoxRecord r = hotspots::ParseBoxRecord(lines.value(0));
    p.curPagename = hotspots::WithCode(r.media, QStringLiteral("swf"));
    std::optional<platform::FolderItem> movie = BookFile(p.curPagename);
    if (movie) {
      if (!IsLocalBook()) FetchIntoBookFolder(p.curPagename, *movie, true);
      if (s.MediaDatExists) movie = ArchiveCopy(p.curPagename);
      if (movie->Exists()) {
        PlayInPlace(r, *movie);
      } else {
        // StartInPlacePlayer runs whether or not the fallback fetched anything. The fallback also
        // puts the link back into curPagename, from which the player's animation name is then
        // made.
        if (p.SWFNotFound) InPlaceWebFallback(c.link);
        StartInPlacePlayer(r);
      }
    }
  }
  c.element->setEnabled(true);
  Report(c.link);
}

void HotspotActions::PlayInPlace(const hotspots::BoxRecord& r, const platform::FolderItem& movie) {
  Pages& p = pages_;
  const Settings& s = settings();
  const double Z = s.ZoomFactor;
  const int PL = WindowLeft(p.Page);
  const int PT = WindowTop(p.Page);
  const auto at = [](double v) { return hotspots::Trunc(v); };
  const double L = r.left, T = r.top, W = r.width, H = r.height;

  // The blank movie clears whatever the viewer showed before.
  platform::FolderItem blank = BookFolder().Child(QStringLiteral("zrv-stopflash.swf"));
  // The book's own blank movie comes first, then the one in the program folder. If neither exists,
  // the movie is loaded without clearing the viewer.
  if (!blank.Exists()) blank = s.ProgramFolder.Child(QStringLiteral("zrv-stopflash.swf"));
  const bool mac = s.PlatformName == QLatin1String("Mac");
  Canvas* frame = mac ? p.cnFlash : p.cnFlashWin;
  WebView* viewer = mac ? p.IP_Flash : p.IP_FlashWin;

  if (mac) {
    if (blank.Exists()) LoadViewer(*viewer, blank);
    LoadViewer(*viewer, movie);
    // The frame has no visible area on this path.
    SetWindowBounds(frame, at(L * Z + PL), at(T * Z + PT - 1), std::max(0, at(W * (-15 * Z))),
                    at(H * Z + 15 * Z - 6));
    SetWindowBounds(viewer, at(L * Z + PL), at(T * Z + PT - Z), at(W * Z), at(H * Z));
    // A frame whose top would lie above the lower edge of the button bar is moved to HideMP
    // together with its viewer, so the two do not cover the bar.
    if (WindowTop(frame) < WindowTop(p.buttonbar) + p.buttonbar->height()) {
      SetWindowTop(frame, p.HideMP);
      SetWindowTop(viewer, p.HideMP);
    }
  } else {
    // The Mac pair is sized too, though it is neither loaded nor shown here.
    p.cnFlash->resize(std::max(0, at(W * Z)), std::max(0, at(H * Z)));
    p.IP_Flash->setParent(p.cnFlash);
    SetWindowBounds(p.IP_Flash, at(L * Z + PL - 2), at(T * Z + PT - 3), at(W * Z + 5), at(H * Z + 4));
    if (blank.Exists()) LoadViewer(*viewer, blank);
    LoadViewer(*viewer, movie);
    SetWindowBounds(frame, at(L * Z + PL), at(T * Z + PT - 1), at(W * Z), at(H * Z));
    // In Qt a widget given a new parent is hidden and loses its place, so the bounds are set after
    // this line and the viewer is made visible again further down.
    viewer->setParent(frame);
    // The viewer overlaps its frame on all sides: it starts 2 pixels further left and 2 higher,
    // and being 5 wider and 4 taller it reaches 3 past the right edge and 2 past the bottom.
    SetWindowBounds(viewer, at(L * Z + PL - 2), at(T * Z + PT - 3), at(W * Z + 5), at(H * Z + 4));
  }
  platform::host().SetClipboardText(QString());
  p.CheckExitTimer->SetMode(2);
  frame->setVisible(true);
  viewer->setVisible(true);
  frame->update();
}

// Fetches in three steps, each depending on the one before: the link file, the animation of the
// same name with the kts code, and the media files that the animation names.
void HotspotActions::InPlaceWebFallback(const QString& link) {
  Pages& p = pages_;
  p.curPagename = link;
  if (const std::optional<platform::FolderItem> file = BookFile(link)) FetchIntoBookFolder(link, *file, true);
  const QString animation = hotspots::WithCode(link, QStringLiteral("kts"));
  const std::optional<platform::FolderItem> file = BookFile(animation);
  if (!file) return;
  FetchIntoBookFolder(animation, *file, true);
  bool opened = false;
  const QByteArray bytes = file->ReadAll(platform::ceilings::ActivityFile, &opened);
  // An animation that is simply absent ends the fallback quietly; one that is there but does not
  // read is told.
  if (!opened) {
    if (file->Exists()) platform::TellDamagedFile(*file);
    return;
  }
  for (const QString& name :
       hotspots::ActivityMediaNames(platform::DecodeText(bytes, platform::Encoding::MacRoman))) {
    // A media name that is refused is skipped, and the remaining names are still fetched.
    const std::optional<platform::FolderItem> media = BookFile(name);
    if (media) FetchIntoBookFolder(name, *media, false);
  }
}

void HotspotActions::StartInPlacePlayer(const hotspots::BoxRecord& r) {
  Pages& p = pages_;
  const Settings& s = settings();
  const double Z = s.ZoomFactor;
  const bool mac = s.PlatformName == QLatin1String("Mac");
  const QString animation = hotspots::WithCode(p.curPagename, QStringLiteral("kts"));
  const int bar = p.buttonbar->height();
  const int scrollTo = hotspots::Trunc(r.top * Z - bar);
  const int X = hotspots::Trunc(r.left + p.geometry().x() + p.LeftOffset);
  // The page's place is read anew on each call, so Y has to be worked out again after every scroll
  // or window move; a value from before would put the player beside its box.
  const auto screenY = [&] { return hotspots::Trunc(r.top + p.geometry().y() + WindowTop(p.Page) + s.PageTopAdjust); };
  int Y = screenY();

  if (scrollTo < p.vScroll->value()) {
    p.vScroll->setValue(scrollTo);
    Y = screenY();
  }
  int width = hotspots::Trunc(r.width);
  int height = hotspots::Trunc(r.height + (mac ? 15 * Z : 0));
  const int readerHeight = p.display().WindowHeight();
  if (height + bar < readerHeight) {
    // The box would fit the window but ends below its edge: with a reader 600 high, Y 500 and
    // height 200, the rest is -100, so the page is scrolled. Events are run before Y is measured
    // again.
    if (readerHeight - Y - height <= 0) {
      p.vScroll->setValue(scrollTo);
      App::DoEvents();
      Y = screenY();
      App::DoEvents();
    }
  } else {
    // OrgPageTop was taken from the window's frame.
    p.move(p.x(), p.OrgPageTop);
    // A box too tall for the window makes the reader itself grow, from its new top down to the end
    // of the available screen.
    p.display().SetWindowSize(p.display().WindowWidth(), s.ScreenAvailHeight - p.y());
    p.vScroll->setValue(scrollTo);
    Y = screenY();
  }
  width -= 4;
  height -= 4;

  const platform::FolderItem player = BookFolder().Child(QLatin1String(mac ? kActivityPlayer : kInPlacePlayer));
  // The player is started without arguments and its place and animation are left on the clipboard,
  // so this has to come before the start. The message takes height before width.
  platform::host().SetClipboardText(hotspots::LaunchMessage(X, Y, height, width, animation));
  App::DoEvents();
  StartBookProgram(player, {});
}
