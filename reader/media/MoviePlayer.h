#pragma once
// A movie player control: plays a movie or sound file of the local disk. The media engine
// and the video surface are made on first use, so that a parked player costs nothing.

#include <QString>
#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;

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

  // The movie: a local file, or none when the path is empty. Loading does not play.
  void SetMovie(const QString& path);
  QString Movie() const { return movie_; }
  bool HasMovie() const { return !movie_.isEmpty(); }

  void Play();
  void Stop();
  bool IsPlaying() const;
  // Position and duration in seconds.
  double Position() const;
  void SetPosition(double seconds);
  double Duration() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ensurePlayer();

  QMediaPlayer* player_ = nullptr;
  QAudioOutput* audio_ = nullptr;
  QVideoWidget* video_ = nullptr;
  QString movie_;
};
