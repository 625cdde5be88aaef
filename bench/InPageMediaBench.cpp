// Turning to a page with an automatic in-place video and web box and away from it, against
// two plain turns, in one run, as a ratio. The video's first picture is cued after the page
// has painted: that work is timed apart, as what follows the turn.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

#include "app/App.h"
#include "display/PageDisplay.h"
#include "media/MediaWindows.h"
#include "platform/ScriptedHost.h"
#include "window/Pages.h"

namespace {

constexpr int kPages = 6;  // more than the reader keeps decoded, so every turn is cold

QByteArray pagePicture(int n) {
  QImage img(768, 994, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter g(&img);
  g.setPen(QColor(40, 40, 40));
  for (int line = 0; line < 34; ++line)
    g.drawText(80, 100 + line * 22, QStringLiteral("Page %1 line %2: the water cycle and the weather.").arg(n).arg(line));
  g.fillRect(80, 860, 608, 80, QColor(230, 236, 242));
  g.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return bytes;
}

// Odd pages carry an automatic video and web box; even pages the same records without
// them.
struct MediaBook {
  MediaBook() {
    AppObject().settings = Settings();
    Settings& s = settings();
    s.ProgramFolder = platform::FolderItem(dir.path());
    s.BookFileName = QStringLiteral("Book");
    s.TitleID = QStringLiteral("BK1");
    s.VLFBookFile = platform::FolderItem(dir.path() + QStringLiteral("/Book.vlf"));
    s.PageLoc = QStringLiteral("Local");
    s.VLFBookFlag = true;
    QDir(dir.path()).mkpath(QStringLiteral("Book"));
    QDir(dir.path()).mkpath(QStringLiteral("BK1"));
    // The sample book's automatic video, a real movie.
    QFile::copy(QStringLiteral(VELMORA_BIN_DIR "/EARTHSCI101/cycle.mp4"), dir.path() + QStringLiteral("/BK1/clip.mp4"));
    write(QStringLiteral("box.htm"), "<p>box</p>");
    const QByteArray common = "HOT|80|162|608|24|1.pag||\r\nTXT|100|765|200|22|hardness||\r\nISU|99|700|180|30|Q1NA||\r\n";
    for (int n = 1; n <= kPages; ++n) {
      write(QStringLiteral("page%1.pag").arg(n), pagePicture(n));
      write(QStringLiteral("page%1.dat").arg(n),
            n % 2 ? common + "IPVB|70|700|300|200|clip.mp4||\r\nIPVB|420|700|290|200|box.htm||\r\n" : common);
    }
    pages = std::make_unique<Pages>();
    pages->LastPage = kPages;
    pages->conf_VLR_AutoLoadIPV = true;
    pages->conf_VLR_AutoLoadIPW = true;
    canvas = QImage(768, 994, QImage::Format_ARGB32_Premultiplied);
  }
  void write(const QString& name, const QByteArray& bytes) {
    QFile f(dir.path() + QStringLiteral("/Book/") + name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }
  double turn(int page) {
    QElapsedTimer t;
    t.start();
    pages->media().StopSoundVideo();  // every turn stops the media first
    pages->CurPage = page;
    pages->display().LoadPage();
    pages->Page->render(&canvas);
    return double(t.nsecsElapsed());
  }

  platform::ScopedHost host;
  QTemporaryDir dir;
  std::unique_ptr<Pages> pages;
  QImage canvas;
};

// A page with media costs its own turn and the turn away from it (its web views are
// closed then); two plain turns are the measure. The event loop runs between turns, as it
// does while the student reads; the turn is counted to the painted page, and the events
// that follow it (the video's picture cued at one second among them) apart.
void TurnToMediaAgainstPlain(benchmark::State& state, bool webBox) {
  MediaBook book;
  book.turn(1);  // lays out the window once
  App::DoEvents();
  double media = 0, plain = 0, mediaAfter = 0, plainAfter = 0;
  int next = 1;
  const auto pair = [&](bool withMedia, double& after) {
    book.pages->conf_VLR_AutoLoadIPV = withMedia;
    book.pages->conf_VLR_AutoLoadIPW = withMedia && webBox;
    double ns = 0;
    for (int i = 0; i < 2; ++i) {  // an odd page carries the boxes, the even one after it not
      ns += book.turn(next);
      next = next % kPages + 1;
      QElapsedTimer t;
      t.start();
      App::DoEvents();
      after += double(t.nsecsElapsed());
    }
    return ns;
  };
  for (auto _ : state) {
    media += pair(true, mediaAfter);
    plain += pair(false, plainAfter);
  }
  state.counters["media_ms"] = benchmark::Counter(media / 2e6, benchmark::Counter::kAvgIterations);
  state.counters["plain_ms"] = benchmark::Counter(plain / 2e6, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = plain > 0 ? media / plain : 0;
  // The events after the two media turns, the picture's cue included, against those after
  // two plain turns.
  state.counters["media_after_ms"] = benchmark::Counter(mediaAfter / 2e6, benchmark::Counter::kAvgIterations);
  state.counters["plain_after_ms"] = benchmark::Counter(plainAfter / 2e6, benchmark::Counter::kAvgIterations);
}

void BM_TurnToAPageWithInPageMediaAgainstAPlainTurn(benchmark::State& state) { TurnToMediaAgainstPlain(state, true); }
BENCHMARK(BM_TurnToAPageWithInPageMediaAgainstAPlainTurn)->Unit(benchmark::kMillisecond);

// The automatic video alone: its box is the page's only addition.
void BM_TurnToAPageWithAnAutomaticVideoAgainstAPlainTurn(benchmark::State& state) {
  TurnToMediaAgainstPlain(state, false);
}
BENCHMARK(BM_TurnToAPageWithAnAutomaticVideoAgainstAPlainTurn)->Unit(benchmark::kMillisecond);

}  // namespace
