/*
 * Holds the installed host and keeps an address the desktop would run from reaching OpenOnDesktop.
 */
#include "Host.h"

#include <QFileInfo>

#include "QtHost.h"

namespace platform {

namespace {
Host* g_host = nullptr;
}

Host& host() {
  if (!g_host) {
    static QtHost qtHost;
    // Stored as if installed, so installedHost() returns it from now on.
    g_host = &qtHost;
  }
  return *g_host;
}

bool WouldRunWhenOpened(const QUrl& url) {
  QString path;
  if (url.isLocalFile())
    path = url.toLocalFile();
  else if (url.scheme().isEmpty())
    path = url.path();
  else
    return false;
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  // Judged by name alone, even when no such file exists.
  if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) return true;
  if (info.isSymLink() && info.canonicalFilePath().endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
    return true;
  // Folders are left out because their execute bit only means they can be entered.
  return info.isFile() && info.isExecutable();
}

bool Host::OpenUrl(const QUrl& url) {
  if (WouldRunWhenOpened(url)) {
    RefusedToOpen(url);
    return false;
  }
  return OpenOnDesktop(url);
}

void setHost(Host* h) { g_host = h; }

Host* installedHost() { return g_host; }

}  // namespace platform
