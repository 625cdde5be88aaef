#pragma once
// What a page narrates and speaks: the name of its narration file, and its text taken
// from the book's search text.

#include <QString>

namespace media {

// "page" + label + ".mp3": the printed number after the front matter, the lower-case
// roman label within it (empty above 50).
QString NarrationFileName(int curPage, int fmPages);

// The page's text in the search text: lines are cut at CR LF; a line holding the page
// marker ("<[Page" for a ".vlf3" book, "%----------------------- Page" for any other)
// starts the next page, the count beginning at firstCount (-1 when the first page is a
// cover). Each line of the page that is not empty and is not just a number follows one
// blank.
QString PageTextFromSearchIndex(const QString& searchIndex, const QString& vlfFileName, int firstCount, int curPage);

}  // namespace media
