#pragma once
// The cipher module's entry points, bound by name once at start-up before any window opens.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

struct CipherTable {
  using AbiFn = int (*)();
  using CryptFn = void (*)(const uint8_t*, size_t, const char*, size_t, int32_t, uint8_t*);

  AbiFn abiVersion = nullptr;
  CryptFn encrypt = nullptr;
  CryptFn decrypt = nullptr;

  bool IsBound() const { return encrypt != nullptr && decrypt != nullptr; }

  // Loads the module from the given path (or "cipher" from the program's folder when empty)
  // and binds every entry point. On failure returns false and fills error with the reason.
  static bool Load(const QString& path, CipherTable* table, QString* error);

  // The table the program runs with.
  static CipherTable& Current();
  static void SetCurrent(const CipherTable& table);
};

// The cipher through the bound table: a new byte string of the data's length.
QByteArray Encrypt(const QByteArray& data, const QByteArray& password, int offset = 0);
QByteArray Decrypt(const QByteArray& data, const QByteArray& password, int offset = 0);

// Loads the cipher module at start-up; when it is missing or incomplete says so in a stop
// message through the host, asks it to quit and returns false.
bool LoadCipherModule(const QString& path = QString());
