#pragma once
// Media windows and page audio: speech, the page narration controls of the toolbar, the
// cover, sound and activity-player windows and the temporary media files.

class Pages;

class MediaWindows {
 public:
  explicit MediaWindows(Pages& pages) : pages_(pages) {}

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

 private:
  Pages& pages_;
};
