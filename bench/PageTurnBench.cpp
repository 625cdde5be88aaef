// Page turns as a student sees them: the real reader window, shown, opened on a bench book
// made by makebook, turned with its own calls until the page canvas has painted. Every
// figure is a ratio in one run: against QImage::load of the same page file, or against the
// same turn at page 1.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchBooks.h"
#include "display/PageCache.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"

namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
// The median of the ratios of pairs measured one right after the other: steadier than a
// ratio of medians on a machine whose load changes during the run.
double PairedRatio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (b[i] > 0) r.push_back(a[i] / b[i]);
  return Median(r);
}

QString PagePath(const QString& book, int page) {
  return bench::BookFolder(book) + QStringLiteral("/bench/page%1.pag").arg(page);
}

// The bare load the turn is measured against: the page file read and decoded by QImage.
double BareLoadMs(const QString& path) {
  QElapsedTimer t;
  t.start();
  QImage img;
  img.load(path);
  benchmark::DoNotOptimize(img.constBits());
  return double(t.nsecsElapsed()) / 1e6;
}

// A turn's time to the canvas painted.
template <typename Turn>
double TimedMs(bench::OpenBook& book, Turn turn) {
  QElapsedTimer t;
  t.start();
  book.Turn(turn);
  return double(t.nsecsElapsed()) / 1e6;
}

// Every turn decodes: nothing is read ahead and only the page shown is kept.
void MakeEveryTurnCold(bench::OpenBook& book) {
  book.display().SetReadAhead(false);
  book.display().Cache().SetBudget(0);
}

void ColdNextPage(benchmark::State& state, const QString& bookName) {
  bench::OpenBook book(bookName);
  if (!book.ok()) {
    state.SkipWithError(book.error().toUtf8().constData());
    return;
  }
  MakeEveryTurnCold(book);
  std::vector<double> turns, bare;
  const int last = book.pages().LastPage;
  for (auto _ : state) {
    const int next = book.pages().CurPage % last + 1;
    bare.push_back(BareLoadMs(PagePath(bookName, next)));
    if (next == 1) {
      turns.push_back(TimedMs(book, [&] {
        book.pages().CurPage = 1;
        book.display().LoadPage();
      }));
    } else {
      turns.push_back(TimedMs(book, [&] { book.display().GoToNextPage(); }));
    }
    state.SetIterationTime(turns.back() / 1e3);
  }
  state.counters["turn_ms_median"] = Median(turns);
  state.counters["bare_ms_median"] = Median(bare);
  state.counters["ratio_min"] = Min(bare) > 0 ? Min(turns) / Min(bare) : 0;
  state.counters["ratio_median"] = Median(bare) > 0 ? Median(turns) / Median(bare) : 0;
  state.counters["paired_ratio_median"] = PairedRatio(turns, bare);
}

void BM_ColdNextPage_1100x1425(benchmark::State& state) { ColdNextPage(state, QStringLiteral("loose")); }
BENCHMARK(BM_ColdNextPage_1100x1425)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(40));

void BM_ColdNextPage_768x994(benchmark::State& state) { ColdNextPage(state, QStringLiteral("sample")); }
BENCHMARK(BM_ColdNextPage_768x994)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(40));

// Reading a page for 150 ms, then turning to the next one, or, after a jump, to the one
// before: the share of turns that found the page already decoded, and the turn against
// a bare load of its file.
void BM_TurnAfterReading(benchmark::State& state) {
  bench::OpenBook book(QStringLiteral("loose"));
  if (!book.ok()) {
    state.SkipWithError(book.error().toUtf8().constData());
    return;
  }
  int nextHits = 0, prevHits = 0, turns = 0;
  std::vector<double> times, bare;
  int jump = 20;
  for (auto _ : state) {
    state.PauseTiming();
    jump = jump % 400 + 37;
    book.Turn([&] {
      book.pages().CurPage = jump;
      book.display().LoadPage();
    });
    book.Read(150);
    state.ResumeTiming();
    int before = book.display().DecodeCount();
    times.push_back(TimedMs(book, [&] { book.display().GoToNextPage(); }));
    nextHits += book.display().DecodeCount() == before;
    bare.push_back(BareLoadMs(PagePath(QStringLiteral("loose"), book.pages().CurPage)));

    state.PauseTiming();
    book.Turn([&] {
      book.pages().CurPage = jump + 20;
      book.display().LoadPage();
    });
    book.Read(150);
    state.ResumeTiming();
    before = book.display().DecodeCount();
    times.push_back(TimedMs(book, [&] { book.display().GoToPrevPage(); }));
    prevHits += book.display().DecodeCount() == before;
    bare.push_back(BareLoadMs(PagePath(QStringLiteral("loose"), book.pages().CurPage)));
    ++turns;
  }
  state.counters["next_decoded_share"] = turns ? double(nextHits) / turns : 0;
  state.counters["prev_decoded_share"] = turns ? double(prevHits) / turns : 0;
  state.counters["turn_ms_median"] = Median(times);
  state.counters["ratio_median"] = Median(bare) > 0 ? Median(times) / Median(bare) : 0;
}
BENCHMARK(BM_TurnAfterReading)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(20));

// Turning between two pages that are both decoded, against the canvas's repaint alone.
void BM_TurnToDecodedPage(benchmark::State& state) {
  bench::OpenBook book(QStringLiteral("loose"));
  if (!book.ok()) {
    state.SkipWithError(book.error().toUtf8().constData());
    return;
  }
  book.Turn([&] { book.display().GoToNextPage(); });
  book.Read(150);
  std::vector<double> turns, repaints;
  bool forward = false;
  for (auto _ : state) {
    forward = !forward;
    turns.push_back(TimedMs(book, [&] {
      if (forward)
        book.display().GoToNextPage();
      else
        book.display().GoToPrevPage();
    }));
    state.SetIterationTime(turns.back() / 1e3);
    repaints.push_back(TimedMs(book, [&] { book.pages().Page->update(); }));
  }
  state.counters["turn_ms_median"] = Median(turns);
  state.counters["repaint_ms_median"] = Median(repaints);
  state.counters["decodes"] = book.display().DecodeCount();
}
BENCHMARK(BM_TurnToDecodedPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(100));

// A cold turn to page N of the 500-page book against a cold turn to page 1, alternately, with
// the bulk hotspot file and either the packed store or loose page files.
void TurnToPageN(benchmark::State& state, const QString& bookName) {
  bench::OpenBook book(bookName);
  if (!book.ok()) {
    state.SkipWithError(book.error().toUtf8().constData());
    return;
  }
  MakeEveryTurnCold(book);
  const int n = int(state.range(0));
  std::vector<double> atN, at1;
  for (auto _ : state) {
    at1.push_back(TimedMs(book, [&] {
      book.pages().CurPage = 1;
      book.display().LoadPage();
    }));
    atN.push_back(TimedMs(book, [&] {
      book.pages().CurPage = n;
      book.display().LoadPage();
    }));
    state.SetIterationTime(atN.back() / 1e3);
  }
  state.counters["page1_ms_median"] = Median(at1);
  state.counters["pageN_ms_median"] = Median(atN);
  state.counters["ratio_median"] = Median(at1) > 0 ? Median(atN) / Median(at1) : 0;
  state.counters["paired_ratio_median"] = PairedRatio(atN, at1);
}

void BM_TurnToPageN_Packed(benchmark::State& state) { TurnToPageN(state, QStringLiteral("packed")); }
BENCHMARK(BM_TurnToPageN_Packed)->Arg(2)->Arg(100)->Arg(250)->Arg(500)->UseManualTime()->Unit(
    benchmark::kMillisecond)->Iterations(bench::Iterations(30));

void BM_TurnToPageN_Loose(benchmark::State& state) { TurnToPageN(state, QStringLiteral("loose")); }
BENCHMARK(BM_TurnToPageN_Loose)->Arg(2)->Arg(100)->Arg(250)->Arg(500)->UseManualTime()->Unit(
    benchmark::kMillisecond)->Iterations(bench::Iterations(30));

}  // namespace
