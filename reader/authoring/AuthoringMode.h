#pragma once
// Authoring mode: the switch in the toolbar, the page canvas's mouse while an author draws
// hotspots, and the hot-list editor window.

class Pages;

class AuthoringMode {
 public:
  explicit AuthoringMode(Pages& pages) : pages_(pages) {}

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
  void CloseHotList();

 private:
  Pages& pages_;
};
