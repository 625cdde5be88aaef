#pragma once
// Authoring mode: the switch in the toolbar, drawing hotspots on the page canvas with the
// mouse (the rubber band, the new hotspot's row, its link dialog and its placing by type),
// the in-place link files of drawn boxes, and the hot-list editor window.

#include <QPointer>

#include <functional>

class GetLink;
class HotList;
class Pages;

class AuthoringMode {
 public:
  explicit AuthoringMode(Pages& pages) : pages_(pages) {}
  ~AuthoringMode();

  // In authoring mode a press on the page starts a rectangle and claims the press, so that
  // the drag and the release come here; outside it the press stops sound and video.
  bool Page_MouseDown(int x, int y);
  void Page_MouseDrag(int x, int y);
  void Page_MouseUp(int x, int y);
  void Page_MouseMove(int x, int y);
  void Page_MouseEnter();
  // Follows the pointer while the button is held; settles the rectangle once it is up.
  void tmrDrawHot_Action();

  // Takes the press; the release switches the mode.
  bool btnProcess_MouseDown(int x, int y);
  void btnProcess_MouseUp(int x, int y);

  // Switches authoring mode on or off.
  void SwitchbtnProcess();
  // Closes the hot-list window when it is open (its close event saves the list and the
  // book settings); never makes one.
  void CloseHotList();

  // The one hot-list window, made hidden on first use; making it runs its open event.
  HotList& HotListWindow();
  // Whether the window exists, without making it.
  bool HotListExists() const;

  // Writes the in-place link file of a box drawn on the page (HotLinkText names its
  // target); a video box's row takes the sized rectangle.
  void ProcessIPVBox(int left, int top, int width, int height);

  // The link dialog is shown modally; a test installs this to answer it instead.
  std::function<void(GetLink&)> AnswerLinkDialog;

  // The release of a new rectangle: its hot-list row (an answer field's height kept to
  // the reference height), the link dialog, then the new hotspot placed by its kind.
  void NewHotSpot();
  void PlaceNewHotSpot();
  // The release of a re-draw: the listed row HotListSelectedRow takes the drawn
  // rectangle; an in-place box rewrites its link file, or takes its old rectangle back
  // (RedrawHot*) when the author keeps the file. Nothing on screen starts a re-draw.
  void RedrawHotSpot();

 private:
  void SetFileMenu();
  void ShowLinkDialog();

  Pages& pages_;
  QPointer<HotList> hotList_;
  bool buttonDown_ = false;
  int pointerX_ = 0;
  int pointerY_ = 0;
};
