/*
 * Builds a stack of empty panels and offers wheel turns to a bound handler before Qt's own
 * handling.
 */
#include "PagePanel.h"

#include <QWheelEvent>

PagePanel::PagePanel(int panelCount, QWidget* parent) : QStackedWidget(parent) {
  for (int i = 0; i < panelCount; ++i) addWidget(new QWidget(this));
}

void PagePanel::wheelEvent(QWheelEvent* e) {
  if (events.MouseWheel) {
    const QPoint p = e->position().toPoint();
    const QPoint steps = wheel_.Take(e);
    if (events.MouseWheel(p.x(), p.y(), steps.x(), steps.y())) {
      e->accept();
      return;
    }
    // An unclaimed turn goes to the parent, bypassing the base class handler.
    e->ignore();
    return;
  }
  QStackedWidget::wheelEvent(e);
}
