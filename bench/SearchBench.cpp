#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

#include "TextCipher.h"
#include "app/CipherTable.h"
#include "study/StudyFormats.h"

// The search over a book's index: reading "search.ndx" (Base64, decipher, line ends) and
// one search once the index is in memory, over an index of 2,000 pages of text.

namespace {

void BindCipher() {
  CipherTable table;
  table.abiVersion = vc_abi_version;
  table.encrypt = vc_encrypt;
  table.decrypt = vc_decrypt;
  CipherTable::SetCurrent(table);
}

// 2,000 pages of 40 lines of about 70 characters: about 5.6 million characters.
const QString& BookText() {
  static const QString text = [] {
    static const char* const words[] = {"rock",   "mineral", "crystal", "layer",  "magma",   "basalt", "granite",
                                        "plate",  "ocean",   "water",   "cycle",  "climate", "weather", "air",
                                        "cloud",  "river",   "sediment", "fossil", "erosion", "mantle"};
    QRandomGenerator gen(2000);
    QStringList lines{QStringLiteral("Search index of a long book")};
    for (int page = 1; page <= 2000; ++page) {
      lines << QStringLiteral("%----------------------- Page %1").arg(page);
      for (int l = 0; l < 40; ++l) {
        QString line;
        while (line.size() < 70) line += QLatin1String(words[gen.bounded(20)]) + QLatin1Char(' ');
        if (page == 1234 && l == 7) line += QStringLiteral("Pangaea");
        lines << line;
      }
    }
    return lines.join(QStringLiteral("\r\n"));
  }();
  return text;
}

const QByteArray& IndexFile() {
  static const QByteArray file = [] {
    BindCipher();
    return study::EncodeSearchFile(BookText());
  }();
  return file;
}

void BM_SearchIndexRead(benchmark::State& state) {
  const QByteArray& file = IndexFile();
  for (auto _ : state) {
    const study::SearchText text = study::SearchText::FromUtf8(study::DecodeSearchFileUtf8(file));
    // The first search of a run builds the case-folded copy: it belongs to the read.
    benchmark::DoNotOptimize(text.Contains(QStringLiteral("x")));
  }
}
BENCHMARK(BM_SearchIndexRead)->Unit(benchmark::kMillisecond);

void BM_SearchRareWord(benchmark::State& state) {
  const study::SearchText text(study::DecodeSearchFile(IndexFile()));
  const QString marker = study::SearchPageMarker(QStringLiteral("book.vlf"));
  text.HitLines(QStringLiteral("warm-up"), marker, 0);
  for (auto _ : state) {
    const bool found = text.Contains(QStringLiteral("PANGAEA"));
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(text.HitLines(QStringLiteral("PANGAEA"), marker, 0));
  }
}
BENCHMARK(BM_SearchRareWord)->Unit(benchmark::kMillisecond);

void BM_SearchCommonWord(benchmark::State& state) {
  const study::SearchText text(study::DecodeSearchFile(IndexFile()));
  const QString marker = study::SearchPageMarker(QStringLiteral("book.vlf"));
  text.HitLines(QStringLiteral("warm-up"), marker, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.Contains(QStringLiteral("Granite")));
    // What the result window asks for: the hits, and the rows it shows first.
    const QVector<study::SearchText::HitLine> hits = text.HitLines(QStringLiteral("Granite"), marker, 0);
    for (int r = 0; r < 20 && r < hits.size(); ++r) benchmark::DoNotOptimize(text.HitOf(hits[r], 4));
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = double(hits.size());
  }
}
BENCHMARK(BM_SearchCommonWord)->Unit(benchmark::kMillisecond);

}  // namespace
