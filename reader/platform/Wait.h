#pragma once
// The one way the program waits in place (design.md, "Waits"): a fetch, a post, a web
// view's load, a capture. A wait runs a nested event loop with a deadline and a cancel
// flag, and tells its caller how it ended: what it waited for happened, its deadline
// passed, it was cancelled, or the window that owns it went away.
//
// A window is never deleted while one of its own waits is on the stack. A window that can
// close during its own wait calls DeleteAfterWaits from its close event instead of using
// WA_DeleteOnClose: its waits end at once (their requests are aborted by their callers),
// and the window is deleted only after the last of them has returned. After every wait the
// caller checks its window (a QPointer, and the window's own "closed" state) before it
// touches anything.
//
//   platform::Wait wait(this);              // this window owns the wait
//   wait.SetDeadline(10000);
//   wait.SetCancelFlag(&cancel_);
//   connect(reply, &QNetworkReply::finished, wait.Context(), [&] { wait.Finish(); });
//   const platform::WaitEnd end = wait.Run();
//   if (!self || end == platform::WaitEnd::OwnerGone) return;

#include <QObject>
#include <QPointer>

#include <functional>

class QEventLoop;

namespace platform {

enum class WaitEnd {
  Done,       // what it waited for happened (Finish, or the condition held)
  TimedOut,   // the deadline passed first
  Cancelled,  // the cancel flag turned true, or Cancel was called
  OwnerGone,  // the window it belongs to closed or was deleted (or the program is quitting)
};

class Wait {
 public:
  // owner: the window whose wait this is; null for a wait that belongs to no window.
  explicit Wait(QObject* owner = nullptr);
  ~Wait();
  Wait(const Wait&) = delete;
  Wait& operator=(const Wait&) = delete;

  // The whole wait ends by then; below 0 (the default) there is no deadline.
  void SetDeadline(int ms);
  // Polled while the wait runs (and before it starts): true cancels it.
  void SetCancelFlag(const bool* cancel);
  // Polled while the wait runs (and before it starts): true ends it as Done.
  void SetCondition(std::function<bool()> done);
  // How often the flag and the condition are looked at (default 20 ms).
  void SetPollInterval(int ms) { pollMs_ = ms; }

  // End the wait: from a signal handler, a timer, or before Run (Run then returns at once).
  void Finish() { end(WaitEnd::Done); }
  void Cancel() { end(WaitEnd::Cancelled); }

  // An object to connect signals to; it lives as long as the wait.
  QObject* Context() { return &context_; }

  // Runs the wait until it ends. Returns at once when the owner is gone or its waits were
  // ended (EndWaits), when the cancel flag is already true, or the condition already holds.
  WaitEnd Run();
  bool Running() const { return running_; }
  QObject* Owner() const { return owner_; }

 private:
  friend void EndWaits(QObject* owner);
  void end(WaitEnd how);

  QObject context_;
  QPointer<QObject> owner_;
  bool hadOwner_ = false;
  int deadlineMs_ = -1;
  int pollMs_ = 20;
  const bool* cancel_ = nullptr;
  std::function<bool()> condition_;
  QEventLoop* loop_ = nullptr;
  bool running_ = false;
  bool ended_ = false;
  WaitEnd result_ = WaitEnd::Done;
};

// Ends every wait of owner that is on the stack (OwnerGone), and makes every later wait of
// owner return OwnerGone at once: a window calls this when it closes.
void EndWaits(QObject* owner);
// Whether EndWaits was called for owner.
bool WaitsEnded(const QObject* owner);
// Whether one of owner's waits is on the stack.
bool IsWaiting(const QObject* owner);
// How many waits are on the stack (of any owner).
int WaitDepth();
// Deletes owner once none of its waits is on the stack; its waits end first. The
// replacement for WA_DeleteOnClose in a window that can close during its own wait.
void DeleteAfterWaits(QObject* owner);

// Lets pending events run once as a wait of owner,
// inside one of owner's handlers: owner is not deleted meanwhile. Returns whether owner is
// still there and its waits were not ended (it did not close meanwhile).
bool LetEventsRun(QObject* owner);

// A loop that someone else runs (a dialog's exec) counted as a wait of owner while the
// scope lives: owner is not deleted meanwhile, and EndWaits(owner) calls end (for example
// the dialog's reject) so that the loop returns.
class WaitScope {
 public:
  WaitScope(QObject* owner, std::function<void()> end);
  ~WaitScope();
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
  // Whether owner went away or its waits were ended while the scope lived.
  bool OwnerGone() const;

 private:
  friend void EndWaits(QObject* owner);
  QPointer<QObject> owner_;
  std::function<void()> end_;
  bool ended_ = false;
};

}  // namespace platform
