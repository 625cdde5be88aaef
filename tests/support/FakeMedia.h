#pragma once
// Engines that only count what they are asked: every test program installs them, so that
// no test needs a sound card, a speech service or a web engine.

#include <QHash>
#include <QString>
#include <QStringList>

#include "media/MediaEngines.h"

class MoviePlayer;

namespace fakemedia {

class FakePlayer : public media::PlayerEngine {
 public:
  void SetSource(const QString& path) override;
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override { return playing; }
  double Position() const override { return position; }
  void SetPosition(double seconds) override { position = seconds; }
  double Duration() const override { return duration; }
  // Sets the duration the way a file that has been read tells it.
  void SetDuration(double seconds);

  QString source;
  int sourcesSet = 0;  // how often a source was set, the same one included
  int plays = 0;
  int stops = 0;
  bool playing = false;
  double position = 0;
  double duration = 0;
};

class FakeSpeech : public media::SpeechEngine {
 public:
  void Say(const QString& text, bool interrupt) override;
  void Stop() override;
};

struct Log {
  QStringList said;  // what was spoken (blanks only silence and are not listed)
  int silenced = 0;  // how often speech was interrupted or stopped
  int speechEngines = 0;
};
Log& log();
// Durations that the fake players report for a source path once it is set.
QHash<QString, double>& durations();

// The player's engine; null while the player has made none.
FakePlayer* EngineOf(MoviePlayer& player);

// Installs the fakes and clears the log.
void Install();

}  // namespace fakemedia
