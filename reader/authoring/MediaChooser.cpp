/*
 * Decides where a file picked by the author is to lie and what its link says. Media go into the
 * archive if there is one, and the work ends there. Otherwise an HTML page of the chooser's own
 * link type is looked for in the book folder and up to two levels below it; failing that it is
 * copied in, as is whatever the Media chooser picks. The link text is filled in even on failure,
 * so callers must check failed.
 */
#include "MediaChooser.h"

#include <QDir>
#include <QFileInfo>

#include "platform/PathGuard.h"
#include "platform/Volume.h"

namespace authoring {

namespace {

// Compares cleaned path texts without regard to case; symbolic links are not resolved.
bool samePath(const QString& a, const QString& b) {
  return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

ChosenMedia TakeChosenMedia(const QString& chosenPath, BrowseVariant variant, int linkType,
                            const platform::FolderItem& bookFolder, const QString& archivePath) {
  ChosenMedia result;
  const QFileInfo chosen(chosenPath);
  const QString name = chosen.fileName();
  const QString tail = name.right(4).toLower();
  // Tails are four characters long, so the longer ending of "song.midi" is listed without its dot.
  static const char* const kArchive[] = {".avi", ".wmv", ".mov", ".m4v", ".mp4", ".wav",
                                         ".wma", ".mp3", ".mid", "midi", ".swf"};
  bool archived = false;
  for (const char* e : kArchive) archived = archived || tail == QLatin1String(e);
  if (!archivePath.isEmpty() && archived) {
    result.linkText = name;
    result.intoArchive = true;
    // If the read fails, the checks below stop at once and the archive is not opened.
    bool ok = false;
    const QByteArray bytes = platform::FolderItem(chosen.absoluteFilePath()).ReadAll(&ok);
    platform::Volume volume;
    // Checked after the write: the archive holds the file whole, or the author hears of it.
    result.failed = !ok || !volume.Open(archivePath) || !volume.Write(name, bytes) || volume.Read(name) != bytes;
    return result;
  }

  const bool html = tail == QLatin1String(".htm") || tail == QLatin1String("html");
  const int ownKind = variant == BrowseVariant::LocalIPW ? 7 : 3;
  const bool htmlRule = html && linkType == ownKind;
  QString prefix;
  if (htmlRule) {
    const QString book = bookFolder.AbsolutePath();
    const QDir own = chosen.absoluteDir();
    if (samePath(own.absolutePath(), book)) result.resolved = true;
    QDir up = own;
    const bool hasUp = up.cdUp();
    if (hasUp && samePath(up.absolutePath(), book)) {
      result.resolved = true;
      prefix = own.dirName();
    }
    // For a\b\index.htm below the book folder, own is b, up is a and up2 is the book folder, which
    // gives the prefix "a\b".
    QDir up2 = up;
    if (hasUp && up2.cdUp() && samePath(up2.absolutePath(), book)) {
      result.resolved = true;
      prefix = up.dirName() + QLatin1Char('\\') + own.dirName();
    }
  }
  const bool copy = !result.resolved && (variant == BrowseVariant::Media || htmlRule);
  if (copy) {
    const std::optional<platform::FolderItem> target = platform::SafeChild(bookFolder, name);
    const platform::FolderItem source(chosen.absoluteFilePath());
    if (!target) {
      result.failed = true;
    } else if (QFileInfo(target->Path()).canonicalFilePath() == chosen.canonicalFilePath()) {
      // Chosen from the book folder itself: it is already where the link leads.
    } else {
      // Two failed reads could both return empty bytes and compare equal, so each read has its own
      // flag.
      bool ok = false, okTarget = false;
      // The copy goes through a temporary name and replaces the target only when complete;
      // then it is compared with its source.
      result.failed = !source.CopyFileTo(*target) || source.ReadAll(&ok) != target->ReadAll(&okTarget) || !ok ||
                      !okTarget;
      // A file that already lay in the book folder leaves both copied and failed false.
      result.copied = !result.failed;
    }
  }
  result.linkText = result.resolved && !prefix.isEmpty() ? prefix + QLatin1Char('\\') + name : name;
  return result;
}

}  // namespace authoring
