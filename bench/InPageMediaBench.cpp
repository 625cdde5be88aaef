// Turning to a page with an automatic in-place video and web box and away from it, against
// two plain turns, in one run, as a ratio; and the turn to a page with an automatic video
// alone against the same turn without it. The video's first picture is cued after the page
// has painted: that work is timed apart, as what follows the turn, with its longest step.

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

#include <memory>

#include "BenchBooks.h"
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

// What the event loop did after a turn had painted: it runs for a while, as while the student
// reads, and each step that handled something is timed (the video's picture cued at one
// second among them).
struct AfterPaint {
  double busy = 0;     // ns spent in steps that handled something
  double longest = 0;  // ns of the longest such step
};
constexpr int kAfterMs = 500;  // long enough for the video to be read and cued, even on a busy machine

AfterPaint RunEventsAfterPaint() {
  AfterPaint a;
  QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
  QElapsedTimer window;
  window.start();
  while (window.elapsed() < kAfterMs) {
    QElapsedTimer step;
    step.start();
    const bool handled = loop->processEvents(QEventLoop::AllEvents);
    const double ns = double(step.nsecsElapsed());
    if (!handled) {
      QThread::usleep(200);
      continue;
    }
    a.busy += ns;
    a.longest = std::max(a.longest, ns);
  }
  return a;
}

// Turns to an odd page (with the boxes, or the same page with the switches off) and to the
// even page after it; each turn counted to the painted page, and the events that follow it
// apart.
struct PairTimes {
  double to = 0, away = 0;  // ns of the two turns
  AfterPaint toAfter, awayAfter;
};

// A page with media costs its own turn and the turn away from it (its web views are
// closed then); two plain turns are the measure.
void TurnToMediaAgainstPlain(benchmark::State& state, bool webBox) {
  MediaBook book;
  book.turn(1);  // lays out the window once, and makes the player's engine
  RunEventsAfterPaint();
  double media = 0, plain = 0, mediaTo = 0, plainTo = 0, away = 0;
  double mediaAfter = 0, plainAfter = 0, mediaToAfter = 0, plainToAfter = 0, mediaLongest = 0, plainLongest = 0;
  int next = 1;
  const auto pair = [&](bool withMedia) {
    book.pages->conf_VLR_AutoLoadIPV = withMedia;
    book.pages->conf_VLR_AutoLoadIPW = withMedia && webBox;
    PairTimes t;
    t.to = book.turn(next);
    next = next % kPages + 1;
    t.toAfter = RunEventsAfterPaint();
    t.away = book.turn(next);
    next = next % kPages + 1;
    t.awayAfter = RunEventsAfterPaint();
    return t;
  };
  for (auto _ : state) {
    const PairTimes m = pair(true);
    const PairTimes n = pair(false);
    media += m.to + m.away;
    plain += n.to + n.away;
    mediaTo += m.to;
    plainTo += n.to;
    away += m.away;
    mediaAfter += m.toAfter.busy + m.awayAfter.busy;
    plainAfter += n.toAfter.busy + n.awayAfter.busy;
    mediaToAfter += m.toAfter.busy;
    plainToAfter += n.toAfter.busy;
    mediaLongest = std::max(mediaLongest, m.toAfter.longest);
    plainLongest = std::max(plainLongest, n.toAfter.longest);
  }
  const auto perTurn = [](double ns, double turns) {
    return benchmark::Counter(ns / (turns * 1e6), benchmark::Counter::kAvgIterations);
  };
  if (webBox) {
    // The turn to the page and the turn away together, against two plain turns.
    state.counters["media_ms"] = perTurn(media, 2);
    state.counters["plain_ms"] = perTurn(plain, 2);
    state.counters["ratio"] = plain > 0 ? media / plain : 0;
    state.counters["media_after_ms"] = perTurn(mediaAfter, 2);
    state.counters["plain_after_ms"] = perTurn(plainAfter, 2);
  } else {
    // The turn to the video page alone against the same turn without the video, and the
    // event-loop work after that turn's paint alone.
    state.counters["media_ms"] = perTurn(mediaTo, 1);
    state.counters["plain_ms"] = perTurn(plainTo, 1);
    state.counters["ratio"] = plainTo > 0 ? mediaTo / plainTo : 0;
    state.counters["away_ms"] = perTurn(away, 1);
    state.counters["media_after_ms"] = perTurn(mediaToAfter, 1);
    state.counters["plain_after_ms"] = perTurn(plainToAfter, 1);
  }
  // The longest single event-loop step after the turn to the page, over every iteration.
  state.counters["media_after_longest_step_ms"] = mediaLongest / 1e6;
  state.counters["plain_after_longest_step_ms"] = plainLongest / 1e6;
}

void BM_TurnToAPageWithInPageMediaAgainstAPlainTurn(benchmark::State& state) { TurnToMediaAgainstPlain(state, true); }
BENCHMARK(BM_TurnToAPageWithInPageMediaAgainstAPlainTurn)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(4));

// The automatic video alone: its box is the page's only addition.
void BM_TurnToAPageWithAnAutomaticVideoAgainstAPlainTurn(benchmark::State& state) {
  TurnToMediaAgainstPlain(state, false);
}
BENCHMARK(BM_TurnToAPageWithAnAutomaticVideoAgainstAPlainTurn)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(6));

}  // namespace
