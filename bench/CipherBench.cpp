/*
 * Times the cipher's two directions, with buffers and password made before each loop so that an
 * iteration holds little but the cipher call.
 */
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "TextCipher.h"
#include "app/BuiltInKeys.h"

// Tracking files, banks and the search index all pass through the cipher: measure a
// 1 MiB buffer under the 19-character tracking password.
static void BM_CipherEncrypt1MiB(benchmark::State& state) {
  QByteArray data(1 << 20, 'x');
  QByteArray out(data.size(), '\0');
  const QByteArray pw = keys::TrackingDataPassword();
  for (auto _ : state) {
    vc_encrypt(reinterpret_cast<const uint8_t*>(data.constData()), data.size(), pw.constData(), pw.size(), 0,
               reinterpret_cast<uint8_t*>(out.data()));
    benchmark::DoNotOptimize(out.data());
  }
  // The product is taken in 64 bits: 2048 iterations of 1048576 bytes already make 2147483648, one
  // more than a 32-bit int holds.
  state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}
BENCHMARK(BM_CipherEncrypt1MiB);

static void BM_CipherDecrypt1MiB(benchmark::State& state) {
  // Filler, not the output of an encryption: the deciphered bytes are never looked at, just the
  // time.
  QByteArray data(1 << 20, 'x');
  QByteArray out(data.size(), '\0');
  const QByteArray pw = keys::TrackingDataPassword();
  for (auto _ : state) {
    vc_decrypt(reinterpret_cast<const uint8_t*>(data.constData()), data.size(), pw.constData(), pw.size(), 0,
               reinterpret_cast<uint8_t*>(out.data()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}
BENCHMARK(BM_CipherDecrypt1MiB);


