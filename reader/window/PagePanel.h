#pragma once
// A page panel: a stack of panels of which one shows at a time. Value is the index of the
// panel shown (0 for panel number 1); Panel(n) is the widget of panel number n, the parent
// of the controls that lie on that panel.

#include <QStackedWidget>

#include "window/Controls.h"

class PagePanel : public QStackedWidget, public ControlInfo {
 public:
  PagePanel(int panelCount, QWidget* parent = nullptr);

  int Value() const { return currentIndex(); }
  void SetValue(int value) { setCurrentIndex(value); }
  // Panel number n, counted from 1.
  QWidget* Panel(int number) const { return widget(number - 1); }

 protected:
  void wheelEvent(QWheelEvent* e) override;

 private:
  WheelSteps wheel_;
};
