// One page turn (the page picture loaded, its hotspots placed, the page painted) against
// decoding the same PNG alone, in one run, as a ratio; and a turn to the page already
// decoded, which should decode nothing.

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
#include "platform/ScriptedHost.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"

namespace {

constexpr int kPages = 6;  // more than the reader keeps decoded, so every turn is cold

// A page like a book's: text lines, a tinted box and a figure, 768 x 994.
QByteArray bookPage(int n) {
  QImage img(768, 994, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter g(&img);
  g.setPen(QColor(40, 40, 40));
  QFont f = g.font();
  f.setPixelSize(15);
  g.setFont(f);
  for (int line = 0; line < 34; ++line)
    g.drawText(80, 100 + line * 22, QStringLiteral("Page %1 line %2: rocks, minerals, plates and the water cycle.")
                                        .arg(n)
                                        .arg(line));
  g.fillRect(80, 860, 608, 80, QColor(230, 236, 242));
  for (int bar = 0; bar < 9; ++bar) g.fillRect(120 + bar * 60, 700 - bar * 12, 40, 100 + bar * 12, QColor(150, 70, 20));
  g.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return bytes;
}

struct Book {
  Book() {
    AppObject().settings = Settings();
    Settings& s = settings();
    s.ProgramFolder = platform::FolderItem(dir.path());
    s.BookFileName = QStringLiteral("Book");
    s.PageLoc = QStringLiteral("Local");
    s.VLFBookFlag = true;
    QDir(dir.path()).mkpath(QStringLiteral("Book"));
    for (int n = 1; n <= kPages; ++n) {
      pictures << bookPage(n);
      write(QStringLiteral("page%1.pag").arg(n), pictures.last());
      write(QStringLiteral("page%1.dat").arg(n),
            "HOT|80|162|608|24|1.pag||\r\nHOT|106|191|582|22|2.pag||\r\nTXT|100|765|200|22|hardness||\r\n"
            "QCM|330|765|358|22|any||\r\nCHK|100|830|90|24|Check||\r\nISU|99|700|180|30|Q1NA||\r\n");
    }
    pages = std::make_unique<Pages>();
    pages->LastPage = kPages;
    canvas = QImage(768, 994, QImage::Format_ARGB32_Premultiplied);
  }
  void write(const QString& name, const QByteArray& bytes) {
    QFile f(dir.path() + QStringLiteral("/Book/") + name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }
  // A turn: load, then paint the page canvas with what lies on it.
  void turn(int page) {
    pages->CurPage = page;
    pages->display().LoadPage();
    pages->Page->render(&canvas);
  }

  platform::ScopedHost host;
  QTemporaryDir dir;
  QList<QByteArray> pictures;
  std::unique_ptr<Pages> pages;
  QImage canvas;
};

void BM_PageTurnAgainstBareDecode(benchmark::State& state) {
  Book book;
  book.turn(1);  // lays out the window once
  double turnNs = 0, decodeNs = 0;
  int page = 1;
  for (auto _ : state) {
    page = page % kPages + 1;
    QElapsedTimer t;
    t.start();
    const QImage bare = QImage::fromData(book.pictures[page - 1], "PNG");
    benchmark::DoNotOptimize(bare.constBits());
    decodeNs += double(t.nsecsElapsed());
    t.restart();
    book.turn(page);
    turnNs += double(t.nsecsElapsed());
  }
  state.counters["decode_ms"] = benchmark::Counter(decodeNs / 1e6, benchmark::Counter::kAvgIterations);
  state.counters["turn_ms"] = benchmark::Counter(turnNs / 1e6, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = decodeNs > 0 ? turnNs / decodeNs : 0;
}
BENCHMARK(BM_PageTurnAgainstBareDecode)->Unit(benchmark::kMillisecond);

void BM_TurnToThePageAlreadyDecoded(benchmark::State& state) {
  Book book;
  book.turn(2);
  const int before = book.pages->display().DecodeCount();
  for (auto _ : state) book.turn(2);
  state.counters["decodes_per_turn"] =
      benchmark::Counter(book.pages->display().DecodeCount() - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TurnToThePageAlreadyDecoded)->Unit(benchmark::kMillisecond);

}  // namespace
