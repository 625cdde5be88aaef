// The one wait helper: how a wait ends (done, deadline, cancel, owner gone), and a window
// that closes during its own wait deleted only after the wait has returned.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/Wait.h"

namespace {

using platform::WaitEnd;

void RunDeferredDeletes() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window that replaces WA_DeleteOnClose by the rule.
class Window : public QWidget {
 public:
  bool closedDuringWait = false;

 protected:
  void closeEvent(QCloseEvent* e) override {
    QWidget::closeEvent(e);
    closedDuringWait = platform::IsWaiting(this);
    platform::DeleteAfterWaits(this);
  }
};

TEST(Wait, EndsOnFinishTheConditionTheDeadlineOrTheCancelFlag) {
  {
    platform::Wait w;
    QTimer::singleShot(10, w.Context(), [&] { w.Finish(); });
    EXPECT_EQ(w.Run(), WaitEnd::Done);
  }
  {
    bool ready = false;
    platform::Wait w;
    w.SetCondition([&] { return ready; });
    QTimer::singleShot(10, w.Context(), [&] { ready = true; });
    EXPECT_EQ(w.Run(), WaitEnd::Done);
  }
  {
    QElapsedTimer t;
    t.start();
    platform::Wait w;
    w.SetDeadline(50);
    EXPECT_EQ(w.Run(), WaitEnd::TimedOut);
    EXPECT_GE(t.elapsed(), 45);
    EXPECT_LT(t.elapsed(), 2000);
  }
  {
    bool cancel = false;
    platform::Wait w;
    w.SetCancelFlag(&cancel);
    w.SetDeadline(5000);
    QTimer::singleShot(10, w.Context(), [&] { cancel = true; });
    EXPECT_EQ(w.Run(), WaitEnd::Cancelled);
  }
  // What already holds ends the wait before any loop runs.
  {
    bool cancel = true;
    platform::Wait w;
    w.SetCancelFlag(&cancel);
    EXPECT_EQ(w.Run(), WaitEnd::Cancelled);
    platform::Wait d;
    d.SetDeadline(0);
    EXPECT_EQ(d.Run(), WaitEnd::TimedOut);
    platform::Wait f;
    f.Finish();
    EXPECT_EQ(f.Run(), WaitEnd::Done);
    EXPECT_EQ(platform::WaitDepth(), 0);
  }
}

TEST(Wait, AWindowClosedDuringItsWaitGoesOnlyAfterTheWaitHasReturned) {
  QPointer<Window> w = new Window;
  w->show();
  platform::Wait wait(w);
  wait.SetDeadline(5000);
  // The close arrives from inside the wait's loop, as a click on the close button would.
  QTimer::singleShot(10, w, [w] { w->close(); });
  EXPECT_EQ(wait.Run(), WaitEnd::OwnerGone);
  // The caller may still read its window: it is deleted once control is back in the loop.
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->closedDuringWait);
  EXPECT_FALSE(platform::IsWaiting(w));
  // Every later wait of a closed window ends at once.
  platform::Wait later(w);
  later.SetDeadline(5000);
  EXPECT_EQ(later.Run(), WaitEnd::OwnerGone);
  RunDeferredDeletes();
  EXPECT_FALSE(w);
}

TEST(Wait, NestedWaitsOfOneWindowAllEndAndTheWindowGoesAfterTheOutermost) {
  QPointer<Window> w = new Window;
  WaitEnd inner = WaitEnd::Done;
  bool aliveAfterInner = false;
  platform::Wait outer(w);
  outer.SetDeadline(5000);
  QTimer::singleShot(0, w, [&] {
    platform::Wait in(w);
    in.SetDeadline(5000);
    QTimer::singleShot(10, w, [w] { w->close(); });
    inner = in.Run();
    // The outer wait is still on the stack: the window is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    aliveAfterInner = !w.isNull();
  });
  EXPECT_EQ(outer.Run(), WaitEnd::OwnerGone);
  EXPECT_EQ(inner, WaitEnd::OwnerGone);
  EXPECT_TRUE(aliveAfterInner);
  ASSERT_TRUE(w);
  RunDeferredDeletes();
  EXPECT_FALSE(w);
}

TEST(Wait, AnOwnerDeletedOutrightEndsItsWait) {
  auto* o = new QObject;
  platform::Wait w(o);
  w.SetDeadline(5000);
  QTimer::singleShot(10, [o] { delete o; });
  EXPECT_EQ(w.Run(), WaitEnd::OwnerGone);
}

TEST(Wait, AScopeKeepsItsOwnerUntilItEndsAndEndWaitsEndsIt) {
  QPointer<Window> w = new Window;
  bool ended = false;
  {
    platform::WaitScope scope(w, [&] { ended = true; });
    EXPECT_TRUE(platform::IsWaiting(w));
    w->close();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(scope.OwnerGone());
    RunDeferredDeletes();
    EXPECT_TRUE(w);
  }
  RunDeferredDeletes();
  EXPECT_FALSE(w);
  // Letting events run as a window's wait tells whether the window closed meanwhile.
  QPointer<Window> v = new Window;
  EXPECT_TRUE(platform::LetEventsRun(v));
  QTimer::singleShot(0, v, [v] { v->close(); });
  EXPECT_FALSE(platform::LetEventsRun(v));
  RunDeferredDeletes();
  EXPECT_FALSE(v);
}

}  // namespace
