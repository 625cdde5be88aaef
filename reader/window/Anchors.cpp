#include "Anchors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

namespace {

// Lives as a child of the locked control and watches its parent's resizes.
class EdgeLock : public QObject {
 public:
  EdgeLock(QWidget* control, bool left, bool top, bool right, bool bottom)
      : QObject(control), control_(control), left_(left), top_(top), right_(right), bottom_(bottom) {
    if (QWidget* parent = control->parentWidget()) {
      parentSize_ = parent->size();
      parent->installEventFilter(this);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // A hidden parent gets its resize event only when it is shown, without the old size:
    // the size last seen here is the reference.
    if (e->type() == QEvent::Resize && control_ && watched == control_->parentWidget()) {
      const QSize now = control_->parentWidget()->size();
      const QSize delta = now - parentSize_;
      parentSize_ = now;
      if (!delta.isNull()) apply(delta.width(), delta.height());
    }
    return false;
  }

 private:
  void apply(int dw, int dh) {
    QRect g = control_->geometry();
    if (right_) {
      if (left_) g.setWidth(g.width() + dw);
      else g.moveLeft(g.left() + dw);
    }
    if (bottom_) {
      if (top_) g.setHeight(g.height() + dh);
      else g.moveTop(g.top() + dh);
    }
    const QRect old = control_->geometry();
    if (g == old) return;
    control_->setGeometry(g);
    // A hidden control hears of its new size only when shown; its own locked children
    // follow now.
    if (!control_->isVisible() && g.size() != old.size()) {
      QResizeEvent re(g.size(), old.size());
      QCoreApplication::sendEvent(control_, &re);
    }
  }

  QPointer<QWidget> control_;
  QSize parentSize_;
  bool left_, top_, right_, bottom_;
};

}  // namespace

void LockEdges(QWidget* control, bool left, bool top, bool right, bool bottom) {
  if (!right && !bottom) return;
  new EdgeLock(control, left, top, right, bottom);
}
