/*
 * Draws a straight segment as a widget that lets mouse events through, its bounds being the box
 * around the two end points.
 */
#include "Line.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "window/Controls.h"

Line::Line(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void Line::SetPoints(int x1, int y1, int x2, int y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  const int w = std::max(BorderWidth, 1);
  // The pen width is added because a horizontal or vertical line would otherwise give a box of
  // zero height or width and show nothing.
  SetWindowBounds(this, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + w, std::abs(y2 - y1) + w);
  update();
}

void Line::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setPen(QPen(BorderColor, std::max(BorderWidth, 1)));
  const QPoint origin(std::min(x1_, x2_), std::min(y1_, y2_));
  g.drawLine(QPoint(x1_, y1_) - origin, QPoint(x2_, y2_) - origin);
}
