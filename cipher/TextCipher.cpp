#include "TextCipher.h"

#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Per-pass constants. All arithmetic is modulo 256; the offset enters both the
// chain seed and the position mask.
inline uint8_t chainSeed(uint8_t b, size_t k, uint32_t off) {
  return static_cast<uint8_t>(b * 7u + static_cast<uint32_t>(k) * 13u + off);
}
inline uint8_t maskStart(uint8_t b, uint32_t off) {
  return static_cast<uint8_t>(b * (1u + off));
}

#if defined(__SSE2__)
// Every byte of v set to v's last byte.
inline __m128i broadcastLast(__m128i v) {
  __m128i w = _mm_unpackhi_epi8(v, v);
  w = _mm_shufflehi_epi16(w, 0xFF);
  return _mm_unpackhi_epi64(w, w);
}

// The masks of 16 consecutive positions, starting with mask.
inline __m128i maskRun(uint8_t mask, uint8_t b) {
  alignas(16) uint8_t m[16];
  for (int j = 0; j < 16; ++j) m[j] = static_cast<uint8_t>(mask + j * b);
  return _mm_load_si128(reinterpret_cast<const __m128i*>(m));
}
#endif

// One pass: y[i] = ((x[i] ^ mask[i]) + b) + y[i-1], a running sum over the bytes. The
// vector form computes the same sum sixteen bytes at a time.
void encryptPass(uint8_t* buf, size_t n, uint8_t b, size_t k, uint32_t off) {
  uint8_t prev = chainSeed(b, k, off);
  uint8_t mask = maskStart(b, off);
  size_t i = 0;
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i bv = _mm_set1_epi8(static_cast<char>(b));
    const __m128i step = _mm_set1_epi8(static_cast<char>(static_cast<uint8_t>(16 * b)));
    __m128i mv = maskRun(mask, b);
    __m128i pv = _mm_set1_epi8(static_cast<char>(prev));
    for (; i + 16 <= n; i += 16) {
      __m128i t = _mm_add_epi8(_mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + i)), mv), bv);
      t = _mm_add_epi8(t, _mm_slli_si128(t, 1));
      t = _mm_add_epi8(t, _mm_slli_si128(t, 2));
      t = _mm_add_epi8(t, _mm_slli_si128(t, 4));
      t = _mm_add_epi8(t, _mm_slli_si128(t, 8));
      // The block's own sum does not wait for the chain; only one add per block does.
      const __m128i y = _mm_add_epi8(t, pv);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + i), y);
      pv = _mm_add_epi8(pv, broadcastLast(t));
      mv = _mm_add_epi8(mv, step);
    }
    prev = buf[i - 1];
    mask = static_cast<uint8_t>(mask + i * b);
  }
#endif
  for (; i < n; ++i) {
    const uint8_t t = static_cast<uint8_t>((buf[i] ^ mask) + b);
    const uint8_t y = static_cast<uint8_t>(t + prev);
    buf[i] = y;
    prev = y;
    mask = static_cast<uint8_t>(mask + b);
  }
}

void decryptPass(uint8_t* buf, size_t n, uint8_t b, size_t k, uint32_t off) {
  uint8_t prev = chainSeed(b, k, off);
  uint8_t mask = maskStart(b, off);
  size_t i = 0;
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i bv = _mm_set1_epi8(static_cast<char>(b));
    const __m128i step = _mm_set1_epi8(static_cast<char>(static_cast<uint8_t>(16 * b)));
    __m128i mv = maskRun(mask, b);
    // The previous block's bytes, of which only the last is used.
    __m128i last = _mm_set1_epi8(static_cast<char>(prev));
    for (; i + 16 <= n; i += 16) {
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + i));
      const __m128i before = _mm_or_si128(_mm_slli_si128(y, 1), _mm_srli_si128(last, 15));
      const __m128i x = _mm_xor_si128(_mm_sub_epi8(_mm_sub_epi8(y, before), bv), mv);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + i), x);
      last = y;
      mv = _mm_add_epi8(mv, step);
    }
    alignas(16) uint8_t tail[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(tail), last);
    prev = tail[15];
    mask = static_cast<uint8_t>(mask + i * b);
  }
#endif
  for (; i < n; ++i) {
    const uint8_t y = buf[i];
    buf[i] = static_cast<uint8_t>(static_cast<uint8_t>(y - prev - b) ^ mask);
    prev = y;
    mask = static_cast<uint8_t>(mask + b);
  }
}

}  // namespace

extern "C" {

int vc_abi_version(void) { return VC_ABI_VERSION; }

void vc_encrypt(const uint8_t* data, size_t n, const char* password, size_t passwordLen,
                int32_t offset, uint8_t* out) {
  if (n == 0) return;
  if (out != data) memmove(out, data, n);
  const uint32_t off = static_cast<uint32_t>(offset);
  for (size_t k = 0; k < passwordLen; ++k)
    encryptPass(out, n, static_cast<uint8_t>(password[k]), k, off);
}

void vc_decrypt(const uint8_t* data, size_t n, const char* password, size_t passwordLen,
                int32_t offset, uint8_t* out) {
  if (n == 0) return;
  if (out != data) memmove(out, data, n);
  const uint32_t off = static_cast<uint32_t>(offset);
  for (size_t k = passwordLen; k-- > 0;)
    decryptPass(out, n, static_cast<uint8_t>(password[k]), k, off);
}

}  // extern "C"
