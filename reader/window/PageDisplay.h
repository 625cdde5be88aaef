#pragma once
// Page display and navigation: loading, drawing, zooming and turning pages.

#include <QString>

class Pages;
class QPainter;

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

  // The window's close request: true refuses the close.
  bool Event_CancelClose();

  // Handlers of the page panel, the page canvas, the navigation controls, the scroll bars
  // and the page timers. A MouseDown that returns true claims the press (the release then
  // reaches MouseUp); a wheel handler that returns false leaves the wheel to the window.
  bool ppMenu_MouseWheel(int x, int y, int deltaX, int deltaY);
  void Page_Paint(QPainter& g);
  bool Page_MouseWheel(int x, int y, int deltaX, int deltaY);
  void Menu_Action();
  void OpenButton_Action();
  bool btnGoToPageText_MouseDown(int x, int y);
  void btnGoToPageText_MouseUp(int x, int y);
  bool efPage_MouseDown(int x, int y);
  bool efPage_KeyDown(const QString& key);
  bool efPage_MouseWheel(int x, int y, int deltaX, int deltaY);
  bool btnGoToPage_MouseDown(int x, int y);
  bool btnPrev_MouseDown(int x, int y);
  bool btnNext_MouseDown(int x, int y);
  bool btnGoBack_MouseDown(int x, int y);
  bool btnZoom_MouseDown(int x, int y);
  void btnZoom_MouseUp(int x, int y);
  void hScroll_ValueChanged();
  void vScroll_ValueChanged();
  void tmrAutoAdvance_Action();
  void tmrMacRefresh_Action();
  void tmrRefreshPages_Action();

 private:
  Pages& pages_;
};
