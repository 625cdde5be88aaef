#pragma once
// Media windows and page audio: stopping all media, page narration and page speech, the
// activity-player, video, picture and sound windows, and the temporary media files.

#include "media/FlashRolvy.h"
#include "media/PlaySound.h"
#include "media/Video.h"
#include "media/wImage.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class Pages;
class QDialog;

namespace media {
class SpeechEngine;
}

namespace platform {
class FolderItem;
}

class MediaWindows {
 public:
  explicit MediaWindows(Pages& pages);
  ~MediaWindows();

  // ---- Stopping all media ----
  // Silences speech, stops and parks the in-page player and viewers, ends both activity
  // watches and a waiting web download. The narration player plays on.
  void StopSoundVideo();
  // How many times everything was stopped (the callers' tests look at it).
  int StopSoundVideoCount() const { return stopCount_; }
  // Deletes the temporary copies of media files that still exist.
  void DelTempMediaFiles();

  // ---- Speech ----
  // Speaks a text; interrupt first silences what is being said. A blank only silences.
  void Speak(const QString& text, bool interrupt);
  void SilenceSpeech() { Speak(QStringLiteral(" "), true); }

  // ---- Page narration ----
  // The current page's narration file in the book folder.
  platform::FolderItem NarrationFile() const;
  void PageSpeak();
  void PositionPageSpeakControls();
  bool cnStartSound_MouseDown(int x, int y);
  bool cnPauseSound_MouseDown(int x, int y);
  void cnStartSound_MouseEnter();
  void cnStartSound_MouseExit();
  void cnPauseSound_MouseEnter();
  void cnPauseSound_MouseExit();
  bool slMovie1_MouseDown(int x, int y);
  void slMovie1_ValueChanged();
  void tmrVideoUpdate1_Action();

  // ---- Page speech ----
  void SpeakRoutine();
  bool btnSpeak_MouseDown(int x, int y);

  // ---- Activity player ----
  FlashRolvy& FlashRolvyWindow();
  bool FlashRolvyExists() const { return flashRolvy_ != nullptr; }
  void PostionFlashRolvy();
  void CloseFlashRolvy();
  // The player window tells that it is closing: the next getter call makes a new one.
  void FlashRolvyClosed(FlashRolvy* w);

  // ---- Video window ----
  // The open video window, made (and its open event run) when none is open.
  Video& VideoWindow();
  // What a video hotspot does once CurMediaFileName is set: the window, the movie
  // assigned, the window shown modally.
  void ShowVideoWindow(const platform::FolderItem& movie);

  // ---- Picture window ----
  wImage& wImageWindow();
  bool wImageExists() const { return wImage_ && !wImage_->Closed(); }
  void ShowImageWindowModal();
  // The book's cover behind the tracking-file dialog at start-up.
  void ShowCoverWindow();
  void CloseCoverWindow();

  // ---- Sound window ----
  PlaySound& PlaySoundWindow();
  bool PlaySoundExists() const { return playSound_ != nullptr; }
  void ShowPlaySoundWindow();
  // Stops and closes the sound window when one is open; makes none.
  void ClosePlaySoundWindow();
  void PlaySoundClosed(PlaySound* w);

  // How a modal window is shown; tests put a recorder here.
  std::function<void(QDialog& window)> RunModal;

 private:
  media::SpeechEngine& speech();

  Pages& pages_;
  int stopCount_ = 0;
  std::unique_ptr<media::SpeechEngine> speech_;
  QPointer<FlashRolvy> flashRolvy_;
  QPointer<Video> video_;
  QPointer<wImage> wImage_;
  QPointer<PlaySound> playSound_;
};
