#pragma once
// In-page media: the in-page video strip, the Flash canvas and the frames of the in-page
// web boxes.

class Pages;

class InPageMedia {
 public:
  explicit InPageMedia(Pages& pages) : pages_(pages) {}

  // The frames take every press.
  bool cnFlash_MouseDown(int x, int y);
  bool cnFlashWin_MouseDown(int x, int y);
  bool cnFlashM_MouseDown(int index, int x, int y);
  bool cnFlashWinM_MouseDown(int index, int x, int y);

  // The video strip: a press on the strip moves the movie; the slider follows a drag.
  bool cnVideoControls_MouseDown(int x, int y);
  bool slMovie_MouseDown(int x, int y);
  void slMovie_ValueChanged();
  bool cnPause_MouseDown(int x, int y);
  bool cnStart_MouseDown(int x, int y);
  void tmrVideoUpdate_Action();

  // Shows the in-place web box whose link file curPagename names. A stand-in until the
  // in-page media exist: it shows the person which box would have opened.
  void DisplayIPW();

 private:
  Pages& pages_;
};
