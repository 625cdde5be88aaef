#pragma once
// A timer control of a window: Mode 0 is off, 1 fires once after one period and then
// switches itself off, 2 fires every period. Setting the mode, the period or the enabled
// state starts the count again. The Action hook runs on the event loop.

#include <QObject>
#include <QTimer>

#include <functional>

class Timer : public QObject {
 public:
  explicit Timer(QObject* parent = nullptr);

  int Mode() const { return mode_; }
  void SetMode(int mode);
  int Period() const { return period_; }
  void SetPeriod(int milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Starts the count again without changing the mode.
  void Reset();
  // Whether a tick is pending (mode not 0 and enabled).
  bool IsRunning() const { return timer_.isActive(); }

  // Held, a tick that comes while a prompt or another modal window is open only notes
  // itself; the action runs once the last of them has closed. Any change of the mode,
  // period or enabled state drops a noted tick.
  void SetHeldByPrompts(bool held) { held_ = held; }
  bool HeldByPrompts() const { return held_; }
  bool TickDue() const { return due_; }

  std::function<void()> Action;

 private:
  void apply();
  void fire();
  void runWhenFree();

  QTimer timer_;
  QTimer free_;  // looks again for the end of the prompts
  bool held_ = false;
  bool due_ = false;
  int mode_ = 0;
  int period_ = 1000;
  bool enabled_ = true;
};
