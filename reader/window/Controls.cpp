/*
 * Turns Qt's events into calls of the handlers bound in ControlEvents, and converts between window
 * and parent coordinates. EventControl sits between a Qt widget and the concrete control: it asks
 * the bound handler first for presses, keys and wheel turns, and the handler's answer decides
 * whether Qt's own behaviour follows. A claimed press is remembered in pressClaimed, which steers
 * the moves and the release after it. Value changes, clicks and list rows come from Qt signals
 * connected in the constructors instead. The coordinate functions at the end all measure from the
 * content area of the control's window.
 */
#include "Controls.h"

#include "platform/Host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

// Special keys are matched by key code first, so their result does not depend on the text Qt
// attaches. Shift+Tab gives the same character as Tab, while Return and the keypad's Enter stay
// distinct.
QString KeyText(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QString(QChar(9));
    case Qt::Key_Return: return QString(QChar(13));
    case Qt::Key_Enter: return QString(QChar(3));
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    case Qt::Key_Delete: return QString(QChar(127));
    case Qt::Key_Home: return QString(QChar(1));
    case Qt::Key_End: return QString(QChar(4));
    case Qt::Key_PageUp: return QString(QChar(11));
    case Qt::Key_PageDown: return QString(QChar(12));
    default: break;
  }
  // The filters count an empty key as illegal; a key without text (function keys,
  // modifiers alone) is none, so it gets a stand-in that no filter holds.
  const QString text = e->text();
  // A string holding the one character 0 has length 1, so it does not count as empty.
  return text.isEmpty() ? QString(QChar(kNoTextKey)) : text;
}

// Qt counts upward and leftward turns as positive, hence the minus signs. Three events of -50 on
// the vertical axis add up to 50, 100 and 150: the first two give 0 steps, the third gives 1 and
// leaves 30.
QPoint WheelSteps::Take(const QWheelEvent* e) {
  auto whole = [](int& rest, int amount, int perStep) {
    rest += amount;
    const int steps = rest / perStep;  // toward zero: the rest keeps its sign
    rest -= steps * perStep;
    return steps;
  };
  // A pixel distance takes precedence over the angle. The two keep separate rests because their
  // units differ.
  const QPoint pixels = e->pixelDelta();
  if (!pixels.isNull())
    return {whole(pixels_.rx(), -pixels.x(), kWheelStepPixels), whole(pixels_.ry(), -pixels.y(), kWheelStepPixels)};
  const QPoint angle = e->angleDelta();
  return {whole(eighths_.rx(), -angle.x(), 120), whole(eighths_.ry(), -angle.y(), 120)};
}

template <class Base>
void EventControl<Base>::mousePressEvent(QMouseEvent* e) {
  pressClaimed = false;
  if (events.MouseDown) {
    const QPoint p = e->position().toPoint();
    // The button is the handler's to read during its call only.
    pressButton = e->button();
    pressClaimed = events.MouseDown(p.x(), p.y());
    pressButton = Qt::LeftButton;
    if (pressClaimed) {
      // Base does not see a claimed press, so a button does not go down and a list does not
      // select.
      e->accept();
      return;
    }
  }
  Base::mousePressEvent(e);
}

template <class Base>
void EventControl<Base>::mouseReleaseEvent(QMouseEvent* e) {
  if (pressClaimed) {
    // Cleared before the handler runs, so the press already counts as over if MouseUp leads to
    // further events. Even without a MouseUp handler the release stops here, as Base never got the
    // press.
    pressClaimed = false;
    if (events.MouseUp) {
      const QPoint p = e->position().toPoint();
      events.MouseUp(p.x(), p.y());
    }
    e->accept();
    return;
  }
  Base::mouseReleaseEvent(e);
}

template <class Base>
void EventControl<Base>::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // During a claimed press MouseDrag replaces MouseMove; without a MouseDrag handler the move goes
  // on to MouseMove. Moves with no button held arrive only if mouse tracking is on for the widget.
  if (pressClaimed && events.MouseDrag) {
    events.MouseDrag(p.x(), p.y());
    e->accept();
    return;
  }
  if (events.MouseMove) events.MouseMove(p.x(), p.y());
  Base::mouseMoveEvent(e);
}

template <class Base>
void EventControl<Base>::enterEvent(QEnterEvent* e) {
  if (events.MouseEnter) events.MouseEnter();
  Base::enterEvent(e);
}

template <class Base>
void EventControl<Base>::leaveEvent(QEvent* e) {
  if (events.MouseExit) events.MouseExit();
  Base::leaveEvent(e);
}

template <class Base>
void EventControl<Base>::wheelEvent(QWheelEvent* e) {
  if (events.MouseWheel) {
    const QPoint p = e->position().toPoint();
    const QPoint steps = wheel_.Take(e);
    // The handler is also called while the steps are still 0, as with small touchpad movements, so
    // it must cope with 0, 0. Base is left out either way: a bound slider does not turn by itself.
    if (events.MouseWheel(p.x(), p.y(), steps.x(), steps.y())) {
      e->accept();
      return;
    }
    e->ignore();  // passes the wheel on to the parent
    return;
  }
  Base::wheelEvent(e);
}

template <class Base>
void EventControl<Base>::keyPressEvent(QKeyEvent* e) {
  // A held key repeats KeyDown, whereas KeyUp leaves out the auto-repeat releases and comes once,
  // at the real one.
  if (events.KeyDown && events.KeyDown(KeyText(e))) {
    e->accept();
    return;
  }
  Base::keyPressEvent(e);
}

template <class Base>
void EventControl<Base>::keyReleaseEvent(QKeyEvent* e) {
  if (events.KeyUp && !e->isAutoRepeat()) events.KeyUp(KeyText(e));
  Base::keyReleaseEvent(e);
}

template <class Base>
void EventControl<Base>::focusInEvent(QFocusEvent* e) {
  // Stored before anything else so that GotFocus can read it. Base runs ahead of the handler
  // because a line edit may select its text on focus, and the handler's own selection must come
  // last.
  focusReason = e->reason();
  Base::focusInEvent(e);
  if (events.GotFocus) events.GotFocus();
}

template <class Base>
void EventControl<Base>::focusOutEvent(QFocusEvent* e) {
  Base::focusOutEvent(e);
  if (events.LostFocus) events.LostFocus();
}

// The member bodies are in this file, so each Base that a control uses needs its instantiation
// here; a new one without it fails to link.
template class EventControl<QWidget>;
template class EventControl<QLabel>;
template class EventControl<QLineEdit>;
template class EventControl<QPushButton>;
template class EventControl<QSlider>;
template class EventControl<QScrollBar>;
template class EventControl<QRadioButton>;
template class EventControl<QFrame>;
template class EventControl<QListWidget>;

Canvas::Canvas(QWidget* parent) : EventControl<QWidget>(parent) {}

void Canvas::SetBackdrop(const QPixmap& p) {
  Backdrop = p;
  // What lies under the canvas need not be painted when an opaque picture covers it all.
  setAttribute(Qt::WA_OpaquePaintEvent, BackdropCovers());
  update();
}

// A picture with an alpha channel does not count, even if its pixels are all opaque. An 800 x 600
// canvas is covered by a picture of exactly that size but not by one of 800 x 599.
bool Canvas::BackdropCovers() const {
  return !Transparent && !Backdrop.isNull() && !Backdrop.hasAlphaChannel() && Backdrop.width() >= width() &&
         Backdrop.height() >= height();
}

void Canvas::resizeEvent(QResizeEvent* e) {
  EventControl<QWidget>::resizeEvent(e);
  // Growing past the picture uncovers the canvas and shrinking can cover it again, so the
  // attribute is settled anew.
  setAttribute(Qt::WA_OpaquePaintEvent, BackdropCovers());
}

void Canvas::paintEvent(QPaintEvent*) {
  if (testAttribute(Qt::WA_OpaquePaintEvent) && !BackdropCovers()) {
    // The picture was changed without SetBackdrop: what lies under it is painted again.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Asks for another paint event, which comes with the background beneath painted, and leaves
    // this one without drawing.
    update();
    return;
  }
  QPainter g(this);
  // Drawn unscaled from the top-left corner and before the handler, whose drawing therefore lies
  // on top.
  if (!Backdrop.isNull()) g.drawPixmap(0, 0, Backdrop);
  if (events.Paint) events.Paint(g);
}

StaticTextTag::StaticTextTag(QWidget* parent) : EventControl<QLabel>(parent) {
  setAutoFillBackground(true);
}

void StaticTextTag::SetTransparent(bool t) {
  Transparent = t;
  setAutoFillBackground(!t);
  setAttribute(Qt::WA_TranslucentBackground, t);
}

void StaticTextTag::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  if (events.Paint) {
    // Opened after QLabel has finished, so the handler draws over the label's text.
    QPainter g(this);
    events.Paint(g);
  }
}

EditFieldTag::EditFieldTag(QWidget* parent) : EventControl<QLineEdit>(parent) {}
PushButton::PushButton(QWidget* parent) : EventControl<QPushButton>(parent) {
  // The signal covers keyboard activation and click() from code as well as the mouse. A press that
  // MouseDown claims does not reach the button and so raises no Action.
  QObject::connect(this, &QPushButton::clicked, this, [this] {
    if (events.Action) events.Action();
  });
}
Slider::Slider(QWidget* parent) : EventControl<QSlider>(Qt::Horizontal, parent) {
  // Raised for changes made by code too, but not when the value set equals the present one.
  QObject::connect(this, &QSlider::valueChanged, this, [this] {
    if (events.ValueChanged) events.ValueChanged();
  });
}
ScrollBar::ScrollBar(Qt::Orientation o, QWidget* parent) : EventControl<QScrollBar>(o, parent) {
  QObject::connect(this, &QScrollBar::valueChanged, this, [this] {
    if (events.ValueChanged) events.ValueChanged();
  });
}

Rectangle::Rectangle(QWidget* parent) : EventControl<QFrame>(parent) {
  setFrameShape(QFrame::Box);
  setLineWidth(1);
}

void Rectangle::SetFill(const QColor& c) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, c);
  setPalette(pal);
  // Without this a child frame would let its parent show through instead of painting the Window
  // colour.
  setAutoFillBackground(true);
}

void Rectangle::SetBorder(int width) {
  setFrameShape(width > 0 ? QFrame::Box : QFrame::NoFrame);
  setLineWidth(width);
}

ListBox::ListBox(QWidget* parent) : EventControl<QListWidget>(parent) {
  QObject::connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The list has a single column, so the column is 0.
    if (events.CellClick) events.CellClick(row(item), 0);
  });
}

QWidget* ContentArea(QWidget* control) {
  QWidget* w = control->window();
  // A main window without a central widget falls through to the window itself, whose coordinates
  // then include the menu bar.
  if (auto* mw = qobject_cast<QMainWindow*>(w); mw && mw->centralWidget()) return mw->centralWidget();
  return w;
}

static QWidget* contentAreaOf(const QWidget* control) { return ContentArea(const_cast<QWidget*>(control)); }

void SetWindowBounds(QWidget* control, int left, int top, int width, int height) {
  QWidget* parent = control->parentWidget();
  QWidget* area = ContentArea(control);
  QPoint p(left, top);
  // A parent at (100, 50) in the content area turns window position (130, 70) into (30, 20). A
  // direct child of the area needs no conversion. The parent must be in place first, since moving
  // it later carries the control along.
  if (parent && parent != area && area->isAncestorOf(parent)) p = parent->mapFrom(area, p);
  control->setGeometry(p.x(), p.y(), width, height);
}

void SetWindowLeft(QWidget* control, int left) {
  SetWindowBounds(control, left, WindowTop(control), control->width(), control->height());
}

void SetWindowTop(QWidget* control, int top) {
  SetWindowBounds(control, WindowLeft(control), top, control->width(), control->height());
}

// The reverse of SetWindowBounds with the same test on the parent, so a position set there reads
// back unchanged.
static QPoint windowPos(const QWidget* control) {
  const QWidget* parent = control->parentWidget();
  QWidget* area = contentAreaOf(control);
  if (parent && parent != area && area->isAncestorOf(parent)) return parent->mapTo(area, control->pos());
  return control->pos();
}

int WindowLeft(const QWidget* control) { return windowPos(control).x(); }
int WindowTop(const QWidget* control) { return windowPos(control).y(); }

// The control serves only to find the window; left and top are not relative to it.
QPoint ScreenPosition(const QWidget* control, int left, int top) {
  return contentAreaOf(control)->mapToGlobal(QPoint(left, top));
}

void MoveInsideScreen(QWidget* window) {
  const QRect avail = platform::host().AvailableGeometry();
  if (avail.isEmpty()) return;
  const QRect frame = window->frameGeometry();
  int dx = 0, dy = 0;
  // The right edge is handled before the left, so the left wins when both cannot fit. On a screen
  // from 0 to 999, a frame from 900 to 1099 moves by -100; one from 0 to 1199 first gets -200,
  // then 0 again, and stays at the left edge. Top and bottom work alike.
  if (frame.right() > avail.right()) dx = avail.right() - frame.right();
  if (frame.left() + dx < avail.left()) dx = avail.left() - frame.left();
  if (frame.bottom() > avail.bottom()) dy = avail.bottom() - frame.bottom();
  if (frame.top() + dy < avail.top()) dy = avail.top() - frame.top();
  if (dx != 0 || dy != 0) window->move(window->pos() + QPoint(dx, dy));
}
