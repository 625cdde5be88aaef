// The window timer: off, once or every period, and switched by its enabled state.

#include <QTest>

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
