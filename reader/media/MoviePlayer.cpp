#include "MoviePlayer.h"

#include <QPainter>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

#include "media/MediaEngines.h"

MoviePlayer::MoviePlayer(QWidget* parent) : QWidget(parent) {}

// The engine goes first, with its hooks cut, so that nothing it reports while it stops
// reaches a half-destroyed player.
MoviePlayer::~MoviePlayer() {
  if (!engine_) return;
  engine_->Frame = nullptr;
  engine_->DurationChanged = nullptr;
  engine_->Started = nullptr;
  engine_->Stop();
  engine_.reset();
}

media::PlayerEngine& MoviePlayer::engine() {
  if (!engine_) {
    engine_ = media::engines().MakePlayer();
    engine_->DurationChanged = [this] {
      if (DurationChanged) DurationChanged();
    };
    engine_->Started = [this] {
      if (ControllerStyle != 0) repaint_->start();
      if (Started) Started();
    };
    repaint_ = new QTimer(this);
    repaint_->setInterval(250);
    QObject::connect(repaint_, &QTimer::timeout, this, [this] {
      update();
      if (!IsPlaying()) repaint_->stop();
    });
    engine_->Frame = [this](const QImage& frame) {
      if (!HasMovie() || sourcePending_) return;  // a late picture of a movie taken away
      frame_ = frame;
      update();
    };
    // What was set before the engine existed.
    if (!movie_.isEmpty()) GiveSource(movie_);
    if (pendingPosition_ > 0) engine_->SetPosition(pendingPosition_);
    pendingPosition_ = 0;
  } else if (sourcePending_) {
    GiveSource(movie_);
    if (pendingPosition_ > 0) engine_->SetPosition(pendingPosition_);
    pendingPosition_ = 0;
  }
  sourcePending_ = false;
  return *engine_;
}


void MoviePlayer::GiveSource(const QString& path) {
  engine_->SetSource(path);
  engineSource_ = path;
}

void MoviePlayer::SetControllerStyle(int style) {
  ControllerStyle = style;
  update();
}

void MoviePlayer::SetMovieLater(const QString& path) {
  if (!engine_ || path.isEmpty()) return SetMovie(path);
  movie_ = path;
  frame_ = QImage();
  update();
  pendingPosition_ = 0;
  if (engine_->IsPlaying()) engine_->Stop();
  // The file the engine already holds is not opened again: it is read and shown, and
  // opening it anew would make the engine read it from the start once more.
  sourcePending_ = path != engineSource_;
}

void MoviePlayer::SetMovie(const QString& path) {
  sourcePending_ = false;
  movie_ = path;
  frame_ = QImage();
  update();
  // Taking the movie away only stops it: the engine may take a long while to let go of a
  // file it is still reading, and the next movie replaces it anyway.
  pendingPosition_ = 0;
  if (path.isEmpty()) {
    if (engine_ && engine_->IsPlaying()) engine_->Stop();
    return;
  }
  // The engine is made when the movie is first played.
  if (engine_) GiveSource(path);
}

void MoviePlayer::Play() {
  if (!HasMovie()) return;
  engine().Play();
}

void MoviePlayer::Stop() {
  if (engine_) engine_->Stop();
}

bool MoviePlayer::IsPlaying() const { return engine_ && !sourcePending_ && engine_->IsPlaying(); }

double MoviePlayer::Position() const { return engine_ && !sourcePending_ ? engine_->Position() : pendingPosition_; }

void MoviePlayer::SetPosition(double seconds) {
  if (!HasMovie()) return;
  if (engine_ && !sourcePending_)
    engine_->SetPosition(seconds);
  else
    pendingPosition_ = seconds;
}

double MoviePlayer::Duration() const { return engine_ && !sourcePending_ ? engine_->Duration() : 0.0; }


// The controller strip: a grey bar with the play state and the position in it.
void MoviePlayer::paintEvent(QPaintEvent*) {
  const int bar = ControllerHeight();
  QPainter g(this);
  // The picture fills the area above the strip, its proportions kept, on black.
  const QRect area(0, 0, width(), std::max(0, height() - bar));
  if (!frame_.isNull() && !area.isEmpty()) {
    g.fillRect(area, Qt::black);
    const QSize fitted = frame_.size().scaled(area.size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
    g.drawImage(target, frame_);
  }
  if (bar == 0) return;
  const QRect strip(0, height() - bar, width(), bar);
  g.fillRect(strip, QColor(200, 200, 200));
  g.setPen(Qt::black);
  const double d = Duration();
  const QString state = IsPlaying() ? QStringLiteral("||") : QStringLiteral(">");
  g.drawText(strip.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, state);
  if (d > 0) {
    const int x = 20 + int((width() - 28) * std::min(1.0, Position() / d));
    g.drawLine(20, strip.center().y(), width() - 8, strip.center().y());
    g.fillRect(QRect(x - 2, strip.top() + 3, 4, bar - 6), Qt::darkGray);
  }
}

void MoviePlayer::mousePressEvent(QMouseEvent* e) {
  const int bar = ControllerHeight();
  const QPoint at = e->position().toPoint();
  if (bar == 0 || at.y() < height() - bar || !HasMovie()) return QWidget::mousePressEvent(e);
  if (at.x() < 18) {
    if (IsPlaying())
      Stop();
    else
      Play();
  } else if (Duration() > 0) {
    SetPosition(Duration() * std::clamp(double(at.x() - 20) / std::max(1, width() - 28), 0.0, 1.0));
  }
  update();
}
