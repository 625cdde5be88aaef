#pragma once
// The readable source of a book, parsed: the configuration lines as they go into the
// enciphered file, the few values the tool itself needs from them, and the page blocks.
// Parsing is plain code so that every fault in a source is reported with its line.

#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace makebook {

struct Chapter {
  int number = 0;   // n of CHAPn
  QString caption;  // first field after the key
  int tag = 0;      // first page, counted after the front matter
};

// One content block of a page, drawn from top to bottom in source order.
struct Block {
  enum class Kind { Title, Subtitle, Center, Emblem, Heading, Subheading, Para, Bullet, Box, Figure, Toc, TocSub, Space };
  Kind kind = Kind::Para;
  QStringList fields;  // the block's text split at '|'
  int line = 0;        // where it starts in pages.txt, for messages
};

struct PageSource {
  int number = 0;
  bool headSet = false;  // "head:" given: replaces the chapter in the running head
  QString head;          // "none" hides the running head
  QList<Block> blocks;
};

// A file the tool makes for the book folder besides the pages, from an '@' line of book.txt.
struct Extra {
  enum class Kind { Badge, Sound, Picture, Bank, Video };
  Kind kind = Kind::Badge;
  QString name;        // the file written into the book folder
  QSize size;          // badge: the picture's size
  QStringList fields;  // badge: label, caption; picture: kind, caption; bank: the source file;
                       // video: "title" for the TitleID folder beside the book file
  int line = 0;        // where it is given in book.txt, for messages
};

struct BookSource {
  QString bookFile;  // "<name>.vlf": the title list's entry and the configuration's file
  QSize pageSize{768, 994};
  QStringList buttons;      // optional toolbar pictures to draw besides the ones always read
  QString pagesFile = QStringLiteral("pages.txt");  // the page blocks, relative to the source folder
  QString store;            // "zra" or "zrs": the pages go into a packed store instead of page files
  bool zoomStore = false;   // also a double-size store, "<name>@2.zrs"
  bool searchIndex = false; // the book's text as its search index "search.ndx"
  QStringList configLines;  // verbatim, in order
  QString title;
  int lastPage = 0;
  int fmPages = 0;
  QString pageExtension = QStringLiteral("pag");
  QString frontMatterCaption;
  QList<Chapter> chapters;  // ordered by first page
  QMap<int, PageSource> pages;
  QList<Extra> extras;      // in book.txt order

  // The book folder's name: the book file name without its extension.
  QString BookFolderName() const;
  // The chapter a page (counted from the book's first page) belongs to; null in the front
  // matter or before the first chapter.
  const Chapter* ChapterOf(int page) const;
  // The fields after the key of the last configuration line with that key (case ignored).
  QStringList ConfigFields(const QString& key) const;
  // The printed page label: lower-case roman in the front matter, else page - FMPAGES.
  QString PageLabel(int page) const;
};

QString LowerRoman(int n);

// book.txt: configuration lines, '#' comments and '@' directives of the tool.
bool ParseBookText(const QString& text, const QString& defaultBookFile, BookSource* book, QString* error);
// pages.txt: page blocks; needs ParseBookText first (page numbers are checked against LASTPAGE).
bool ParsePagesText(const QString& text, BookSource* book, QString* error);
// Both files of a source folder.
bool LoadBookSource(const QString& folder, BookSource* book, QString* error);

}  // namespace makebook
