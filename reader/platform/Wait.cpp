#include "platform/Wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QTimer>
#include <QVariant>

namespace platform {

namespace {

// Dynamic properties of an owner: its waits were ended; it is to be deleted after them.
constexpr char kEnded[] = "_platform_waits_ended";
constexpr char kDeletePending[] = "_platform_delete_after_waits";

// The waits and wait scopes on the stack, innermost last.
struct Entry {
  QPointer<QObject> owner;
  Wait* wait = nullptr;
  WaitScope* scope = nullptr;
};

QList<Entry>& stack() {
  static QList<Entry> s;
  return s;
}

void push(QObject* owner, Wait* wait, WaitScope* scope) { stack().append(Entry{owner, wait, scope}); }

bool onStack(const Wait* wait, const WaitScope* scope) {
  for (const Entry& e : stack())
    if (e.wait == wait && e.scope == scope) return true;
  return false;
}

void pop(const Wait* wait, const WaitScope* scope) {
  QList<Entry>& s = stack();
  for (qsizetype i = s.size() - 1; i >= 0; --i)
    if (s[i].wait == wait && s[i].scope == scope) {
      s.removeAt(i);
      return;
    }
}

// An owner waiting to be deleted goes once its last wait has returned. deleteLater, posted
// from the caller's level, runs only when control is back in an event loop outside the
// caller's handler, so the caller may still read its window's state until it returns.
void release(QObject* owner) {
  if (owner && owner->property(kDeletePending).toBool() && !IsWaiting(owner)) owner->deleteLater();
}

}  // namespace

Wait::Wait(QObject* owner) : owner_(owner), hadOwner_(owner != nullptr) {}

Wait::~Wait() {
  if (running_) pop(this, nullptr);
}

void Wait::SetDeadline(int ms) { deadlineMs_ = ms; }
void Wait::SetCancelFlag(const bool* cancel) { cancel_ = cancel; }
void Wait::SetCondition(std::function<bool()> done) { condition_ = std::move(done); }

void Wait::end(WaitEnd how) {
  if (ended_) return;
  ended_ = true;
  result_ = how;
  if (loop_) loop_->quit();
}

WaitEnd Wait::Run() {
  if (ended_) return result_;
  if (hadOwner_ && (!owner_ || WaitsEnded(owner_))) {
    end(WaitEnd::OwnerGone);
    return result_;
  }
  if (cancel_ && *cancel_) {
    end(WaitEnd::Cancelled);
    return result_;
  }
  if (condition_ && condition_()) {
    end(WaitEnd::Done);
    return result_;
  }
  if (deadlineMs_ == 0) {
    end(WaitEnd::TimedOut);
    return result_;
  }

  QEventLoop loop;
  loop_ = &loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &context_, [this] { end(WaitEnd::TimedOut); });
  if (deadlineMs_ > 0) deadline.start(deadlineMs_);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &context_, [this] {
    if (hadOwner_ && !owner_)
      end(WaitEnd::OwnerGone);
    else if (cancel_ && *cancel_)
      end(WaitEnd::Cancelled);
    else if (condition_ && condition_())
      end(WaitEnd::Done);
  });
  if (cancel_ || condition_ || hadOwner_) poll.start(pollMs_);
  if (owner_)
    QObject::connect(owner_, &QObject::destroyed, &context_, [this] { end(WaitEnd::OwnerGone); });

  running_ = true;
  push(owner_, this, nullptr);
  loop.exec();
  pop(this, nullptr);
  running_ = false;
  loop_ = nullptr;
  deadline.stop();
  poll.stop();
  // A loop that returned by itself: the application is quitting, every loop ends.
  if (!ended_) end(WaitEnd::OwnerGone);
  if (owner_) {
    // Signals of the owner may no longer end this finished wait.
    QObject::disconnect(owner_, &QObject::destroyed, &context_, nullptr);
    release(owner_);
  }
  return result_;
}

void EndWaits(QObject* owner) {
  if (!owner) return;
  owner->setProperty(kEnded, true);
  // A copy: ending a scope may run code that starts or ends other waits.
  const QList<Entry> entries = stack();
  for (const Entry& e : entries) {
    if (e.owner != owner || !onStack(e.wait, e.scope)) continue;
    if (e.wait) {
      e.wait->end(WaitEnd::OwnerGone);
    } else if (e.scope && !e.scope->ended_) {
      e.scope->ended_ = true;
      if (e.scope->end_) e.scope->end_();
    }
  }
}

bool WaitsEnded(const QObject* owner) { return owner && owner->property(kEnded).toBool(); }

bool IsWaiting(const QObject* owner) {
  if (!owner) return false;
  for (const Entry& e : stack())
    if (e.owner == owner) return true;
  return false;
}

int WaitDepth() { return int(stack().size()); }

void DeleteAfterWaits(QObject* owner) {
  if (!owner) return;
  owner->setProperty(kDeletePending, true);
  EndWaits(owner);
  release(owner);
}

bool LetEventsRun(QObject* owner) {
  QPointer<QObject> guard(owner);
  {
    WaitScope scope(owner, {});
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  return guard && !WaitsEnded(guard);
}

WaitScope::WaitScope(QObject* owner, std::function<void()> end) : owner_(owner), end_(std::move(end)) {
  push(owner, nullptr, this);
  // A scope opened for a window already closing ends at once.
  if (owner && WaitsEnded(owner)) {
    ended_ = true;
    if (end_) QTimer::singleShot(0, owner, end_);
  }
}

WaitScope::~WaitScope() {
  pop(nullptr, this);
  release(owner_);
}

bool WaitScope::OwnerGone() const { return !owner_ || ended_; }

}  // namespace platform
