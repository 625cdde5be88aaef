#include "AuthoringMode.h"

#include "app/App.h"
#include "authoring/HotList.h"
#include "display/PageDisplay.h"
#include "hotspots/HotspotLoader.h"
#include "menus/MyMenuBar.h"
#include "platform/Host.h"
#include "window/Pages.h"
#include "window/Timer.h"

AuthoringMode::~AuthoringMode() { delete hotList_.data(); }

bool AuthoringMode::HotListExists() const { return !hotList_.isNull(); }

bool AuthoringMode::Page_MouseDown(int, int) { return false; }
void AuthoringMode::Page_MouseMove(int, int) {}
void AuthoringMode::Page_MouseEnter() {}
void AuthoringMode::tmrDrawHot_Action() {}

bool AuthoringMode::btnProcess_MouseDown(int, int) { return true; }

void AuthoringMode::btnProcess_MouseUp(int, int) {
  if (settings().ZoomSetting == 2) {
    platform::host().Beep();
    return;
  }
  SwitchbtnProcess();
}

HotList& AuthoringMode::HotListWindow() {
  if (!hotList_) {
    // Registered before its open event runs: the open event reloads the page, whose
    // hotspot loader reaches the window again.
    hotList_ = new HotList(pages_);
    hotList_->Event_Open();
  }
  return *hotList_;
}

void AuthoringMode::SwitchbtnProcess() {
  Settings& s = settings();
  Pages& p = pages_;
  if (!s.LoadDATFlag || p.BulkDAT) return;
  p.display().CheckScreenRes();
  s.AuthoringMode = !s.AuthoringMode;
  p.display().LoadProcessButton();
  const int right = p.x() + p.width();
  const int extra = (s.WindowsVersion == QLatin1String("Win7") ? 10 : 0) + (s.WindowsVersion == QLatin1String("Win8") ? 10 : 0);
  if (s.AuthoringMode) {
    p.btnProcess->repaint();
    HotList& list = HotListWindow();
    if (s.HotListWindowLeft > 0) {
      list.move(s.HotListWindowLeft, list.y());
    } else {
      int left = right + 10 + extra;
      if (s.ScreenAvailWidth < left + list.width()) left = s.ScreenAvailWidth - list.width();
      list.move(left, s.HotListWindowTop > 0 ? s.HotListWindowTop : p.y());
      list.setVisible(true);
    }
    if (list.x() < right && right + list.width() < s.ScreenAvailWidth) list.move(right + 10 + extra, list.y());
    p.display().LoadPage();
    list.show();
    list.raise();
    for (int i = 0; i <= s.MaxHotSpotIndex && i < int(p.HotSpot.size()); ++i) SetWindowTop(p.HotSpot[i], p.HideMP);
    p.activateWindow();
    p.hotspots().ARefreshAllRectangles();
  } else {
    p.btnProcess->repaint();
    if (hotList_) {
      s.HotListWindowTop = hotList_->y();
      s.HotListWindowLeft = hotList_->x();
      hotList_->SaveHotListData();
    }
    for (int i = 0; i < PageAreaControls::kFieldCount; ++i)
      for (EditFieldTag* f : {p.txtQCM[i], p.txtAnswer[i], p.txtAnswerB[i], p.txtAnswerC[i]}) f->clear();
    CloseHotList();
    p.hotspots().ClearOutlines();
    p.display().LoadPage();
  }
  SetFileMenu();
  if (p.tmrMacRefresh) p.tmrMacRefresh->SetMode(s.AuthoringMode ? 2 : 0);
  s.KeyPollingOff = s.AuthoringMode;
}

void AuthoringMode::SetFileMenu() {
  const Settings& s = settings();
  MyMenuBar& menu = AppObject().MyMenu();
  const int n = s.FileMenuItemCount;
  const bool none = s.TrackingFilePath.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0;
  if (none && s.TrackingEnabled) {
    for (int i = n; i >= 1; --i)
      if (!menu.mnuFile[i].Text().isEmpty()) menu.mnuFile[i].SetVisible(false);
    for (int i = 1; i <= n; ++i) menu.mnuFile[i].SetEnabled(false);
    menu.mnuFile[3].SetVisible(true);
  } else if (none) {
    for (int i = 1; i <= n; ++i) menu.mnuFile[i].SetVisible(false);
  } else {
    for (int i = n; i >= 1; --i)
      if (!menu.mnuFile[i].Text().isEmpty()) {
        menu.mnuFile[i].SetVisible(true);
        menu.mnuFile[i].SetEnabled(true);
      }
  }
}

void AuthoringMode::CloseHotList() {
  if (!hotList_) return;
  HotList* list = hotList_;
  list->Event_Close();
  hotList_ = nullptr;
  // The next entry makes a new window, whose open event reads the book settings again.
  delete list;
}
