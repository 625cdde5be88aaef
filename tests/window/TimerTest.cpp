// The window timer: off, once or every period, and switched by its enabled state.

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "window/Timer.h"

namespace {

// Lets events run until the condition holds or two seconds have passed.
bool WaitUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 200 && !condition(); ++i) QTest::qWait(10);
  return condition();
}

}  // namespace

TEST(TimerTest, ModesFireOnceOrRepeatedlyAndOffStops) {
  Timer t;
  int fired = 0;
  t.Action = [&fired] { ++fired; };
  t.SetPeriod(5);
  EXPECT_FALSE(t.IsRunning());  // mode 0 at start

  t.SetMode(1);
  ASSERT_TRUE(WaitUntil([&] { return fired == 1; }));
  QTest::qWait(30);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(t.Mode(), 0);  // a single shot switches itself off
  EXPECT_FALSE(t.IsRunning());

  // An action may arm its own timer again.
  fired = 0;
  t.Action = [&] {
    if (++fired < 3) t.SetMode(1);
  };
  t.SetMode(1);
  ASSERT_TRUE(WaitUntil([&] { return fired == 3; }));
  QTest::qWait(30);
  EXPECT_EQ(fired, 3);

  fired = 0;
  t.Action = [&fired] { ++fired; };
  t.SetMode(2);
  EXPECT_TRUE(WaitUntil([&] { return fired >= 3; }));
  EXPECT_EQ(t.Mode(), 2);

  t.SetEnabled(false);
  const int atDisable = fired;
  QTest::qWait(30);
  EXPECT_EQ(fired, atDisable);
  EXPECT_EQ(t.Mode(), 2);
  t.SetEnabled(true);
  EXPECT_TRUE(t.IsRunning());
  t.SetMode(0);
  EXPECT_FALSE(t.IsRunning());
}

// A held timer (the reader's page advance) does nothing under a prompt or a modal window:
// the tick is noted and its action runs once they have all closed; a change of the timer
// meanwhile drops the noted tick.
TEST(TimerTest, AHeldTickWaitsForTheModalWindowsToClose) {
  for (const bool changedMeanwhile : {false, true}) {
    SCOPED_TRACE(changedMeanwhile ? "switched off while noted" : "left alone");
    Timer t;
    t.SetHeldByPrompts(true);
    int fired = 0;
    bool modalWhenFired = false;
    t.Action = [&] {
      ++fired;
      modalWhenFired = QApplication::activeModalWidget() != nullptr;
    };
    t.SetPeriod(10);
    QDialog prompt;
    int firedWhileOpen = -1;
    bool dueWhileOpen = false;
    QTimer::singleShot(0, &prompt, [&] { t.SetMode(1); });
    QTimer::singleShot(200, &prompt, [&] {
      firedWhileOpen = fired;
      dueWhileOpen = t.TickDue();
      if (changedMeanwhile) t.SetMode(0);
      prompt.reject();
    });
    prompt.exec();
    EXPECT_EQ(firedWhileOpen, 0);
    EXPECT_TRUE(dueWhileOpen);
    if (changedMeanwhile) {
      QTest::qWait(300);
      EXPECT_EQ(fired, 0);
    } else {
      EXPECT_TRUE(WaitUntil([&] { return fired == 1; }));
      EXPECT_FALSE(modalWhenFired);
    }
    EXPECT_FALSE(t.TickDue());
  }
  // Not held, a tick runs under a modal window as before.
  Timer plain;
  int fired = 0;
  plain.Action = [&] { ++fired; };
  plain.SetPeriod(10);
  QDialog prompt;
  QTimer::singleShot(0, &prompt, [&] { plain.SetMode(1); });
  QTimer::singleShot(150, &prompt, [&] { prompt.reject(); });
  prompt.exec();
  EXPECT_EQ(fired, 1);
}
