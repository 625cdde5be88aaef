// The study windows that fill from large texts: the search window with twenty thousand
// hits, and the notes window over a notes file of one line of 1 MB (opened and closed).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "BenchBooks.h"
#include "app/App.h"
#include "platform/SpecialFolders.h"
#include "study/Notes.h"
#include "study/SearchWindow.h"
#include "study/StudyAids.h"
#include "study/StudyFormats.h"
#include "window/Controls.h"
#include "window/Pages.h"

namespace {

// The index holds 2000 pages of ten matching lines, 2000 * 10 = 20,000 hits. Each timed round
// makes, shows, paints and destroys one search window.
void BM_SearchWindowFillsTwentyThousandHits(benchmark::State& state) {
  bench::OpenBook book(QStringLiteral("sample"));
  if (!book.ok()) {
    state.SkipWithError(book.error().toUtf8().constData());
    return;
  }
  QStringList lines{QStringLiteral("header")};
  for (int page = 1; page <= 2000; ++page) {
    lines << QStringLiteral("<[Page %1").arg(page);
    for (int l = 0; l < 10; ++l) lines << QStringLiteral("Layers of rock %1 on page %2").arg(l).arg(page);
  }
  // The index is built and normalised once, before the timed loop, so that this work stays out of
  // the measurement.
  settings().SearchIndex = study::NormaliseSearchText(lines.join(QStringLiteral("\n")));
  settings().VLFFileName = QStringLiteral("Book.vlf3");
  book.pages().tfSearch->setText(QStringLiteral("LAYERS"));
  for (auto _ : state) {
    std::unique_ptr<::Search> w(NewSearchWindow(book.pages()));
    w->show();
    // Handling the pending events here puts the work that show() only queues into the measured
    // round.
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(w->RowCount());
  }
}
BENCHMARK(BM_SearchWindowFillsTwentyThousandHits)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(10));

void BM_NotesWindowOpensOneLineOf1MiB(benchmark::State& state) {
  // The notes file lies in the documents folder: a private home for it.
  QTemporaryDir home;
  // qgetenv gives an empty array both for an unset and for an empty variable, so hadDocs keeps the
  // difference for the restore at the end.
  const QByteArray oldHome = qgetenv("HOME"), oldDocs = qgetenv("XDG_DOCUMENTS_DIR");
  const bool hadDocs = qEnvironmentVariableIsSet("XDG_DOCUMENTS_DIR");
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (home.path() + QStringLiteral("/Documents")).toUtf8());
  {
    // The book lives in an inner block so that it is closed before the environment is put back and
    // the temporary home is removed.
    bench::OpenBook book(QStringLiteral("sample"));
    if (!book.ok()) {
      state.SkipWithError(book.error().toUtf8().constData());
    } else {
      settings().ShowNotes = true;
      QFile f(platform::DocumentsFolder().Path() + QLatin1Char('/') + settings().TitleID + QStringLiteral("-Notes.txt"));
      // 1 << 20 is 1,048,576 bytes of one letter without a line end, so the notes text is a single
      // line.
      if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(1 << 20, 'a'));
      f.close();
      for (auto _ : state) {
        book.pages().study().btnNotes_MouseDown(0, 0);
        Notes* notes = OpenNotesWindow();
        // A window that did not open counts as 0 blocks instead of being dereferenced.
        benchmark::DoNotOptimize(notes ? notes->txaNotes->blockCount() : 0);
        book.pages().study().CloseNotesWindow();
      }
    }
  }
  qputenv("HOME", oldHome);
  if (hadDocs)
    qputenv("XDG_DOCUMENTS_DIR", oldDocs);
  else
    qunsetenv("XDG_DOCUMENTS_DIR");
}
BENCHMARK(BM_NotesWindowOpensOneLineOf1MiB)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(5));

}  // namespace
