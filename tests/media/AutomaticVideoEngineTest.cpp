// The automatic in-place video with the reader's own media engines over the sample book's
// movie: turning back to its page leaves the event loop free, and the picture shows at one
// second on every visit.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <functional>

#include "MediaFixture.h"

namespace {

class AutomaticVideoEngine : public MediaFixture {
 public:
  void SetUp() override {
    MediaFixture::SetUp();
    media::UseQtEngines();
    QDir(dir.path()).mkpath(QStringLiteral("BK1"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_BIN_DIR "/EARTHSCI101/cycle.mp4"), Path(QStringLiteral("BK1/clip.mp4"))));
    for (int n = 1; n <= 2; ++n) WriteBookFile(QStringLiteral("page%1.pag").arg(n), Png(QSize(768, 994), Qt::white));
    WriteBookFile(QStringLiteral("page1.dat"), "IPVB|70|700|300|200|clip.mp4||\r\n");
    WriteBookFile(QStringLiteral("page2.dat"), "HOT|80|162|608|24|1.pag||\r\n");
    p().LastPage = 2;
    p().conf_VLR_AutoLoadIPV = true;
    p().show();
  }
  void TearDown() override {
    MediaFixture::TearDown();
    fakemedia::Install();
  }

  void Turn(int page) {
    p().media().StopSoundVideo();
    p().CurPage = page;
    p().display().LoadPage();
  }
  // Runs the event loop until done says so or ms have passed; whether it said so.
  static bool RunUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > ms) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(1);
    }
    return true;
  }
  static void RunFor(int ms) {
    RunUntil([] { return false; }, ms);
  }
};

TEST_F(AutomaticVideoEngine, TurningBackToTheVideoPageLeavesTheEventLoopFreeAndCuesAtOneSecond) {
  MoviePlayer& mp = *p().mp;
  Turn(1);
  if (!RunUntil([&] { return mp.Duration() > 0; }, 10000))
    GTEST_SKIP() << "the media back end cannot read the sample book's movie here";
  ASSERT_TRUE(RunUntil([&] { return !mp.Picture().isNull(); }, 10000));
  RunFor(300);
  EXPECT_NEAR(mp.Position(), 1.0, 0.05);
  EXPECT_FALSE(mp.IsPlaying());

  // Turned away at once, after playing on a little, and after playing to the end.
  for (int visit = 1; visit <= 3; ++visit) {
    SCOPED_TRACE(visit);
    if (visit == 2) {
      mp.Play();
      ASSERT_TRUE(RunUntil([&] { return mp.Position() > 1.3; }, 10000));
    } else if (visit == 3) {
      mp.Play();
      ASSERT_TRUE(RunUntil([&] { return !mp.IsPlaying(); }, 20000));
    }
    Turn(2);
    RunFor(300);
    // A timer started right after the turn fires in its time, counted from the turn's
    // start: neither the turn nor what follows it holds the event loop (a seek made before
    // the movie has been read again holds it for a third of a second). The bound is ten
    // times the timer's own time.
    QElapsedTimer t;
    t.start();
    Turn(1);
    qint64 firedAt = -1;
    QTimer::singleShot(20, &mp, [&] { firedAt = t.elapsed(); });
    ASSERT_TRUE(RunUntil([&] { return firedAt >= 0; }, 10000));
    EXPECT_LT(firedAt, 200);
    ASSERT_TRUE(RunUntil([&] { return !mp.Picture().isNull(); }, 10000));
    RunFor(300);
    EXPECT_NEAR(mp.Position(), 1.0, 0.05);
    EXPECT_FALSE(mp.IsPlaying());
  }
}

}  // namespace
