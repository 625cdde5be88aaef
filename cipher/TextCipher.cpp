#include "TextCipher.h"

#include <string.h>

namespace {

// Per-pass constants. All arithmetic is modulo 256; the offset enters both the
// chain seed and the position mask.
inline uint8_t chainSeed(uint8_t b, size_t k, uint32_t off) {
  return static_cast<uint8_t>(b * 7u + static_cast<uint32_t>(k) * 13u + off);
}
inline uint8_t maskStart(uint8_t b, uint32_t off) {
  return static_cast<uint8_t>(b * (1u + off));
}

void encryptPass(uint8_t* buf, size_t n, uint8_t b, size_t k, uint32_t off) {
  uint8_t prev = chainSeed(b, k, off);
  uint8_t mask = maskStart(b, off);
  for (size_t i = 0; i < n; ++i) {
    // (x ^ mask) + b does not depend on the chain; only the last add does.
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
  for (size_t i = 0; i < n; ++i) {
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
