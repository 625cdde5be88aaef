/*
 * Cuts file names at the last dot, queries free space through Qt and sets one process-wide signal
 * disposition.
 */
#include "FileUtility.h"

#include <csignal>

#include <QStorageInfo>

namespace platform {

QString ExtensionFU(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot + 1);
}

QString NameWithoutExtensionFU(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // For ".conf" the only dot comes first, so the result is empty.
  return dot < 0 ? name : name.left(dot);
}

qint64 VolumeFreeSpace(const QString& path) {
  const QStorageInfo info(path);
  if (!info.isValid() || !info.isReady()) return -1;
  return info.bytesAvailable();
}

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace platform
