#include "MoviePlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QResizeEvent>
#include <QUrl>
#include <QVideoWidget>

MoviePlayer::MoviePlayer(QWidget* parent) : QWidget(parent) {}

MoviePlayer::~MoviePlayer() {
  if (player_) player_->stop();
}

void MoviePlayer::ensurePlayer() {
  if (player_) return;
  player_ = new QMediaPlayer(this);
  audio_ = new QAudioOutput(this);
  video_ = new QVideoWidget(this);
  video_->setGeometry(rect());
  video_->show();
  player_->setAudioOutput(audio_);
  player_->setVideoOutput(video_);
}

void MoviePlayer::SetMovie(const QString& path) {
  movie_ = path;
  if (path.isEmpty() && !player_) return;
  ensurePlayer();
  player_->stop();
  player_->setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
}

void MoviePlayer::Play() {
  if (!HasMovie()) return;
  ensurePlayer();
  player_->play();
}

void MoviePlayer::Stop() {
  if (player_) player_->stop();
}

bool MoviePlayer::IsPlaying() const {
  return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

double MoviePlayer::Position() const { return player_ ? double(player_->position()) / 1000.0 : 0.0; }

void MoviePlayer::SetPosition(double seconds) {
  if (!HasMovie()) return;
  ensurePlayer();
  player_->setPosition(qint64(seconds * 1000.0));
}

double MoviePlayer::Duration() const { return player_ ? double(player_->duration()) / 1000.0 : 0.0; }

void MoviePlayer::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (video_) video_->setGeometry(rect());
}
