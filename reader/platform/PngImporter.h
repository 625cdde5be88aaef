#pragma once
// The utility kit's PNG importer: a PNG picture from a file or from bytes, or a null
// picture when there is none or it does not decode.

#include <QImage>

#include "platform/FolderItem.h"

namespace platform {

class PngImporter {
 public:
  static QImage OpenFromFile(const FolderItem& file);
  static QImage OpenFromPath(const QString& path);
  static QImage OpenFromString(const QByteArray& bytes);
  static QImage Open(const FolderItem& file) { return OpenFromFile(file); }
};

}  // namespace platform
