#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>

#include "app/App.h"
#include "app/CipherTable.h"
#include "platform/ScriptedHost.h"
#include "window/Pages.h"

// Start-up to the reader window shown on the sample book, beside a bare Qt window's
// start-up in the same run: the ratio of the two is what matters.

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
  static bool bound = [] {
    CipherTable t;
    QString error;
    const bool ok = CipherTable::Load(QCoreApplication::applicationDirPath() + QStringLiteral("/libcipher.so"), &t, &error);
    if (ok) CipherTable::SetCurrent(t);
    return ok;
  }();
  if (!bound) {
    state.SkipWithError("cipher module missing");
    return;
  }
  platform::ScopedHost scoped;
  for (auto _ : state) {
    AppObject().settings = Settings();
    settings().ProgramFolder = platform::FolderItem(QCoreApplication::applicationDirPath());
    Pages pages;
    pages.Event_Open();
    QCoreApplication::processEvents();
    if (pages.QuickExitFlag) state.SkipWithError("the sample book did not open");
  }
}
BENCHMARK(BM_StartupReaderWindow)->Unit(benchmark::kMillisecond);
