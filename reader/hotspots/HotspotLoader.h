#pragma once
// Reading a page's hotspot file into hotspot, field and box controls.

class Pages;

class HotspotLoader {
 public:
  explicit HotspotLoader(Pages& pages) : pages_(pages) {}

  void MoveHotSpots();
  void LoadPageHotSpots();

 private:
  Pages& pages_;
};
