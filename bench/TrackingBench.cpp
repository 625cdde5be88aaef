#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "TextCipher.h"
#include "app/App.h"
#include "app/CipherTable.h"
#include "tracking/TrackingStore.h"

// Every recorded result reads, deciphers, enciphers and rewrites the whole tracking file:
// measure a file of 10,000 results, and what one more result costs as the file grows.

namespace {

// The store reads the settings and the per-user folder: it needs the application object,
// a private home for the pointer file and the cipher, linked into this program.
struct Environment {
  Environment() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    if (!QCoreApplication::instance()) {
      static int argc = 1;
      static char name[] = "velmora_bench";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
    QStandardPaths::setTestModeEnabled(true);
    CipherTable table;
    table.abiVersion = vc_abi_version;
    table.encrypt = vc_encrypt;
    table.decrypt = vc_decrypt;
    CipherTable::SetCurrent(table);
    settings().ProgramFolder = platform::FolderItem(files.path());
  }
  QTemporaryDir home;
  QTemporaryDir files;
};

Environment& environment() {
  static Environment e;
  return e;
}

QString Record(int i) { return QStringLiteral("BIO Quiz %1|3/15/24|10:30 AM|3|4|75.00%|").arg(i); }

QString TextOf(int results) {
  QString text = QStringLiteral("|Ann|Lee|S100|B2|");
  text.reserve(text.size() + results * 40);
  for (int i = 0; i < results; ++i) text += Record(i);
  return text;
}

// A current tracking file of that many results.
QString CurrentFile(int results) {
  Environment& e = environment();
  const QString path = e.files.filePath(QStringLiteral("bench-%1.tk4").arg(results));
  WriteTrackingFile(TextOf(results), path);
  tracking::WritePointer(path);
  settings().TrackingFilePath = path;
  return path;
}

}  // namespace

static void BM_TrackingRead10000(benchmark::State& state) {
  const QString path = CurrentFile(10000);
  for (auto _ : state) benchmark::DoNotOptimize(ReadTrackingFile(QString(), path));
}
BENCHMARK(BM_TrackingRead10000)->Unit(benchmark::kMillisecond);

static void BM_TrackingWrite10000(benchmark::State& state) {
  const QString path = CurrentFile(10000);
  const QString text = TextOf(10000);
  for (auto _ : state) WriteTrackingFile(text, path);
  if (settings().TrackingSaveFailed) state.SkipWithError("write failed");
}
BENCHMARK(BM_TrackingWrite10000)->Unit(benchmark::kMillisecond);

// One result added to a file of n results; the cost should grow with n, no faster.
static void BM_TrackingAppendOne(benchmark::State& state) {
  const int n = int(state.range(0));
  const QString path = CurrentFile(n);
  const QString text = TextOf(n);
  const QString record = Record(n);
  for (auto _ : state) {
    if (tracking::AppendTrackingRecord(path, record) != tracking::AppendOutcome::Saved) {
      state.SkipWithError("append failed");
      break;
    }
    state.PauseTiming();
    WriteTrackingFile(text, path);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_TrackingAppendOne)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN)->Unit(
    benchmark::kMillisecond);
