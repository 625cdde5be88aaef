#pragma once
// Media windows and page audio: speech, the page narration controls of the toolbar, the
// cover, sound and activity-player windows and the temporary media files.

#include "media/FlashRolvy.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <algorithm>

class Pages;

namespace platform {
class FolderItem;
}

class MediaWindows {
 public:
  explicit MediaWindows(Pages& pages);
  ~MediaWindows();

  bool btnSpeak_MouseDown(int x, int y);
  // The narration buttons take the press.
  bool cnStartSound_MouseDown(int x, int y);
  bool cnPauseSound_MouseDown(int x, int y);
  void cnStartSound_MouseEnter();
  void cnStartSound_MouseExit();
  void cnPauseSound_MouseEnter();
  void cnPauseSound_MouseExit();
  // The narration slider follows a drag.
  bool slMovie1_MouseDown(int x, int y);
  void slMovie1_ValueChanged();
  void tmrVideoUpdate1_Action();

  // Stops every sound, speech and movie that plays.
  void StopSoundVideo();
  // Deletes the temporary copies of media files.
  void DelTempMediaFiles();
  // The cover window shown behind the tracking dialog at start-up.
  void ShowCoverWindow();
  void CloseCoverWindow();
  void ClosePlaySoundWindow();
  void CloseFlashRolvy();

  // The activity-player window: made, opened and shown on first use.
  FlashRolvy& FlashRolvyWindow();
  bool FlashRolvyExists() const { return flashRolvy_ != nullptr; }
  // Places the activity-player window beside the reader window, as PagePosition asks.
  void PostionFlashRolvy();

  // Stand-ins until the media windows and speech exist: each shows the person what would
  // have opened, and keeps what it was given.
  // Speaks a text; interrupt first silences what is being spoken.
  void Speak(const QString& text, bool interrupt);
  QStringList spoken;
  // The floating video window, modal, playing movie.
  void ShowVideoWindow(const platform::FolderItem& movie);
  QString shownVideo;
  // The sound window at SoundWindowLeft, SoundWindowTop, playing CurMediaFileName.
  void ShowPlaySoundWindow();
  // The picture window of image hotspots, within its size limits.
  struct ImageWindow {
    static constexpr int kMinSize = 64;
    static constexpr int kMaxSize = 32000;
    int Left = 0;
    int Top = 0;
    int Width = 600;
    int Height = 400;
    QString Title;
    QImage Backdrop;
    void SetWidth(int w) { Width = std::clamp(w, kMinSize, kMaxSize); }
    void SetHeight(int h) { Height = std::clamp(h, kMinSize, kMaxSize); }
  };
  ImageWindow& wImageWindow() { return wImage_; }
  void ShowImageWindowModal();

 private:
  Pages& pages_;
  QPointer<FlashRolvy> flashRolvy_;
  ImageWindow wImage_;
};
