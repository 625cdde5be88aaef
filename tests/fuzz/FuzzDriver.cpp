// Runs a fuzz target without libFuzzer: over inputs made from a fixed seed (some random
// bytes, some mutations of the target's own sample texts), so that a crash or a hang in a
// parser shows up in every test run. The argument is the number of inputs.
#include <QApplication>
#include <QRandomGenerator>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
// The target's sample inputs, the starting points of the mutations.
extern const char* const kFuzzSeeds[];

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  LLVMFuzzerInitialize(&argc, &argv);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 1000;
  QRandomGenerator gen(20261221);
  int seeds = 0;
  while (kFuzzSeeds[seeds]) ++seeds;
  const char alphabet[] = "|^#~\r\n\t:;,.-_/\\ 0123456789ABCDEFabcdefTRUEfalseZRV%<>&\"'";
  for (int i = 0; i < runs; ++i) {
    std::vector<uint8_t> input;
    if (seeds > 0 && i % 3 != 0) {
      const char* seed = kFuzzSeeds[gen.bounded(seeds)];
      for (const char* p = seed; *p; ++p) input.push_back(uint8_t(*p));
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
  std::printf("%d inputs, no crash\n", runs);
  return 0;
}
