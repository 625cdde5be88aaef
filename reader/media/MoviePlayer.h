#pragma once
// A movie player control: plays a movie or sound file of the local disk and draws its
// pictures itself. The engine is made on first use, so that a parked player costs nothing; a
// controller strip shows under the pictures when ControllerStyle is not 0.

#include <QImage>
#include <QString>
#include <QWidget>

class QTimer;

#include <functional>
#include <memory>

namespace media {
class PlayerEngine;
}

class MoviePlayer : public QWidget {
 public:
  explicit MoviePlayer(QWidget* parent = nullptr);
  ~MoviePlayer() override;

  // Design properties (kept for the code that reads and sets them).
  int ControllerStyle = 0;
  bool AutoPlay = false;
  bool Looping = false;
  bool Palindrome = false;
  int PlayerType = 0;
  bool HasStepButtons = true;
  bool HasVolumeButton = true;
  bool HasBorder = true;
  bool AutoResize = true;

  // The height of the controller strip while one shows.
  static constexpr int kControllerHeight = 16;
  int ControllerHeight() const { return ControllerStyle != 0 ? kControllerHeight : 0; }
  void SetControllerStyle(int style);

  // The movie: a local file, or none when the path is empty. Loading does not play.
  void SetMovie(const QString& path);
  // The same, but an engine already made opens the file only when it is next asked to
  // play or to move (opening it costs more than the rest of a page turn); the file that the
  // engine already holds is not opened again.
  void SetMovieLater(const QString& path);
  QString Movie() const { return movie_; }
  bool HasMovie() const { return !movie_.isEmpty(); }

  void Play();
  // Stops playing; the position stays, so that the next play resumes from it.
  void Stop();
  bool IsPlaying() const;
  // Position and duration in seconds.
  double Position() const;
  void SetPosition(double seconds);
  double Duration() const;
  // Whether the engine has been made (the first play does it).
  bool HasEngine() const { return engine_ != nullptr; }
  media::PlayerEngine* Engine() const { return engine_.get(); }
  // The picture of the movie that shows; null before the engine has given one.
  const QImage& Picture() const { return frame_; }

  // Runs when the duration becomes known, and when playback begins.
  std::function<void()> DurationChanged;
  std::function<void()> Started;

 protected:
  void paintEvent(QPaintEvent* e) override;
  // A press on the controller strip plays or stops at its left end and moves the
  // position elsewhere.
  void mousePressEvent(QMouseEvent* e) override;

 private:
  media::PlayerEngine& engine();
  void GiveSource(const QString& path);

  std::unique_ptr<media::PlayerEngine> engine_;
  QImage frame_;
  double pendingPosition_ = 0;  // a position set before the engine was made or had the movie
  bool sourcePending_ = false;  // the engine has not been given the movie yet
  QString engineSource_;        // the file the engine was last given
  QString movie_;
  QTimer* repaint_ = nullptr;
};
