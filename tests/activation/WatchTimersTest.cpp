// The clipboard watches of launched activities: the reader window's two timers and the
// activity-player window's own.

#include <gtest/gtest.h>

#include "ActivationFixture.h"

namespace {

// Each test puts a text on the clipboard, calls the timer's action by hand instead of waiting for
// a tick, and then reads the timer and the clipboard. A text that is no result must leave the
// timer running. A result stops it and empties the clipboard, and in the player window it also
// hides the window.
class WatchTimers : public ActivationFixture {};

TEST_F(WatchTimers, TheExitTimerEndsOnlyAtATextBeginningZRV) {
  Timer* t = p().CheckExitTimer;
  t->SetMode(2);
  // ZR falls one letter short of the prefix, and the empty text covers a clipboard with nothing on
  // it.
  for (const char* text : {"", "lesson3.ips", "ZR"}) {
    h().clipboard = QString::fromLatin1(text);
    act().CheckExitTimer_Action();
    EXPECT_TRUE(t->IsRunning()) << text;
    EXPECT_EQ(h().clipboard, QString::fromLatin1(text));
  }
  // The lower-case prefix shows that letter case does not matter to the match.
  h().clipboard = QStringLiteral("zrv|Lesson 3|03/15/2024|10:30|5|4|80%|");
  act().CheckExitTimer_Action();
  EXPECT_FALSE(t->IsRunning());
  EXPECT_TRUE(h().clipboard.isEmpty());  // taken by the capture
}

TEST_F(WatchTimers, TheClipboardTimerPassesOverTheReadersOwnHandOff) {
  Timer* t = p().ClipTimer;
  t->SetMode(2);
  // ZRVIPS begins with the same three letters as a result, so a test for ZRV alone would end the
  // watch on it.
  for (const char* text : {"anim.kts", "ZRVIPS|140|130|251|316|lesson3.kts|", "hello"}) {
    h().clipboard = QString::fromLatin1(text);
    act().ClipTimer_Action();
    EXPECT_TRUE(t->IsRunning()) << text;
  }
  h().clipboard = QStringLiteral("ZRV|Lab 1|03/15/2024|10:30|5|4|80%|");
  act().ClipTimer_Action();
  EXPECT_FALSE(t->IsRunning());
  EXPECT_TRUE(h().clipboard.isEmpty());
}

TEST_F(WatchTimers, AnyHotspotClickEndsBothWatchesAndAWebDownload) {
  settings().PageLoc = QStringLiteral("http://127.0.0.1:9/book/");
  p().ClipTimer->SetMode(2);
  p().CheckExitTimer->SetMode(2);
  Click(QStringLiteral("Note.msg"));
  EXPECT_FALSE(p().ClipTimer->IsRunning());
  EXPECT_FALSE(p().CheckExitTimer->IsRunning());
  EXPECT_TRUE(p().StopWebDownload);
}

TEST_F(WatchTimers, ThePlayerWindowWatchesOnlyWhileItShowsAnActivity) {
  FlashRolvy& w = p().media().FlashRolvyWindow();
  EXPECT_TRUE(settings().FlashRolvyOpen);
  EXPECT_TRUE(w.CheckExitTimer->IsRunning());
  // Hiding and showing the window is what stops and starts its timer; nothing here calls the timer
  // directly.
  w.setVisible(false);
  EXPECT_FALSE(w.CheckExitTimer->IsRunning());
  w.setVisible(true);
  EXPECT_TRUE(w.CheckExitTimer->IsRunning());

  // The reader's own launch message is no result.
  h().clipboard = QStringLiteral("ZRVIPS|140|130|251|316|lesson3.kts|");
  w.CheckExitTimer_Action();
  EXPECT_TRUE(w.isVisible());

  h().clipboard = QStringLiteral("ZRV|Unit 4|03/15/2024|10:30|5|4|80%|");
  w.CheckExitTimer_Action();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.CheckExitTimer->IsRunning());
  EXPECT_TRUE(h().clipboard.isEmpty());
}

}  // namespace
