#pragma once
// Draws a book's pictures from its source: page pictures laid out like printed textbook
// pages, the cover that backs the reader window, and the toolbar pictures.

#include <QImage>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include "BookSource.h"

namespace makebook {

class BookPainter {
 public:
  explicit BookPainter(const BookSource& book);

  // Fails, naming the page, when its content runs past the foot of the page.
  bool DrawPage(int page, QImage* out, QString* error) const;
  QImage DrawCover() const;

  // The toolbar pictures the reader always reads from the book folder.
  static QStringList AlwaysReadButtons();
  // A toolbar picture by file name ("btnNext.png"); null for a name the tool cannot draw.
  QImage DrawButton(const QString& fileName) const;

  // A page's link button, laid over the page as a hotspot's stamp: a coloured tag with
  // the label ("Web", "Play" ...) and the caption beside it. The tag's colour follows the
  // label's kind.
  static QImage DrawBadge(QSize size, const QString& label, const QString& caption);
  // A picture of basalt columns with a caption strip, as a hotspot opens it.
  static QImage DrawColumnsPicture(const QString& caption);

 private:
  const BookSource& book_;
  // Figure numbers ("2.3") by page and block index, counted through each chapter.
  QMap<QPair<int, int>, QString> figureNumbers_;
};

}  // namespace makebook
