// Every fuzz target runs with the cipher module the program loads, so that what lies
// behind the cipher is reached as the program reaches it. libFuzzer calls this before
// the first input; the plain driver calls it from its main.
#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "app/CipherTable.h"

namespace {
// Kept reachable for the whole run (the leak checker runs between inputs).
QCoreApplication* g_app = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (!QCoreApplication::instance()) {
    // The readers that touch the settings make the program's application object, whose
    // menus want a widget application; offscreen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qargc = 1;
    static char name[] = "fuzz";
    static char* qargv[] = {name, nullptr};
    g_app = new QApplication(qargc, qargv);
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
