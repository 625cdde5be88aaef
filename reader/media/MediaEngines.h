#pragma once
// The engines behind the players, the speech and the web views. The program makes the
// Qt ones; tests install engines that only count what they were asked, so that nothing
// needs a sound card, a speech service or a display.

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace media {

// Plays one movie or sound file. Positions and durations are in seconds.
class PlayerEngine {
 public:
  virtual ~PlayerEngine() = default;
  virtual void SetSource(const QString& path) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  virtual double Position() const = 0;
  virtual void SetPosition(double seconds) = 0;
  // 0 until the file is read far enough to know it.
  virtual double Duration() const = 0;
  // Runs when the duration becomes known or changes.
  std::function<void()> DurationChanged;
  // Runs when playback begins.
  std::function<void()> Started;
  // Runs with each new picture of a movie.
  std::function<void(const QImage&)> Frame;
};

// The system's speech synthesis.
class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;
  // Speaks the text; interrupt first silences what is being said.
  virtual void Say(const QString& text, bool interrupt) = 0;
  virtual void Stop() = 0;
};

// Hands a web address to a web view's engine.
using WebLoader = std::function<void(QWidget& view, const QUrl& url)>;

struct Engines {
  std::function<std::unique_ptr<PlayerEngine>()> MakePlayer;
  std::function<std::unique_ptr<SpeechEngine>()> MakeSpeech;
  // Whether web views make their engine to load what they are given; off, a view only
  // keeps the address.
  bool WebEngines = true;
};

// The engines in use: the Qt ones unless a test set others.
Engines& engines();
// Back to the Qt engines.
void UseQtEngines();

}  // namespace media
