#pragma once
// What the hot-link editor's file choosers make of a file the author picked: media go into
// the book's media archive when it has one, an HTML page one or two folders below the book
// folder is linked where it lies, and anything else is copied into the book folder, so that
// every link names a file of the book. Plain code over files; the editor shows the dialog.

#include <QString>

#include "platform/FolderItem.h"

namespace authoring {

// The three choosers: the browse buttons (own kind 3), the web link's Local button (own
// kind 3) and the in-place web element's Local button (own kind 7).
enum class BrowseVariant { Media, LocalHTML, LocalIPW };

struct ChosenMedia {
  QString linkText;        // the bare name, or "a\index.htm" / "a\b\index.htm"
  bool resolved = false;   // an HTML page linked where it lies
  bool intoArchive = false;
  bool copied = false;     // into the book folder
  bool failed = false;     // the copy did not arrive whole (the author is to be told)
};

// archivePath: the media archive's file, or empty when the book has none.
ChosenMedia TakeChosenMedia(const QString& chosenPath, BrowseVariant variant, int linkType,
                            const platform::FolderItem& bookFolder, const QString& archivePath);

}  // namespace authoring
