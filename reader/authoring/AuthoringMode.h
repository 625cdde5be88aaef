#pragma once
// Authoring mode: the switch in the toolbar, the page canvas's mouse while an author draws
// hotspots, and the hot-list editor window.

#include <QPointer>

class HotList;
class Pages;

class AuthoringMode {
 public:
  explicit AuthoringMode(Pages& pages) : pages_(pages) {}
  ~AuthoringMode();

  // Never claims the press: the drawing timer follows the button.
  bool Page_MouseDown(int x, int y);
  void Page_MouseMove(int x, int y);
  void Page_MouseEnter();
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

 private:
  void SetFileMenu();

  Pages& pages_;
  QPointer<HotList> hotList_;
};
