// Runs a fuzz target without libFuzzer, so that a crash or a hang in a parser shows up in
// every test run. Arguments: the number of generated inputs, then the target's corpus
// folder (tests/fuzz/corpus/<target>). Every file of the corpus runs first, as it is; then
// the generated inputs, made from a fixed seed: some random bytes, the rest mutations of
// the target's own sample texts and of the corpus files.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
// The target's sample inputs, the starting points of the mutations.
extern const char* const kFuzzSeeds[];

namespace {

// The corpus files in name order; a folder that is named but missing, unreadable or empty
// stops the run, so that a target never runs without the corpus it should have.
bool ReadCorpus(const QString& path, std::vector<QByteArray>* files) {
  const QDir dir(path);
  if (!dir.exists()) {
    std::fprintf(stderr, "no corpus folder %s\n", qPrintable(path));
    return false;
  }
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "corpus file %s not readable\n", qPrintable(f.fileName()));
      return false;
    }
    files->push_back(f.readAll());
  }
  if (files->empty()) {
    std::fprintf(stderr, "corpus folder %s is empty\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  LLVMFuzzerInitialize(&argc, &argv);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 1000;
  std::vector<QByteArray> corpus;
  if (argc > 2 && !ReadCorpus(QString::fromLocal8Bit(argv[2]), &corpus)) return 1;
  for (const QByteArray& file : corpus)
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()));

  // The starting points of the mutations: the sample texts, then the corpus files.
  std::vector<QByteArray> seeds;
  for (int i = 0; kFuzzSeeds[i]; ++i) seeds.emplace_back(kFuzzSeeds[i]);
  seeds.insert(seeds.end(), corpus.begin(), corpus.end());
  QRandomGenerator gen(20261221);
  const char alphabet[] = "|^#~\r\n\t:;,.-_/\\ 0123456789ABCDEFabcdefTRUEfalseZRV%<>&\"'";
  for (int i = 0; i < runs; ++i) {
    std::vector<uint8_t> input;
    if (!seeds.empty() && i % 3 != 0) {
      const QByteArray& seed = seeds[gen.bounded(int(seeds.size()))];
      input.assign(seed.constBegin(), seed.constEnd());
      const int edits = 1 + int(gen.bounded(8));
      for (int e = 0; e < edits; ++e) {
        const size_t at = input.empty() ? 0 : gen.bounded(int(input.size() + 1));
        const uint8_t c = gen.bounded(4) == 0 ? uint8_t(gen.bounded(256))
                                              : uint8_t(alphabet[gen.bounded(int(sizeof(alphabet) - 1))]);
        switch (gen.bounded(3)) {
          case 0: input.insert(input.begin() + at, c); break;
          case 1: if (at < input.size()) input[at] = c; break;
          default: if (at < input.size()) input.erase(input.begin() + at); break;
        }
      }
    } else {
      input.resize(gen.bounded(512));
      for (auto& b : input) b = uint8_t(gen.bounded(256));
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("%zu corpus files and %d generated inputs, no crash\n", corpus.size(), runs);
  return 0;
}
