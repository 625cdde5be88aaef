#pragma once
// Writes a picture as a PNG file, replacing the file as a whole.

#include <QImage>

#include "platform/FolderItem.h"

namespace platform {

class PngExporter {
 public:
  static bool Save(const QImage& image, const QString& path);
  static bool Save(const QImage& image, const FolderItem& file) { return Save(image, file.Path()); }
};

}  // namespace platform
