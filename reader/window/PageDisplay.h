#pragma once
// Page display and navigation: loading, drawing, zooming and turning pages.

class Pages;

class PageDisplay {
 public:
  explicit PageDisplay(Pages& pages) : pages_(pages) {}

  void LoadTitles();
  void ResizeDisplayToFit();
  void LoadGraphics();
  void PositionNavToolBar();
  void ShowNav(bool show);
  void SetButtonFontSize();
  void LoadPage();
  void GoOpenToPage();
  // False when the screen is too narrow and the program is quitting.
  bool CheckScreenRes();

 private:
  Pages& pages_;
};
