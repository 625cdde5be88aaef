#include "Timer.h"

Timer::Timer(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
}

void Timer::SetMode(int mode) {
  mode_ = (mode == 1 || mode == 2) ? mode : 0;
  apply();
}

void Timer::SetPeriod(int milliseconds) {
  period_ = milliseconds > 0 ? milliseconds : 0;
  apply();
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  apply();
}

void Timer::Reset() { apply(); }

void Timer::apply() {
  if (mode_ == 0 || !enabled_) {
    timer_.stop();
    return;
  }
  timer_.setSingleShot(mode_ == 1);
  timer_.start(period_);
}

void Timer::fire() {
  // A single shot is spent before its action runs, so that the action may arm it again.
  if (mode_ == 1) mode_ = 0;
  if (Action) Action();
}
