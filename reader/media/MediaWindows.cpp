#include "MediaWindows.h"

#include "app/App.h"
#include "platform/FolderItem.h"
#include "platform/Host.h"
#include "window/Controls.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"
#include "window/Timer.h"
#include "window/WebView.h"

MediaWindows::MediaWindows(Pages& pages) : pages_(pages) {}
MediaWindows::~MediaWindows() = default;

bool MediaWindows::btnSpeak_MouseDown(int, int) { return false; }
bool MediaWindows::cnStartSound_MouseDown(int, int) { return true; }
bool MediaWindows::cnPauseSound_MouseDown(int, int) { return true; }
void MediaWindows::cnStartSound_MouseEnter() {}
void MediaWindows::cnStartSound_MouseExit() {}
void MediaWindows::cnPauseSound_MouseEnter() {}
void MediaWindows::cnPauseSound_MouseExit() {}
bool MediaWindows::slMovie1_MouseDown(int, int) { return false; }
void MediaWindows::slMovie1_ValueChanged() {}
void MediaWindows::tmrVideoUpdate1_Action() {}

// What the hotspot launches rely on: speech silenced, both activity watches off, the
// in-page movie stopped, an in-place activity taken off the page, and a running web
// download told to stop.
void MediaWindows::StopSoundVideo() {
  Pages& p = pages_;
  Settings& s = settings();
  s.IsSpeaking = false;
  if (p.ClipTimer) p.ClipTimer->SetMode(0);
  if (p.CheckExitTimer) p.CheckExitTimer->SetMode(0);
  if (p.mp) {
    p.mp->Stop();
    p.mp->SetMovie(QString());
    if (!p.conf_VLR_AutoLoadIPV) p.mp->setVisible(false);
  }
  if (p.RunningIPSAnim && !p.conf_VLR_AutoLoadIPW) {
    for (QWidget* w : {static_cast<QWidget*>(p.IP_HTML), static_cast<QWidget*>(p.IP_Flash),
                       static_cast<QWidget*>(p.IP_FlashWin), static_cast<QWidget*>(p.cnFlash),
                       static_cast<QWidget*>(p.cnFlashWin)})
      if (w) w->setVisible(false);
    p.RunningIPSAnim = false;
  }
  if (s.PageLoc.compare(QLatin1String("Local"), Qt::CaseInsensitive) != 0) p.StopWebDownload = true;
}

void MediaWindows::DelTempMediaFiles() {}
void MediaWindows::ShowCoverWindow() {}
void MediaWindows::CloseCoverWindow() {}

void MediaWindows::ClosePlaySoundWindow() { pages_.PlaySoundOpen = false; }

void MediaWindows::CloseFlashRolvy() {
  if (flashRolvy_) delete flashRolvy_.data();
  settings().FlashRolvyOpen = false;
}

FlashRolvy& MediaWindows::FlashRolvyWindow() {
  if (!flashRolvy_) {
    flashRolvy_ = new FlashRolvy(pages_);
    flashRolvy_->Open();
    flashRolvy_->show();
    // The window system places a new window once it is shown; let that happen now, so
    // that it cannot undo the size and place the caller gives next.
    App::DoEvents();
  }
  return *flashRolvy_;
}

void MediaWindows::PostionFlashRolvy() {
  FlashRolvy& w = FlashRolvyWindow();
  const Settings& s = settings();
  const int readerLeft = pages_.geometry().x();
  const int readerWidth = pages_.display().WindowWidth();
  const int available = platform::host().AvailableGeometry().width();
  const int width = w.Width();
  const int centred = readerLeft + (readerWidth - width) / 2;
  int left;
  if (s.PagePosition == QLatin1String("LEFT")) {
    left = readerLeft + 10;
  } else if (s.PagePosition == QLatin1String("RIGHT")) {
    left = readerLeft + readerWidth - width - 10;
  } else if (s.PagePosition == QLatin1String("CENTER")) {
    left = centred;
  } else {
    left = std::max(10, centred);
    if (left + width > available) left = available - width - 10;
  }
  if (left < 10) left = 10;
  if (readerLeft + width > available) left = available - width - 10;
  w.SetLeft(left);
}

void MediaWindows::Speak(const QString& text, bool) { spoken << text; }

void MediaWindows::ShowVideoWindow(const platform::FolderItem& movie) {
  shownVideo = movie.AbsolutePath();
  platform::host().MsgBox(QStringLiteral("Video window: ") + movie.Name());
}

void MediaWindows::ShowPlaySoundWindow() {
  pages_.PlaySoundOpen = true;
  platform::host().MsgBox(QStringLiteral("Sound window: ") + platform::FolderItem(settings().CurMediaFileName).Name());
}

void MediaWindows::ShowImageWindowModal() { platform::host().MsgBox(QStringLiteral("Picture window: ") + wImage_.Title); }
