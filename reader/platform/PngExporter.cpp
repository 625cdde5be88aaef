/*
 * Encodes the picture as PNG in memory first, so a failed encoding returns false before the file
 * is touched.
 */
#include "PngExporter.h"

#include <QBuffer>

#include "platform/AtomicWrite.h"

namespace platform {

bool PngExporter::Save(const QImage& image, const QString& path) {
  if (image.isNull() || path.isEmpty()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
  return WriteFileAtomic(path, bytes);
}

}  // namespace platform
