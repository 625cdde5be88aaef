#pragma once
// The video window: plays one movie above the reader window, shown modally by the video
// hotspots. It sizes itself from the book, places itself beside the reader window and
// lays out its player, a bar strip and a close picture; the bar, the close picture and
// the close box close it, and closing stops the movie.

#include <QDialog>

class Canvas;
class MoviePlayer;
class Pages;
class Timer;

class Video : public QDialog {
 public:
  static constexpr int kDesignWidth = 768;
  static constexpr int kDesignHeight = 494;

  explicit Video(Pages& pages);

  MoviePlayer* MP1 = nullptr;
  Canvas* cnbar = nullptr;
  Canvas* cnClose = nullptr;
  Timer* tmrStartVideo = nullptr;

  // Sizing, placement and layout; run once by the getter.
  void Event_Open();
  void MP1_Play();
  void tmrStartVideo_Action();

 // Whether the window was closed (it is deleted later).
  bool Closed() const { return closed_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  Pages& pages_;
  // The player and the bar follow the window's edges until the Mac layout frees them.
  bool anchored_ = true;
  QSize laidOut_;
  void stretchTo(const QSize& size);
  bool closed_ = false;
};
