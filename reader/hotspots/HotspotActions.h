#pragma once
// Hotspot activation: what a release on a page's hotspot label does, chosen by the type
// code of its link text, and the clipboard watches of the activities a hotspot starts.
// Every file a link text names is looked up inside the book folder and nowhere else.

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "platform/FolderItem.h"

class FlashRolvy;
class MoviePlayer;
class Pages;
class StaticTextTag;
class WebView;
class QUrl;

namespace hotspots {
struct BoxRecord;
}

class HotspotActions {
 public:
  explicit HotspotActions(Pages& pages);

  // Claims the press, so that the label receives the release.
  bool HotSpot_MouseDown(int index, int x, int y);
  // Performs the hotspot's link.
  void HotSpot_MouseUp(int index, int x, int y);
  void HotSpot_MouseEnter(int index);
  void HotSpot_MouseExit(int index);
  // Leaves the wheel to the window.
  bool HotSpot_MouseWheel(int index, int x, int y, int deltaX, int deltaY);

  void ClipTimer_Action();
  void CheckExitTimer_Action();

  // Shows a local HTML file that a web link names: quiz and test pages go to their
  // builders, a page with a "VLP_" size to the activity-player window, any other page to
  // the browser.
  void ShowSizedLocalHTML(const platform::FolderItem& file);
  // Shows file in the activity player, sized by the "VLP_" size that sizeName carries.
  void ShowInActivityPlayer(const platform::FolderItem& file, const QString& sizeName);
  // Copies a file of the book folder into a folder the person chooses.
  void CopyFileFromBookFolder(const QString& name);

  // How a file reaches a viewer and a movie reaches a player; tests put recorders here.
  std::function<void(WebView& viewer, const platform::FolderItem& file)> LoadViewer;
  std::function<void(MoviePlayer& player, const QString& path)> GiveMovie;
  std::function<void(MoviePlayer& player)> PlayMovie;

  // The last release on a hotspot label (which label, where in it).
  struct Release {
    int index = -1;
    int x = 0;
    int y = 0;
  };
  Release lastRelease;

  // The release a branch works on.
  struct Click {
    int index = -1;
    StaticTextTag* element = nullptr;
    QString link;  // the element's Tag
    QString code;  // its type code as stored
    int x = 0;
    int y = 0;
  };
  using Branch = void (HotspotActions::*)(const Click&);
  struct DispatchRow {
    QStringList codes;
    Branch branch;
  };
  // Type codes to branches, in compare order; each code stands in one row.
  static const std::vector<DispatchRow>& DispatchTable();
  // The branch of an upper-cased type code; null for one no row names.
  static Branch BranchFor(const QString& upperCode);

  // The in-place video player grows by its controller strip when the book shows one.
  static constexpr int kControllerHeight = 16;
  // The outside players and the lab program of the book folder.
  static constexpr const char* kActivityPlayer = "MacXRolvy";
  static constexpr const char* kInPlacePlayer = "MacIRolvy";
  static constexpr const char* kLabProgram = "MacFerlow";

 private:
  // Branches, one per row of the dispatch table.
  void Definition(const Click& c);
  void HtmlPage(const Click& c);
  void WebLink(const Click& c);
  void WebReference(const Click& c);
  void Message(const Click& c);
  void Activity(const Click& c);
  void Lab(const Click& c);
  void InPlaceVideo(const Click& c);
  void FloatingVideo(const Click& c);
  void InPlaceActivity(const Click& c);
  void InPlaceWeb(const Click& c);
  void PageJump(const Click& c);
  void ScrambledQuiz(const Click& c);
  void EncipheredQuiz(const Click& c);
  void PlainSound(const Click& c);
  void SoundWindow(const Click& c);
  void FileCopy(const Click& c);
  void SecondBook(const Click& c);
  void Image(const Click& c);

  // Steps shared by the branches.
  void OpenQuiz(const Click& c, bool enciphered);
  void ActivityNotFound(const QString& link);
  void ShowActivityPlayer(const platform::FolderItem& flashFile);
  // Fits the player window to a screen shorter than it; false when the screen check ends
  // the program.
  bool FitPlayerToScreen(FlashRolvy& w, const QString& fileName);
  // Sizes the activity player to its viewer (the size a file name gives wins) and places
  // it beside the reader window, centred on it when the book asks for centred boxes.
  void SizeAndPlacePlayer(FlashRolvy& w, const QSize& nameSize);
  void WriteAndOpenWrapperPage(int width, int height, const platform::FolderItem& framed);
  void PlayInPlace(const hotspots::BoxRecord& r, const platform::FolderItem& movie);
  void StartInPlacePlayer(const hotspots::BoxRecord& r);
  void InPlaceWebFallback(const QString& link);
  // The web-book steps for a file of the book folder: an empty local copy is dropped, a
  // missing one fetched.
  void FetchIntoBookFolder(const QString& name, const platform::FolderItem& file, bool dropEmpty);
  platform::FolderItem MediaFileLocation(const QString& name, bool archiveForWebBooks);
  platform::FolderItem HardDiskCopy(const platform::FolderItem& video);
  void RefreshPage();

  platform::FolderItem BookFolder() const;
  bool IsLocalBook() const;
  // The book-folder file a link names, or nothing (and the person told) when the name
  // would lead outside the folder.
  std::optional<platform::FolderItem> BookFile(const QString& name) const;
  // The member of the media archive, copied into the temporary folder; a copy that does
  // not exist when the archive lacks it.
  platform::FolderItem ArchiveCopy(const QString& member);
  void Download(const QString& name, const platform::FolderItem& target);
  void Report(const QString& activity);
  void OpenInBrowser(const QUrl& url);
  void StartBookProgram(const platform::FolderItem& program, const QStringList& arguments);
  void SetArrowCursor();

  Pages& pages_;
};
