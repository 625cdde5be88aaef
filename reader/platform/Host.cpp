#include "Host.h"

#include "QtHost.h"

namespace platform {

namespace {
Host* g_host = nullptr;
}

Host& host() {
  if (!g_host) {
    static QtHost qtHost;
    g_host = &qtHost;
  }
  return *g_host;
}

void setHost(Host* h) { g_host = h; }

Host* installedHost() { return g_host; }

}  // namespace platform
