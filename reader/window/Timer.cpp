/*
 * Counts periods with timer_ and runs the Action hook on a tick. Changes to mode, period or
 * enabled state go through apply(), which drops a noted tick before it stops or restarts the
 * count. A held tick under a modal window is left to free_, which looks every 100 ms.
 */
#include "Timer.h"

#include <QApplication>

Timer::Timer(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
  free_.setInterval(100);
  QObject::connect(&free_, &QTimer::timeout, this, [this] { runWhenFree(); });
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
  due_ = false;
  free_.stop();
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
  if (held_ && QApplication::activeModalWidget()) {
    due_ = true;
    // In mode 2 more ticks may come under the same prompt; they share one noted tick.
    if (!free_.isActive()) free_.start();
    return;
  }
  if (Action) Action();
}

void Timer::runWhenFree() {
  if (QApplication::activeModalWidget()) return;
  free_.stop();
  if (!due_) return;
  due_ = false;
  if (Action) Action();
}
