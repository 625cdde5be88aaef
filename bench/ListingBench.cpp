// Reading a web location's listing page of 200000 file links, as a web-served book's bulk
// download does for each kind of file.

#include <benchmark/benchmark.h>

#include <QString>

#include "web/Listing.h"

namespace {

void BM_ListingOf200000Links(benchmark::State& state) {
  const QString base = QStringLiteral("http://127.0.0.1:8000/book/");
  QString page = QStringLiteral("<html><body><ul>\n");
  for (int i = 0; i < 200000; ++i)
    page += QStringLiteral("<li><a href=\"page%1.png\">page%1.png</a></li>\n").arg(i);
  page += QStringLiteral("</ul></body></html>\n");
  for (auto _ : state) {
    const web::Listing l = web::ParseListing(page, base, {QStringLiteral("png")});
    benchmark::DoNotOptimize(l.files.size());
  }
}
BENCHMARK(BM_ListingOf200000Links)->Unit(benchmark::kMillisecond);

}  // namespace
