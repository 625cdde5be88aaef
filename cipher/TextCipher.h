#pragma once
// The text cipher behind every enciphered file of the reader.
//
// It is obfuscation, not protection: the passwords travel with the program.
// Each call turns n bytes into n bytes; the caller owns both buffers. One pass runs
// per password byte, each over the output of the pass before, and every pass chains
// through the previous output byte, so repeated or reordered password bytes never
// cancel out. The format is frozen: books and tracking files depend on it.

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define VC_EXPORT __declspec(dllexport)
#else
#define VC_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define VC_ABI_VERSION 1

VC_EXPORT int vc_abi_version(void);
VC_EXPORT void vc_encrypt(const uint8_t* data, size_t n, const char* password, size_t passwordLen,
                          int32_t offset, uint8_t* out);
VC_EXPORT void vc_decrypt(const uint8_t* data, size_t n, const char* password, size_t passwordLen,
                          int32_t offset, uint8_t* out);

#ifdef __cplusplus
}
#endif
