/*
 * Draws one picture unscaled from the top left corner of a dialog. The place is kept in left_ and
 * top_, so that showEvent can give it again; a move by the reader does not change them.
 */
#include "wImage.h"

#include <QCloseEvent>
#include <QPainter>

wImage::wImage(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("wImage"));
  setWindowTitle(QStringLiteral("Image"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
  setMinimumSize(kMinSize, kMinSize);
  setMaximumSize(kMaxSize, kMaxSize);
  resize(600, 400);
}

void wImage::SetBackdrop(const QImage& picture) {
  backdrop_ = picture;
  update();
}

void wImage::paintEvent(QPaintEvent*) {
  if (backdrop_.isNull()) return;
  QPainter g(this);
  g.drawImage(0, 0, backdrop_);
}

void wImage::SetLeft(int left) {
  left_ = left;
  // setGeometry places the content, where move() would place the frame.
  setGeometry(left_, top_, Width(), Height());
}

void wImage::SetTop(int top) {
  top_ = top;
  setGeometry(left_, top_, Width(), Height());
}

// A window system may take the place given to a hidden window as that of its frame.
void wImage::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  setGeometry(left_, top_, Width(), Height());
}

void wImage::closeEvent(QCloseEvent* e) {
  closed_ = true;
  QDialog::closeEvent(e);
}
