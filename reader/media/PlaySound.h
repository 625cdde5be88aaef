#pragma once
// The sound window: plays one sound file in a small floating window with the player's
// controller and a Continue button while the reader goes on. It opens where the last one
// was (or near the clicked hotspot) and remembers its place in SoundWindowLeft and
// SoundWindowTop; Continue forgets the place, the close box keeps it.

#include <QWidget>

class MoviePlayer;
class Pages;
class PushButton;

class PlaySound : public QWidget {
 public:
  explicit PlaySound(Pages& pages);

  PushButton* pbContinue = nullptr;
  MoviePlayer* MPSnd = nullptr;

  int Left() const { return geometry().x(); }
  int Top() const { return geometry().y(); }

  // Placement, title and playback; run once by the getter.
  void Event_Open();
  void pbContinue_Action();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  Pages& pages_;
};
