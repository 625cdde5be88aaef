#pragma once
// Hotspot activation: what a click on a page's hotspot label does, and the clipboard
// watch of the activities that a hotspot starts.

class Pages;

class HotspotActions {
 public:
  explicit HotspotActions(Pages& pages) : pages_(pages) {}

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

  // The last release on a hotspot label (which label, where in it). The links themselves
  // are performed by a later part of the program; until then this is what a release does.
  struct Release {
    int index = -1;
    int x = 0;
    int y = 0;
  };
  Release lastRelease;

 private:
  Pages& pages_;
};
