#pragma once
// What the hot-link editor offers and where it puts what the author picks, as plain code:
// the rows each listing kind takes from its source folder, the secondary books beside the
// book, the chapter key-terms file the key-terms kind needs, and where a browsed file goes
// (the media archive, a copy in the book folder, or a link to where a page already lies).

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/FolderItem.h"

namespace authoring {

// The rows a listing kind (4, 5, 6, 8 to 11, 21, 23, 24, 25, 31) offers from the names of
// its source folder, in the folder's order. customPlayer: the book's custom player is the
// animation player, so kind 4 also offers its animations.
QStringList ListingRows(int kind, const QStringList& names, bool customPlayer = false);

// One of the reader's own interface pictures, which no picture list offers.
bool IsInterfacePicture(const QString& name);

// The folders directly inside programFolder that hold a book file (a name ending ".vlf",
// "vlf2" or "vlf3"), once for every such file, in folder order.
QStringList SecondaryBookRows(const platform::FolderItem& programFolder);

// The highest chapter whose first page (plus the front matter) lies before curPage, 0 for
// none; and the name of its key-terms file ("ch07terms.dat").
int ChapterBeforePage(const QVector<int>& chapterList, int fmPages, int curPage);
QString ChapterKeyTermsFileName(int chapter);

// The names at the top of a media archive: its files and the first folder of deeper names.
QStringList ArchiveRootNames(const platform::FolderItem& archive);

// Where a file chosen in one of the editor's file dialogs goes.
enum class Chooser { BrowseMedia, LocalHtml, LocalIpw };
struct Placement {
  QString linkText;       // the bare name, or "a\b\page.htm" for a page below the book folder
  bool toArchive = false;  // added to the media archive under its name
  bool copy = false;       // copied into the book folder under its name
  bool resolved = false;   // a page linked where it lies below the book folder
};
// chosen: the absolute path of the file; linkType: the kind selected in the editor.
Placement PlaceChosenFile(Chooser chooser, int linkType, const QString& chosen, const QString& bookFolder,
                          bool archiveExists);

// A chosen file's name that no link can hold: a "\" (read as a folder by the reader) or a
// "|" or line break (which would split the hotspot record).
bool UnusableFileName(const QString& name);

// The video wrapper page: the size the page gives the browser window and the checked
// embed text of a video-site player.
struct EmbedSize {
  int width = 0;
  int height = 0;
};
EmbedSize WrapperSize(const QString& embed);
// The embed text as the page takes it (a scheme-relative player address gets "http:"),
// or an empty text when it is not one lone player frame of the video site.
QString CheckedEmbed(const QString& clip, const QString& host);
// The page text in Windows-1252, one line without a line end.
QByteArray VideoWrapperPage(int width, int height, const QString& embed);
// "yt" and the first number from 1 up whose page does not exist in the folder.
QString NextWrapperName(const platform::FolderItem& bookFolder);

}  // namespace authoring
