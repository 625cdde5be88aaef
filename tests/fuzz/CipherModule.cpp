// Every fuzz target runs with the cipher module the program loads, so that what lies
// behind the cipher is reached as the program reaches it. libFuzzer calls this before
// the first input; the plain driver calls it from its main.
#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "app/CipherTable.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (!QCoreApplication::instance()) {
    // Some readers (the volume's database driver) want an application object.
    static int qargc = 1;
    static char name[] = "fuzz";
    static char* qargv[] = {name, nullptr};
    new QCoreApplication(qargc, qargv);
  }
  (void)argc;
  (void)argv;
  CipherTable table;
  QString error;
  if (!CipherTable::Load(QStringLiteral(VELMORA_CIPHER_MODULE), &table, &error)) {
    std::fprintf(stderr, "cipher module not loaded: %s\n", qPrintable(error));
    std::abort();
  }
  CipherTable::SetCurrent(table);
  return 0;
}
