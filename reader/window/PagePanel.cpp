#include "PagePanel.h"

#include <QWheelEvent>

PagePanel::PagePanel(int panelCount, QWidget* parent) : QStackedWidget(parent) {
  for (int i = 0; i < panelCount; ++i) addWidget(new QWidget(this));
}

void PagePanel::wheelEvent(QWheelEvent* e) {
  if (events.MouseWheel) {
    const QPoint p = e->position().toPoint();
    if (events.MouseWheel(p.x(), p.y(), -e->angleDelta().x() / 120, -e->angleDelta().y() / 120)) {
      e->accept();
      return;
    }
    e->ignore();
    return;
  }
  QStackedWidget::wheelEvent(e);
}
