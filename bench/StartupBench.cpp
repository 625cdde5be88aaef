// Start-up: the reader window's open event on the bench book (no start-up dialog), beside a
// bare Qt window in the same process; and the whole process, from its start to the splash
// painted and to the first page painted, against a bare Qt window program in the same run.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QProcess>

#include <algorithm>
#include <ctime>
#include <vector>

#include "BenchBooks.h"
#include "app/App.h"
#include "window/Pages.h"

namespace {

long long Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Starts a probe program and gives the milliseconds from its start to the report it prints
// with that word; negative when it gave none in time.
double ProbeMs(const QString& program, const QStringList& args, const char* word) {
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  const long long start = Now();
  p.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, args);
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished(2000);
    return -1;
  }
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> f = line.split(' ');
    if (f.size() == 2 && f[0] == word) return double(f[1].toLongLong() - start) / 1e6;
  }
  return -1;
}

}  // namespace

static void BM_StartupBareWindow(benchmark::State& state) {
  for (auto _ : state) {
    QMainWindow w;
    w.resize(1032, 508);
    w.show();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_StartupBareWindow)->Unit(benchmark::kMillisecond);

static void BM_StartupReaderWindow(benchmark::State& state) {
  if (!bench::BindCipher()) {
    state.SkipWithError("cipher module missing");
    return;
  }
  platform::ScopedHost scoped;
  for (auto _ : state) {
    AppObject().settings = Settings();
    settings().ProgramFolder = platform::FolderItem(bench::BookFolder(QStringLiteral("loose")));
    settings().ProgramFolderFromArgument = true;
    Pages pages;
    pages.Event_Open();
    QCoreApplication::processEvents();
    if (pages.QuickExitFlag || !scoped.host.messages.isEmpty()) {
      state.SkipWithError("the bench book did not open");
      break;
    }
  }
}
BENCHMARK(BM_StartupReaderWindow)->Unit(benchmark::kMillisecond);

// The whole program from its start to the splash painted, against a bare window program.
static void BM_ProcessStartToSplash(benchmark::State& state) {
  const QStringList args{bench::BookFolder(QStringLiteral("loose")), QStringLiteral("--until=splash")};
  std::vector<double> reader, bare;
  for (auto _ : state) {
    bare.push_back(ProbeMs(QStringLiteral("velmora_bare_window_probe"), {}, "splash"));
    reader.push_back(ProbeMs(QStringLiteral("velmora_startup_probe"), args, "splash"));
    if (bare.back() < 0 || reader.back() < 0) {
      state.SkipWithError("a probe program gave no report");
      return;
    }
    state.SetIterationTime(reader.back() / 1e3);
  }
  state.counters["bare_ms_median"] = Median(bare);
  state.counters["reader_ms_median"] = Median(reader);
  state.counters["ratio_median"] = Median(bare) > 0 ? Median(reader) / Median(bare) : 0;
}
BENCHMARK(BM_ProcessStartToSplash)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(
    bench::Iterations(15));

// The whole program to its first page painted; the splash's own second is given apart.
static void ProcessStartToFirstPage(benchmark::State& state, const QString& book) {
  const QStringList args{bench::BookFolder(book)};
  std::vector<double> reader, bare;
  for (auto _ : state) {
    bare.push_back(ProbeMs(QStringLiteral("velmora_bare_window_probe"), {}, "splash"));
    reader.push_back(ProbeMs(QStringLiteral("velmora_startup_probe"), args, "page"));
    if (bare.back() < 0 || reader.back() < 0) {
      state.SkipWithError("a probe program gave no report");
      return;
    }
    state.SetIterationTime(reader.back() / 1e3);
  }
  const double b = Median(bare), r = Median(reader);
  state.counters["bare_ms_median"] = b;
  state.counters["reader_ms_median"] = r;
  state.counters["ratio_median"] = b > 0 ? r / b : 0;
  state.counters["ratio_without_splash_second"] = b > 0 ? (r - 1000) / b : 0;
}

// The 500-page book of 1100 x 1425 pages, and the 12 pages of the sample's size.
static void BM_ProcessStartToFirstPage_500Pages(benchmark::State& state) {
  ProcessStartToFirstPage(state, QStringLiteral("loose"));
}
BENCHMARK(BM_ProcessStartToFirstPage_500Pages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(
    bench::Iterations(8));
static void BM_ProcessStartToFirstPage_SampleSize(benchmark::State& state) {
  ProcessStartToFirstPage(state, QStringLiteral("sample"));
}
BENCHMARK(BM_ProcessStartToFirstPage_SampleSize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(
    bench::Iterations(8));
