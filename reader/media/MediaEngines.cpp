#include "MediaEngines.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTextToSpeech>
#include <QVideoFrame>
#include <QVideoSink>

namespace media {
namespace {

class QtPlayerEngine : public PlayerEngine {
 public:
  QtPlayerEngine() {
    player_.setAudioOutput(&audio_);
    // Pictures are drawn by the player control itself: a video window of its own would
    // not always show above the web views of the same page.
    player_.setVideoSink(&sink_);
    QObject::connect(&sink_, &QVideoSink::videoFrameChanged, [this](const QVideoFrame& frame) {
      if (Frame) Frame(frame.toImage());
    });
    QObject::connect(&player_, &QMediaPlayer::durationChanged, [this] {
      if (DurationChanged) DurationChanged();
    });
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error, const QString& why) {
      qWarning("Media: %s: %s", qPrintable(player_.source().toLocalFile()), qPrintable(why));
    });
    QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, [this](QMediaPlayer::PlaybackState state) {
      if (state == QMediaPlayer::PlayingState && Started) Started();
    });
  }
  ~QtPlayerEngine() override {
    player_.stop();
    player_.setVideoSink(nullptr);
  }
  void SetSource(const QString& path) override {
    player_.stop();
    player_.setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
  }
  void Play() override { player_.play(); }
  // The framework's stop leaves the position where it was, so that a later play resumes.
  void Stop() override { player_.pause(); }
  bool IsPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
  double Position() const override { return double(player_.position()) / 1000.0; }
  void SetPosition(double seconds) override { player_.setPosition(qint64(seconds * 1000.0)); }
  double Duration() const override { return double(player_.duration()) / 1000.0; }

 private:
  QMediaPlayer player_;
  QAudioOutput audio_;
  QVideoSink sink_;
};

class QtSpeechEngine : public SpeechEngine {
 public:
  void Say(const QString& text, bool interrupt) override {
    if (interrupt) speech_.stop();
    // A blank only silences.
    if (!text.trimmed().isEmpty()) speech_.say(text);
  }
  void Stop() override { speech_.stop(); }

 private:
  QTextToSpeech speech_;
};

Engines qtEngines() {
  Engines e;
  e.MakePlayer = [] { return std::unique_ptr<PlayerEngine>(new QtPlayerEngine); };
  e.MakeSpeech = [] { return std::unique_ptr<SpeechEngine>(new QtSpeechEngine); };
  e.WebEngines = true;
  return e;
}

}  // namespace

Engines& engines() {
  static Engines e = qtEngines();
  return e;
}

void UseQtEngines() { engines() = qtEngines(); }

}  // namespace media
