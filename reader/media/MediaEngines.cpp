#include "MediaEngines.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTextToSpeech>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace media {
namespace {

// A seek made before the pipeline has read (prerolled) the movie blocks the main thread:
// the back end waits for the pipeline, whose video sink waits in turn for the main thread
// to take its picture, and gives up only after a third of a second. So a position is kept
// until the player has told, from the event loop, that the movie is read and can be moved
// in, and it is then set from the event loop of its own. Pictures of the place the player
// is leaving are held back meanwhile, so that the first one shown is the one asked for.
class QtPlayerEngine : public PlayerEngine {
  static constexpr qint64 kPictureMs = 40;

 public:
  QtPlayerEngine() {
    player_.setAudioOutput(&audio_);
    // Pictures are drawn by the player control itself: a video window of its own would
    // not always show above the web views of the same page.
    player_.setVideoSink(&sink_);
    QObject::connect(&sink_, &QVideoSink::videoFrameChanged, [this](const QVideoFrame& frame) {
      pictured_ = true;
      SeekWhenReady();
      // Held back while a seek is on its way; a movie that cannot be moved in shows as is.
      if (seekTo_ >= 0 && (player_.isSeekable() || player_.mediaStatus() == QMediaPlayer::LoadingMedia)) {
        held_ = frame;
        return;
      }
      held_ = QVideoFrame();
      if (Frame) Frame(frame.toImage());
    });
    QObject::connect(&player_, &QMediaPlayer::durationChanged, [this] {
      if (DurationChanged) DurationChanged();
    });
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error, const QString& why) {
      qWarning("Media: %s: %s", qPrintable(player_.source().toLocalFile()), qPrintable(why));
    });
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus status) {
      switch (status) {
        case QMediaPlayer::NoMedia:
        case QMediaPlayer::InvalidMedia:
          seekTo_ = -1;  // nothing to move in
          [[fallthrough]];
        case QMediaPlayer::LoadingMedia:
        case QMediaPlayer::EndOfMedia:
          pictured_ = false;  // read again before the next seek
          break;
        default:
          break;
      }
      SeekWhenReady();
    });
    QObject::connect(&player_, &QMediaPlayer::seekableChanged, [this] { SeekWhenReady(); });
    QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, [this](QMediaPlayer::PlaybackState state) {
      if (state == QMediaPlayer::StoppedState) pictured_ = false;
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
    // What the player told while it let go of the last movie does not count.
    pictured_ = false;
    seekTo_ = -1;
    held_ = QVideoFrame();
  }
  void Play() override { player_.play(); }
  // The framework's stop leaves the position where it was, so that a later play resumes.
  void Stop() override { player_.pause(); }
  bool IsPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
  double Position() const override { return double(seekTo_ >= 0 ? seekTo_ : player_.position()) / 1000.0; }
  void SetPosition(double seconds) override {
    seekTo_ = std::max<qint64>(0, qint64(seconds * 1000.0));
    SeekWhenReady();
  }
  double Duration() const override { return double(player_.duration()) / 1000.0; }

 private:
  // Read far enough to be moved in without waiting: loaded, seekable, and for a movie a
  // picture given since it was last (re)opened, stopped or ran to its end.
  bool Ready() const {
    const QMediaPlayer::MediaStatus status = player_.mediaStatus();
    return (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) && player_.isSeekable() &&
           (pictured_ || !player_.hasVideo());
  }
  void SeekWhenReady() {
    if (seekTo_ < 0 || seekQueued_ || !Ready()) return;
    seekQueued_ = true;
    // Never inside the back end's own report, nor in the turn that asked for it.
    QTimer::singleShot(0, &player_, [this] {
      seekQueued_ = false;
      if (seekTo_ < 0 || !Ready()) return;
      const qint64 to = seekTo_;
      seekTo_ = -1;
      // The player does not move to where it already is, and then gives no new picture:
      // the one held back shows that place (within a picture's time of it).
      if (std::abs(player_.position() - to) > kPictureMs) return player_.setPosition(to);
      const QVideoFrame held = std::exchange(held_, QVideoFrame());
      if (held.isValid() && Frame) Frame(held.toImage());
    });
  }

  QMediaPlayer player_;
  QAudioOutput audio_;
  QVideoSink sink_;
  qint64 seekTo_ = -1;  // ms; the position asked for and not yet set
  bool seekQueued_ = false;
  bool pictured_ = false;
  QVideoFrame held_;  // the last picture held back while a seek was on its way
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
