// Videos in place and floating, sounds, and in-place activities: where each is placed,
// where its file comes from, and what an outside in-place player is told.

#include <gtest/gtest.h>

#include "ActivationFixture.h"
#include "LoopbackServer.h"
#include "platform/Volume.h"

namespace {

// Clicks media hotspots of a book written to disk and checks where the widgets land, which file
// reaches a player and what the clipboard then holds. Each test writes its files, picks a branch
// through the settings, clicks, and reads the outcome from the widgets, the settings or the
// records movie, plays, loads and shownVideo. Settings and records carry over from one click to
// the next within a test, so the order of steps matters and some are reset in between. SetUp fixes
// the window and page geometry that the expected coordinates rest on.
class Media : public ActivationFixture {
 public:
  void SetUp() override {
    ActivationFixture::SetUp();
    p().display().SetWindowSize(1000, 800);
    SetWindowBounds(p().Page, 10, 60, 800, 1000);
  }
  QRect Bounds(QWidget* w) const { return QRect(WindowLeft(w), WindowTop(w), w->width(), w->height()); }
};

TEST_F(Media, AnInPlaceVideoCoversItsBoxWithAMarginAtEveryZoom) {
  // The second record is the one played. In the .ips file further down it is the first.
  WriteBookFile(QStringLiteral("box.ipv"), "IPV|1|1|1|1|old.mp4|\nIPV|100|50|320|240|clip.mp4|\n");
  WriteBookFile(QStringLiteral("clip.mp4"));
  // At zoom 2 the left edge is 100 * 2 + 30 - 4 = 226 and the top 50 * 2 + 40 - 4 = 136. The
  // margin of 4 on each side is not zoomed: 320 * 2 + 8 = 648 and 240 * 2 + 8 = 488.
  settings().ZoomFactor = 2;
  p().LeftOffset = 30;
  SetWindowTop(p().Page, 40);
  Click(QStringLiteral("box.ipv"));
  // The page's top is a window position: it is not zoomed with the box.
  EXPECT_EQ(Bounds(p().mp), QRect(226, 100 + 40 - 4, 648, 488));
  EXPECT_EQ(movie, BookPath(QStringLiteral("clip.mp4")));
  EXPECT_EQ(plays, 1);
  EXPECT_FALSE(p().mp->isHidden());
  EXPECT_EQ(p().curPagename, QStringLiteral("clip.mp4"));

  settings().ZoomFactor = 1;
  settings().ShowVideoController = true;
  Click(QStringLiteral("box.ipv"));
  // The controller takes the place of the lower margin, while the 4 above the picture stay.
  EXPECT_EQ(p().mp->height(), 240 + 4 + HotspotActions::kControllerHeight);

  // The outside player wins over the hard-disk copy.
  settings().PlayVideoExternal = true;
  settings().RunVideoFromHD = true;
  plays = 0;
  Click(QStringLiteral("box.ipv"));
  EXPECT_EQ(h().openedUrls, QList<QUrl>{QUrl::fromLocalFile(BookPath(QStringLiteral("clip.mp4")))});
  EXPECT_EQ(plays, 0);

  // A missing link file shows nothing; the click is still reported.
  Click(QStringLiteral("none.ipv"));
  EXPECT_EQ(Activities().size(), 4);
}

TEST_F(Media, AnInPlaceLinkFileNamingAnAccentedVideoPlaysThatFileInEitherEncoding) {
  WriteBookFile(QStringLiteral("riv\u00E9.avi"));
  // All three byte forms must lead to the same file. The single byte 8E is "é" in Mac Roman but
  // not valid UTF-8 on its own, which lets the older form be told apart.
  const struct {
    const char* name;
    QByteArray bytes;
  } forms[] = {
      {"UTF-8, as the reader writes it", "IPV|100|50|320|240|riv\xC3\xA9.avi|\n"},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBFIPV|100|50|320|240|riv\xC3\xA9.avi|\r\n"},
      {"Mac Roman, as older books hold it", "IPV|100|50|320|240|riv\x8E.avi|\r\n"},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.name);
    WriteBookFile(QStringLiteral("box.ipv"), f.bytes);
    // Each round expects the same path, so one left over from the round before would hide a
    // failure.
    movie.clear();
    Click(QStringLiteral("box.ipv"));
    EXPECT_EQ(movie, BookPath(QStringLiteral("riv\u00E9.avi")));
  }
}

TEST_F(Media, AFloatingVideoPrefersTheHardDiskCopyAndMakesItOnce) {
  WriteBookFile(QStringLiteral("clip.mp4"));
  // With both settings on, the hard-disk copy wins here, the reverse of the in-place video above.
  settings().PlayVideoExternal = true;
  settings().RunVideoFromHD = true;
  Click(QStringLiteral("clip.mp4"));
  Click(QStringLiteral("clip.mp4"));
  const QString copy = platform::DocumentsFolder().AbsolutePath() + QStringLiteral("/clip.mp4");
  EXPECT_EQ(shownVideo, copy);
  // Two clicks leave one entry, so the second click used the copy already made.
  EXPECT_EQ(settings().TempVideoFiles, QStringList{copy});
  EXPECT_EQ(settings().CurMediaFileName, QStringLiteral("clip.mp4"));
  EXPECT_TRUE(h().openedUrls.isEmpty());
  QFile::remove(copy);

  // A missing video shows nothing, though the click is reported first.
  h().messages.clear();
  Click(QStringLiteral("none.mov"));
  EXPECT_TRUE(h().messages.isEmpty());
  EXPECT_EQ(Activities().last(), QStringLiteral("none.mov|"));
}

TEST_F(Media, TheSoundWindowOpensAtTheClickAndThenWhereItWas) {
  WriteBookFile(QStringLiteral("song.mp3"));
  StaticTextTag* e = Hotspot(QStringLiteral("song.mp3a"));
  act().HotSpot_MouseUp(0, 7, 9);
  const int left = 7 + WindowLeft(e) + ReaderLeft();
  const int top = 9 + WindowTop(e) + ReaderTop();
  EXPECT_EQ(settings().SoundWindowLeft, left);
  EXPECT_EQ(settings().SoundWindowTop, top);
  EXPECT_EQ(settings().CurMediaFileName, BookPath(QStringLiteral("song.mp3")));

  // Open: it closes and opens again where it was.
  SetWindowLeft(e, 300);
  act().HotSpot_MouseUp(0, 7, 9);
  EXPECT_EQ(settings().SoundWindowLeft, left);
  EXPECT_TRUE(p().PlaySoundOpen);

  // After Continue the next one opens at its own click again.
  settings().SoundWindowLeft = 0;
  settings().SoundWindowTop = 0;
  act().HotSpot_MouseUp(0, 7, 9);
  EXPECT_EQ(settings().SoundWindowLeft, 7 + 300 + ReaderLeft());

  // The plain file name plays unseen through the page's player.
  Click(QStringLiteral("song.mp3"));
  EXPECT_EQ(movie, BookPath(QStringLiteral("song.mp3")));
  // The last sound window plays its sound; the earlier ones are gone.
  ASSERT_TRUE(p().media().PlaySoundExists());
  MoviePlayer& player = *p().media().PlaySoundWindow().MPSnd;
  EXPECT_EQ(player.Movie(), BookPath(QStringLiteral("song.mp3")));
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(Media, AWebBookFetchesTheSoundThenPlaysTheArchivesCopy) {
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  settings().PageLoc = server.Url(QStringLiteral("/book/"));
  server.Serve(QStringLiteral("/book/ding.wav"), "wav");
  WriteArchive({QStringLiteral("ding.wav")});
  Click(QStringLiteral("ding.wav"));
  EXPECT_EQ(server.Requests(QStringLiteral("/book/ding.wav")), 1);
  // The fetched sound is kept in the book folder, but the path played is that of the copy in the
  // temporary folder.
  EXPECT_TRUE(QFile::exists(BookPath(QStringLiteral("ding.wav"))));
  EXPECT_EQ(movie, platform::TemporaryFolder().Child(QStringLiteral("ding.wav")).AbsolutePath());
}

TEST_F(Media, AnInPlaceActivityIsLaidOverItsBoxOnEachPlatform) {
  WriteBookFile(QStringLiteral("lesson3.ips"), "IPS|100|50|320|240|lesson3.kts|\nIPS|1|1|1|1|other.kts|\n");
  WriteBookFile(QStringLiteral("lesson3.swf"));
  WriteBookFile(QStringLiteral("zrv-stopflash.swf"));
  // The box's top at 109 has to lie below the toolbar, or the activity would be parked off the
  // page, as happens further down.
  ASSERT_LT(WindowTop(p().buttonbar) + p().buttonbar->height(), 100);

  settings().PlatformName = QStringLiteral("Mac");
  h().clipboard = QStringLiteral("ZRV|old|");
  Click(QStringLiteral("lesson3.ips"));
  // The top is 50 + 60 - 1 = 109. At zoom 2 it is 100 + 60 - 2 = 158: the lift of one pixel is
  // zoomed with the box, the page's top is not.
  EXPECT_EQ(Bounds(p().IP_Flash), QRect(110, 109, 320, 240));
  EXPECT_EQ(Bounds(p().cnFlash), QRect(110, 109, 0, 249));
  EXPECT_TRUE(h().clipboard.isEmpty());
  EXPECT_TRUE(p().CheckExitTimer->IsRunning());
  EXPECT_TRUE(p().RunningIPSAnim);
  // The stop movie is loaded before the activity's own, whose name lesson3.kts has become
  // lesson3.swf.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].file, QStringLiteral("zrv-stopflash.swf"));
  EXPECT_EQ(loads[1].file, QStringLiteral("lesson3.swf"));
  EXPECT_EQ(p().lbDat.ListCount(), 2);
  EXPECT_EQ(p().curPagename, QStringLiteral("lesson3.swf"));

  settings().ZoomFactor = 2;
  Click(QStringLiteral("lesson3.ips"));
  EXPECT_EQ(Bounds(p().IP_Flash), QRect(210, 158, 640, 480));
  EXPECT_EQ(WindowTop(p().cnFlash), 159);
  EXPECT_EQ(p().cnFlash->height(), 504);

  // A box that would start under the toolbar is parked off the page.
  SetWindowTop(p().Page, -200);
  Click(QStringLiteral("lesson3.ips"));
  EXPECT_EQ(WindowTop(p().IP_Flash), p().HideMP);
  SetWindowTop(p().Page, 60);

  settings().PlatformName = QStringLiteral("Linux");
  settings().ZoomFactor = 1;
  loads.clear();
  Click(QStringLiteral("lesson3.ips"));
  EXPECT_EQ(Bounds(p().cnFlashWin), QRect(110, 109, 320, 240));
  // The viewer starts 2 pixels left of and above its container and is 5 wider and 4 higher. Qt
  // clips a child to its parent, so the overhang does not show.
  EXPECT_EQ(Bounds(p().IP_FlashWin), QRect(108, 107, 325, 244));
  EXPECT_EQ(p().IP_FlashWin->parentWidget(), p().cnFlashWin);
  EXPECT_EQ(p().IP_Flash->parentWidget(), p().cnFlash);
  EXPECT_EQ(loads.back().viewer, QStringLiteral("IP_FlashWin"));
  EXPECT_FALSE(p().cnFlashWin->isHidden());
  EXPECT_EQ(Activities().last(), QStringLiteral("lesson3.ips|"));
}

TEST_F(Media, AnActivityWithoutItsMovieGoesToTheOutsidePlayerWithTheScreenArea) {
  WriteBookFile(QStringLiteral("lesson3.ips"), "IPS|100|50|320|240|lesson3.kts|\n");
  // A scroll bar holds its value within its range, so the 600 set further down needs this wider
  // one.
  p().vScroll->setRange(0, 2000);
  settings().PlatformName = QStringLiteral("Mac");
  Click(QStringLiteral("lesson3.ips"));
  const int x = 100 + ReaderLeft();
  const int y = 50 + ReaderTop() + 60;
  // Height comes before width: 240 - 4 + 15 = 251 and 320 - 4 = 316.
  EXPECT_EQ(h().clipboard, QStringLiteral("ZRVIPS|%1|%2|251|316|lesson3.kts|").arg(x).arg(y));
  EXPECT_EQ(Started(), QStringList{BookPath(QStringLiteral("MacXRolvy"))});
  EXPECT_FALSE(p().CheckExitTimer->IsRunning());

  settings().ZoomFactor = 2;
  Click(QStringLiteral("lesson3.ips"));
  // Only the extra 15 grows with the zoom, giving 240 - 4 + 30 = 266. Position and width stay as
  // they were at zoom 1.
  EXPECT_EQ(h().clipboard, QStringLiteral("ZRVIPS|%1|%2|266|316|lesson3.kts|").arg(x).arg(y));

  // Elsewhere the in-place player is the other program, and the height is the box's.
  settings().PlatformName = QStringLiteral("Linux");
  settings().ZoomFactor = 1;
  Click(QStringLiteral("lesson3.ips"));
  EXPECT_EQ(h().clipboard, QStringLiteral("ZRVIPS|%1|%2|236|316|lesson3.kts|").arg(x).arg(y));
  EXPECT_EQ(Started().last(), BookPath(QStringLiteral("MacIRolvy")));

  // An area above the visible part of the page scrolls it into view first.
  WriteBookFile(QStringLiteral("low.ips"), "IPS|10|500|100|80|low.kts|\n");
  p().VscrollManualFlag = false;
  p().vScroll->setValue(600);
  Click(QStringLiteral("low.ips"));
  const int bar = p().buttonbar->height();
  // The page stops with the area's top, 500, just below the toolbar. The top sent in the message
  // counts from the page's place after this scroll, so the scroll has to come before the message
  // is built.
  EXPECT_EQ(p().vScroll->value(), 500 - bar);
  EXPECT_EQ(h().clipboard, QStringLiteral("ZRVIPS|%1|%2|76|96|low.kts|")
                               .arg(10 + ReaderLeft())
                               .arg(500 + ReaderTop() + WindowTop(p().Page)));
}

}  // namespace
