#include "MediaWindows.h"

#include <algorithm>

#include <QDialog>

#include "app/App.h"
#include "display/PageDisplay.h"
#include "display/PageLabels.h"
#include "hotspots/HotSpotRecord.h"
#include "media/InPageMedia.h"
#include "media/MediaEngines.h"
#include "media/MediaGeometry.h"
#include "media/MoviePlayer.h"
#include "media/PageSpeechText.h"
#include "media/PlaySound.h"
#include "media/Video.h"
#include "media/wImage.h"
#include "platform/FolderItem.h"
#include "platform/Host.h"
#include "platform/Wait.h"
#include "platform/PngImporter.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"
#include "window/WebView.h"

using hotspots::Trunc;

MediaWindows::MediaWindows(Pages& pages) : RunModal([](QDialog& d) { d.exec(); }), pages_(pages) {}
MediaWindows::~MediaWindows() = default;

// ---- Speech ----

media::SpeechEngine& MediaWindows::speech() {
  if (!speech_) speech_ = media::engines().MakeSpeech();
  return *speech_;
}

void MediaWindows::Speak(const QString& text, bool interrupt) {
  // Silencing needs no engine when none was ever made.
  if (text.trimmed().isEmpty() && !speech_) return;
  speech().Say(text, interrupt);
}

// ---- Stopping all media ----

void MediaWindows::StopSoundVideo() {
  Pages& p = pages_;
  Settings& s = settings();
  ++stopCount_;
  bool autoVideo = p.conf_VLR_AutoLoadIPV;
  bool autoWeb = p.conf_VLR_AutoLoadIPW;
  if (p.display().WindowHeight() < p.CoverHeight) autoVideo = autoWeb = false;
  if (s.PageLoc.compare(QLatin1String("Local"), Qt::CaseInsensitive) != 0) p.StopWebDownload = true;
  static const QStringList speakers{QStringLiteral("WXP"), QStringLiteral("MAC"), QStringLiteral("VISTA"),
                                    QStringLiteral("WIN7"), QStringLiteral("WIN8")};
  if (speakers.contains(s.WindowsVersion.toUpper())) SilenceSpeech();
  s.IsSpeaking = false;
  p.ClipTimer->SetMode(0);
  if (!autoVideo) {
    p.mp->setVisible(false);
    SetWindowTop(p.mp, p.HideMP);
    SetWindowTop(p.cnVideoControls, p.HideMP - 500);
  }
  p.mp->Stop();
  p.mp->SetMovie(QString());
  p.recVideoBackground->setVisible(false);
  SetWindowTop(p.recVideoBackground, p.HideMP);
  if (p.RunningIPSAnim && !autoWeb) {
    p.inPageMedia().HideHTMLViewer();
    p.inPageMedia().HideIPFlashViewer();
    p.RunningIPSAnim = false;
  }
  App::DoEvents();
  if (!autoWeb) {
    // Linux shows the in-page box in the pair the other platforms use, so it takes
    // their branch here.
    const bool mac = s.PlatformName == QLatin1String("Mac");
    const bool loadBlank = !s.ShutDownStarted && p.inPageMedia().BlankMovie().Exists();
    if (!mac && p.cnFlashWin->isVisible()) {
      p.cnFlash->setVisible(false);
      SetWindowTop(p.IP_FlashWin, p.HideMP);
      p.cnFlashWin->setVisible(false);
      if (loadBlank) InPageMedia::LoadBlank(*p.IP_FlashWin);
    } else if (mac && p.cnFlash->isVisible()) {
      p.cnFlash->setVisible(false);
      SetWindowTop(p.IP_Flash, p.HideMP);
      if (loadBlank) InPageMedia::LoadBlank(*p.IP_Flash);
    }
  }
  p.IP_HTML->setEnabled(false);
  p.CheckExitTimer->SetMode(0);
  s.FocusedFieldCode = 0;
}

void MediaWindows::DelTempMediaFiles() {
  const QList<platform::FolderItem>& files = settings().TempMediaFiles;
  for (int i = files.size() - 1; i >= 0; --i)
    if (files[i].Exists()) files[i].Delete();
}

// ---- Page narration ----

platform::FolderItem MediaWindows::NarrationFile() const {
  const Pages& p = pages_;
  return pages_.display().BookFolder().Child(media::NarrationFileName(p.CurPage, p.FMPages));
}

void MediaWindows::PageSpeak() {
  Pages& p = pages_;
  Settings& s = settings();
  SilenceSpeech();
  const platform::FolderItem file = NarrationFile();
  if (!s.IsSpeaking && file.Exists() && !file.IsFolder()) {
    p.tmrVideoUpdate1->SetMode(0);
    p.mp1->AutoPlay = false;
    p.SliderControlFlag1 = false;
    p.mp1->Stop();
    p.mp1->SetMovie(file.AbsolutePath());
    // The duration is known only once the file is read: the slider's range follows it.
    p.mp1->DurationChanged = [this] {
      Pages& q = pages_;
      const bool flag = q.SliderControlFlag1;
      q.SliderControlFlag1 = false;
      const int max = Trunc(q.mp1->Duration());
      q.slMovie1->setMaximum(max > 0 ? max : 100);
      q.SliderControlFlag1 = flag;
      // A duration that arrives once the narration plays shows the slider as the start
      // button would have.
      if (q.mp1->IsPlaying() && q.mp1->Duration() >= 2) q.slMovie1->setVisible(true);
    };
    p.slMovie1->setMaximum(Trunc(p.mp1->Duration()));
    p.slMovie1->setVisible(false);
    p.mp1->SetPosition(0);
    p.slMovie1->setValue(0);
    if (p.slMovie1->maximum() == 0) p.slMovie1->setMaximum(100);
    PositionPageSpeakControls();
    SetWindowTop(p.cnVideoControls, WindowTop(p.mp1) + p.mp1->height() -
                                        (s.PlatformName == QLatin1String("Mac") ? 15 * s.ZoomFactor : 0));
  } else {
    SetWindowTop(p.cnPauseSound, p.HideMP);
    SetWindowTop(p.cnStartSound, p.HideMP);
    SetWindowTop(p.slMovie1, p.HideMP);
    p.mp1->Stop();
    SetWindowTop(p.mp1, -5000);
  }
  p.setCursor(Qt::ArrowCursor);
}

void MediaWindows::PositionPageSpeakControls() {
  Pages& p = pages_;
  p.slMovie1->setVisible(false);
  if (!NarrationFile().Exists()) return;
  int x = 10;
  for (QWidget* b : {static_cast<QWidget*>(p.btnGlossary), static_cast<QWidget*>(p.btnQuiz),
                     static_cast<QWidget*>(p.btnTest), static_cast<QWidget*>(p.btnMidterm),
                     static_cast<QWidget*>(p.btnFinal), static_cast<QWidget*>(p.btnAnnotations),
                     static_cast<QWidget*>(p.btnSpeak)})
    if (b && !b->isHidden()) x = WindowLeft(b) + b->width();
  SetWindowLeft(p.cnStartSound, x + 5);
  SetWindowLeft(p.cnPauseSound, WindowLeft(p.cnStartSound) + p.cnStartSound->width() + 5);
  for (QWidget* w : {static_cast<QWidget*>(p.cnPauseSound), static_cast<QWidget*>(p.cnStartSound),
                     static_cast<QWidget*>(p.slMovie1)})
    SetWindowTop(w, 2);
  SetWindowLeft(p.slMovie1, WindowLeft(p.cnPauseSound) + p.cnPauseSound->width() + 5);
  p.cnStartSound->update();
  p.cnPauseSound->update();
  p.slMovie1->update();
}

bool MediaWindows::cnStartSound_MouseDown(int, int) {
  Pages& p = pages_;
  p.SliderControlFlag1 = false;
  const platform::FolderItem file = NarrationFile();
  if (file.Exists()) {
    SilenceSpeech();
    StopSoundVideo();
    MoviePlayer& mp1 = *p.mp1;
    mp1.Stop();
    if (!mp1.HasMovie()) {
      mp1.SetMovie(file.AbsolutePath());
      mp1.SetPosition(0);
    }
    if (mp1.Duration() > 0 && mp1.Position() >= mp1.Duration()) mp1.SetPosition(0);
    p.tmrVideoUpdate1->SetMode(2);
    mp1.Play();
    // The duration as it reads; a duration not known yet (below 0) leaves the range empty.
    p.slMovie1->setMaximum(std::max(0, Trunc(mp1.Duration())));
  }
  if (p.mp1->Duration() >= 2) p.slMovie1->setVisible(true);
  return true;
}

bool MediaWindows::cnPauseSound_MouseDown(int, int) {
  Pages& p = pages_;
  p.slMovie1->setMaximum(std::max(0, Trunc(p.mp1->Duration())));
  p.SliderControlFlag1 = false;
  p.mp1->Stop();
  return true;
}

void MediaWindows::cnStartSound_MouseEnter() { pages_.setCursor(Qt::PointingHandCursor); }
void MediaWindows::cnStartSound_MouseExit() { pages_.setCursor(Qt::ArrowCursor); }
void MediaWindows::cnPauseSound_MouseEnter() { pages_.setCursor(Qt::PointingHandCursor); }
void MediaWindows::cnPauseSound_MouseExit() { pages_.setCursor(Qt::ArrowCursor); }

bool MediaWindows::slMovie1_MouseDown(int, int) {
  Pages& p = pages_;
  p.tmrVideoUpdate1->SetMode(0);
  p.SliderControlFlag1 = true;
  p.mp1->SetPosition(p.slMovie1->value());
  return false;
}

void MediaWindows::slMovie1_ValueChanged() {
  Pages& p = pages_;
  MoviePlayer& mp1 = *p.mp1;
  // Setting the range may move the value: that is no seek.
  const bool seek = p.SliderControlFlag1;
  p.SliderControlFlag1 = false;
  // A duration that reads below 0 is not known yet: playing and stopping at once makes the
  // player read it.
  if (mp1.Duration() < 0) {
    mp1.Play();
    mp1.Stop();
  }
  // The slider's range never starts below its minimum (a maximum under it would lower it).
  p.slMovie1->setMaximum(std::max(p.slMovie1->minimum(), Trunc(mp1.Duration())));
  p.SliderControlFlag1 = seek;
  if (!seek) return;
  p.tmrVideoUpdate1->SetMode(0);
  const platform::FolderItem file = NarrationFile();
  if (file.Exists()) {
    mp1.Stop();
    mp1.SetMovie(file.AbsolutePath());
  }
  mp1.SetPosition(p.slMovie1->value());
  p.tmrVideoUpdate1->SetMode(2);
  mp1.Play();
}

void MediaWindows::tmrVideoUpdate1_Action() {
  Pages& p = pages_;
  MoviePlayer& mp1 = *p.mp1;
  if (mp1.Duration() > 0 && mp1.Position() >= mp1.Duration()) {
    p.tmrVideoUpdate1->SetMode(0);
    return;
  }
  p.SliderControlFlag1 = false;
  p.slMovie1->setValue(Trunc(mp1.Position()));
  p.SliderControlFlag1 = true;
}

// ---- Page speech ----

void MediaWindows::SpeakRoutine() {
  Pages& p = pages_;
  Settings& s = settings();
  SilenceSpeech();
  p.mp1->Stop();
  if (s.IsSpeaking) {
    SilenceSpeech();
    s.IsSpeaking = false;
  } else if (s.Text2Speech) {
    const platform::FolderItem recorded =
        p.display().BookFolder().Child(QStringLiteral("sp_page") + QString::number(p.CurPage) + QStringLiteral(".mp3"));
    if (recorded.Exists() && !recorded.IsFolder()) {
      p.mp->SetMovie(recorded.AbsolutePath());
      p.mp->Play();
      s.IsSpeaking = true;
    } else {
      Speak(media::PageTextFromSearchIndex(s.SearchIndex, s.VLFFileName, p.DeductCoverFromLastPage, p.CurPage),
            true);
      s.IsSpeaking = true;
    }
  } else if (s.PageSpeakText.isEmpty()) {
    Speak(QStringLiteral("There's nothing to say!"), true);
    s.IsSpeaking = false;
  } else {
    s.IsSpeaking = true;
    Speak(s.PageSpeakText, true);
  }
  p.setCursor(Qt::ArrowCursor);
}

bool MediaWindows::btnSpeak_MouseDown(int, int) {
  SpeakRoutine();
  return false;
}

// ---- Activity player ----

FlashRolvy& MediaWindows::FlashRolvyWindow() {
  if (!flashRolvy_) {
    QPointer<FlashRolvy> w = new FlashRolvy(pages_);
    flashRolvy_ = w;
    w->Open();
    w->show();
    // The window system places a new window once it is shown; let that happen now, so
    // that it cannot undo the size and place the caller gives next. A close meanwhile
    // leaves the window to its callers until they return (FlashRolvyExists tells them).
    platform::LetEventsRun(w);
    return *w;
  }
  return *flashRolvy_;
}

void MediaWindows::FlashRolvyClosed(FlashRolvy* w) {
  if (flashRolvy_ == w) flashRolvy_ = nullptr;
  settings().FlashRolvyOpen = false;
}

void MediaWindows::CloseFlashRolvy() {
  if (flashRolvy_) flashRolvy_->close();
  settings().FlashRolvyOpen = false;
}

void MediaWindows::PostionFlashRolvy() {
  FlashRolvy& w = FlashRolvyWindow();
  w.SetLeft(media::FloatingLeft(settings().PagePosition, pages_.geometry().x(), pages_.display().WindowWidth(),
                                w.Width(), platform::host().AvailableGeometry().width()));
}

// ---- Video window ----

Video& MediaWindows::VideoWindow() {
  if (!video_ || video_->Closed()) {
    video_ = new Video(pages_);
    video_->setAttribute(Qt::WA_DeleteOnClose);
    // A closed window is gone for the getter at once, though deleted later.
    QObject::connect(video_, &QDialog::finished, video_, [this, v = video_.data()] {
      if (video_ == v) video_ = nullptr;
    });
    video_->Event_Open();
  }
  return *video_;
}

void MediaWindows::ShowVideoWindow(const platform::FolderItem& movie) {
  Video& v = VideoWindow();
  v.MP1->SetMovie(movie.AbsolutePath());
  // A play asked for before the movie was there is asked for again now.
  if (settings().PlatformName == QLatin1String("Mac")) v.MP1->Play();
  RunModal(v);
  if (video_) video_->close();
}

// ---- Picture window ----

wImage& MediaWindows::wImageWindow() {
  if (!wImage_ || wImage_->Closed()) {
    wImage_ = new wImage(&pages_);
    wImage_->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(wImage_, &QDialog::finished, wImage_, [this, w = wImage_.data()] {
      if (wImage_ == w) wImage_ = nullptr;
    });
    wImage_->show();
  }
  return *wImage_;
}

void MediaWindows::ShowImageWindowModal() {
  wImage& w = wImageWindow();
  // Modality takes effect only when a window is shown, and the window was shown when it
  // was made: it is hidden first, so that the modal show blocks the reader.
  if (w.windowModality() != Qt::ApplicationModal) {
    w.hide();
    w.setModal(true);
  }
  RunModal(w);
  if (wImage_) wImage_->close();
}

void MediaWindows::ShowCoverWindow() {
  Pages& p = pages_;
  wImage& w = wImageWindow();
  w.SetBackdrop(platform::PngImporter::OpenFromFile(p.display().BookFolder().Child(QStringLiteral("cover.png"))));
  w.SetTop(50);
  w.SetWidth(p.Page->width());
  w.SetHeight(p.Page->height());
  w.SetLeft((platform::host().ScreenGeometry().width() - w.Width()) / 2);
  w.setVisible(true);
  // A page taller than the screen would put the cover's foot below it: cut to the screen.
  const QRect avail = platform::host().AvailableGeometry();
  const int below = w.frameGeometry().bottom() - avail.bottom();
  if (below > 0) w.SetHeight(std::max(1, w.Height() - below));
  w.setWindowTitle(p.windowTitle());
}

void MediaWindows::CloseCoverWindow() {
  if (!wImage_) return;
  wImage_->hide();
  wImage_->close();
  wImage_ = nullptr;
}

// ---- Sound window ----

PlaySound& MediaWindows::PlaySoundWindow() {
  if (!playSound_) {
    playSound_ = new PlaySound(pages_);
    playSound_->Event_Open();
  }
  return *playSound_;
}

void MediaWindows::ShowPlaySoundWindow() {
  PlaySound& w = PlaySoundWindow();
  w.show();
  w.raise();
}

// Closing an open window only: asking for the window here would start the last sound
// again just to end it.
void MediaWindows::ClosePlaySoundWindow() {
  if (!playSound_) return;
  playSound_->MPSnd->Stop();
  playSound_->close();
}

void MediaWindows::PlaySoundClosed(PlaySound* w) {
  if (playSound_ == w) playSound_ = nullptr;
}
