#pragma once
// The navigation toolbar's layout as plain arithmetic over the buttons' widths and
// visibility: the page-navigation group at the right end, the glossary and chapter quiz
// and test buttons at the left, the optional buttons anchored on the first visible control
// beside them. The window applies the result to its controls.

#include <QRect>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace navbar {

struct Item {
  int left = 0;
  int width = 0;
  bool visible = false;
  int Right() const { return left + width; }
};

struct Bar {
  Item next, prev, goToPage, efPage, goToPageText, goBack;
  Item glossary, quiz, test, midterm, final_;
  Item process, search, pipit, annotations, speak, notes, zoom;
  QRect strip;   // the toolbar picture well and the strip inside it (height as before)
  QRect border;  // the frame around the page canvas
};

struct Context {
  int windowWidth = 0;
  QRect page;  // the page canvas, window coordinates
  // The annotation of the page, when the annotation list has an entry for it.
  std::optional<QString> annotation;
  // The page's speak file was read and is not empty.
  bool placeSpeak = false;
  bool text2Speech = false;
  bool textSearch = true;
  // The search field's own width; where the buttons shown cannot be placed side by side
  // in the window the field gives up to half of it. 0 keeps the width it has.
  int searchWidth = 0;
};

// The chapter quiz and test step, run in the middle of the layout (after the glossary is
// placed); it returns the running right edge R.
using ChapterStep = std::function<int(Bar&)>;

void Layout(Bar& bar, const Context& context, const ChapterStep& chapterStep);

// The chapter a page belongs to: the last visible chapter item whose first page (its tag,
// counted after the front matter) is at or before the page; 0 before the first chapter
// and after the last content page.
struct ChapterItem {
  bool visible = false;
  QString tag;
};
int ChapterOfPage(int curPage, int fmPages, int lastContentPage, const QVector<ChapterItem>& chapters);

// The files the chapter step looks for in the book folder.
struct BankFiles {
  // Whether a file of the book folder exists.
  std::function<bool(const QString& name)> exists;
  // Whether a first-named bank exists, fetching it first for a web-served book.
  std::function<bool(const QString& name)> obtain;
};

struct ChapterButtonsState {
  QString quizButtonFile;
  QString testButtonFile;
  QString midtermHelpTag;
  QString finalHelpTag;
};

// Shows and places the quiz, test, midterm and final buttons for chapter n; returns R.
int PlaceChapterButtons(Bar& bar, int chapter, bool showTestButton, const BankFiles& files,
                        ChapterButtonsState& state);

}  // namespace navbar
