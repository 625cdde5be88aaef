#pragma once
// A straight line between two points given in window coordinates.

#include <QColor>
#include <QWidget>

class Line : public QWidget {
 public:
  explicit Line(QWidget* parent = nullptr);

  // Places the line from (x1, y1) to (x2, y2), window coordinates.
  void SetPoints(int x1, int y1, int x2, int y2);
  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }

  int BorderWidth = 1;
  QColor BorderColor = Qt::black;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};
