// Volume reads: any file offered as a volume is opened, listed and read, or refused.
#include <QByteArray>
#include <QTemporaryDir>

#include <cstdint>

#include "platform/FolderItem.h"
#include "platform/Volume.h"

extern const char* const kFuzzSeeds[] = {"SQLite format 3", "x", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const platform::FolderItem file(dir.path() + QStringLiteral("/Media.dat"));
  file.WriteAllAtomic(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  platform::Volume volume;
  if (volume.Open(file.AbsolutePath())) {
    for (const QString& name : volume.Names()) {
      volume.Exists(name.toUpper());
      volume.Read(name);
    }
    volume.Read(QStringLiteral("missing"));
  }
  return 0;
}
