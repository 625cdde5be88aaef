#include "FakeMedia.h"

#include "media/MoviePlayer.h"

namespace fakemedia {

void FakePlayer::SetSource(const QString& path) {
  source = path;
  ++sourcesSet;
  playing = false;
  position = 0;
  duration = 0;
  // Runs after the reset, so DurationChanged already sees the new source; a path without a listed
  // duration stays at 0 and reports nothing.
  const auto it = durations().constFind(path);
  if (it != durations().constEnd()) SetDuration(*it);
}

void FakePlayer::Play() {
  ++plays;
  playing = true;
  if (Started) Started();
}

void FakePlayer::Stop() {
  ++stops;
  playing = false;
}

void FakePlayer::SetDuration(double seconds) {
  duration = seconds;
  if (DurationChanged) DurationChanged();
}

void FakeSpeech::Say(const QString& text, bool interrupt) {
  if (interrupt) ++log().silenced;
  if (!text.trimmed().isEmpty()) log().said << text;
}

void FakeSpeech::Stop() { ++log().silenced; }

Log& log() {
  static Log l;
  return l;
}

QHash<QString, double>& durations() {
  static QHash<QString, double> d;
  return d;
}

FakePlayer* EngineOf(MoviePlayer& player) { return dynamic_cast<FakePlayer*>(player.Engine()); }

void Install() {
  // Clears what an earlier test left, so durations must be listed after Install.
  log() = Log();
  durations().clear();
  media::Engines& e = media::engines();
  e.MakePlayer = [] { return std::unique_ptr<media::PlayerEngine>(new FakePlayer); };
  e.MakeSpeech = [] {
    ++log().speechEngines;
    return std::unique_ptr<media::SpeechEngine>(new FakeSpeech);
  };
  e.WebEngines = false;
}

}  // namespace fakemedia
