#pragma once
// Page numbers as the reader sees them: pages 1 to FMPages are front matter with lower-case
// roman labels, printed page n is page n + FMPages; and what a text typed into the page
// field names.

#include <QString>

#include <optional>

namespace pagelabels {

// The lower-case roman label of 1 to 50 ("i" … "l"); empty for any other number.
QString ConvertNumberToRomanNumeral(int n);

// The number of a front-matter label "i" to "c" (standard subtractive forms only, lower
// case); 0 for any other text.
int FrontMatterLabelValue(const QString& label);

// The label after the book title: the page number when the book has no front matter, the
// roman label within it, else the printed number.
QString TitleLabel(int curPage, int fmPages);
// What the activity report calls the page: "page: " and the printed number after the front
// matter, "FMpage: " and the page number within it.
QString ActivityLabel(int curPage, int fmPages);

// What the book's numbering needs to read a page-field entry.
struct Numbering {
  int fmPages = 0;
  int lastPage = 0;
  int orientationPageStart = 0;  // below 1: the book has no orientation pages
  int chapter1FirstPage = 0;     // on the book's own scale (the chapter's tag + FMPages)
};

struct PageFieldEntry {
  enum class Outcome {
    Empty,  // nothing typed: nothing happens
    Beep,   // begins with "-", "+", "*" or "/": the beep, nothing more
    Entry,  // anything else; target says whether it names a page
  };
  Outcome outcome = Outcome::Empty;
  std::optional<int> target;  // 1 … lastPage
};

// Reads a page-field text: a printed number ("12"; no sign, leading zero or point), a
// front-matter label ("iv", "2-iv"; case and outer blanks ignored), or an orientation label
// ("O-3", "o3").
PageFieldEntry ReadPageField(const QString& text, const Numbering& book);

}  // namespace pagelabels
