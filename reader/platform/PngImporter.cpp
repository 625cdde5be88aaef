#include "PngImporter.h"

#include "platform/FileCeilings.h"

namespace platform {

QImage PngImporter::OpenFromFile(const FolderItem& file) {
  if (file.IsNull() || !file.Exists() || file.IsFolder()) return QImage();
  return OpenFromString(file.ReadAll(ceilings::Picture, nullptr));
}

QImage PngImporter::OpenFromPath(const QString& path) { return OpenFromFile(FolderItem(path)); }

// Decoded as PNG whatever the file is called: page files carry other extensions.
QImage PngImporter::OpenFromString(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QImage();
  return QImage::fromData(bytes, "PNG");
}

}  // namespace platform
