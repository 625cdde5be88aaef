#pragma once
// The controls of the reader's windows: Qt widgets that raise the events the handlers
// expect (MouseDown claiming the press, KeyDown swallowing the key, MouseWheel passing
// the wheel on) and that carry an index within their control array and a Tag text.

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

// The handlers bound to a control. Each is optional; an unbound event takes Qt's default.
struct ControlEvents {
  std::function<bool(int x, int y)> MouseDown;  // true claims the press: MouseUp follows
  std::function<void(int x, int y)> MouseUp;
  std::function<void(int x, int y)> MouseDrag;  // moves while a claimed press is held
  std::function<void(int x, int y)> MouseMove;
  std::function<void()> MouseEnter;
  std::function<void()> MouseExit;
  std::function<bool(int x, int y, int deltaX, int deltaY)> MouseWheel;  // true consumes it
  std::function<bool(const QString& key)> KeyDown;                       // true swallows the key
  std::function<void(const QString& key)> KeyUp;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;
  std::function<void()> Action;
  std::function<void()> ValueChanged;
  std::function<void(QPainter& g)> Paint;
  std::function<void(int row, int column)> CellClick;
};

// The text a key handler receives: the typed text, or the control character that stands
// for a non-text key (Home 1, Enter 3, End 4, Backspace 8, Tab 9, Page Up 11, Page Down 12,
// Return 13, Esc 27, arrows 28-31, Delete 127). Any other key without text gives
// kNoTextKey, so that a handler never receives an empty text.
class QKeyEvent;
inline constexpr char16_t kNoTextKey = 0;
QString KeyText(const QKeyEvent* event);

// Whole wheel steps out of wheel events of any resolution. A notch is 120 eighths of a
// degree; fine-step wheels and touchpads send less, so the rest is kept for the next
// event. Where the event carries a pixel distance, kWheelStepPixels of it make a step (what
// a notch scrolls the page). Downwards and rightwards are positive steps.
inline constexpr int kWheelStepPixels = 100;
class QWheelEvent;
class WheelSteps {
 public:
  QPoint Take(const QWheelEvent* event);

 private:
  QPoint eighths_;
  QPoint pixels_;
};

// Common to every control: its place in a control array and its Tag.
class ControlInfo {
 public:
  int Index = -1;  // -1 for a control that is not an array member
  QString Tag;
  ControlEvents events;
  // Only a press that MouseDown claimed sends the release to MouseUp.
  bool pressClaimed = false;
  // The button of the press being handled, and why the focus last came in, for the
  // handlers that tell a contextual click or a window's re-activation from the author's act.
  Qt::MouseButton pressButton = Qt::LeftButton;
  Qt::FocusReason focusReason = Qt::OtherFocusReason;
};

template <class Base>
class EventControl : public Base, public ControlInfo {
 public:
  using Base::Base;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  WheelSteps wheel_;
};

// A canvas: a widget with an optional backdrop picture, painted by its Paint handler.
class Canvas : public EventControl<QWidget> {
 public:
  explicit Canvas(QWidget* parent = nullptr);
  QPixmap Backdrop;
  bool Transparent = false;
  void SetBackdrop(const QPixmap& p);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool BackdropCovers() const;
};

class CanvasTag : public Canvas {
 public:
  using Canvas::Canvas;
};

// A label that carries a Tag (hotspots, check buttons).
class StaticTextTag : public EventControl<QLabel> {
 public:
  explicit StaticTextTag(QWidget* parent = nullptr);
  bool Transparent = false;
  void SetTransparent(bool t);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// A one-line text field that carries a Tag (answer fields).
class EditFieldTag : public EventControl<QLineEdit> {
 public:
  explicit EditFieldTag(QWidget* parent = nullptr);
  void SetLimitText(int n) { setMaxLength(n > 0 ? n : 32767); }
};

class PushButton : public EventControl<QPushButton> {
 public:
  explicit PushButton(QWidget* parent = nullptr);
};

class Slider : public EventControl<QSlider> {
 public:
  explicit Slider(QWidget* parent = nullptr);
};

class ScrollBar : public EventControl<QScrollBar> {
 public:
  explicit ScrollBar(Qt::Orientation o, QWidget* parent = nullptr);
};

class RadioButton : public EventControl<QRadioButton> {
 public:
  using EventControl<QRadioButton>::EventControl;
};

// A plain rectangle with a fill and a border.
class Rectangle : public EventControl<QFrame> {
 public:
  explicit Rectangle(QWidget* parent = nullptr);
  void SetFill(const QColor& c);
  void SetBorder(int width);
};

// A visible list of rows (key-term lists).
class ListBox : public EventControl<QListWidget> {
 public:
  explicit ListBox(QWidget* parent = nullptr);
};

// Window coordinates: Left and Top are measured from the window's content area whatever
// the control's parent. These convert to and from the parent's coordinates.
QWidget* ContentArea(QWidget* control);
void SetWindowBounds(QWidget* control, int left, int top, int width, int height);
void SetWindowLeft(QWidget* control, int left);
void SetWindowTop(QWidget* control, int top);
int WindowLeft(const QWidget* control);
int WindowTop(const QWidget* control);

// The screen position of a point given in the window coordinates of a window's content
// area (under its menu bar).
QPoint ScreenPosition(const QWidget* control, int left, int top);
// Moves a window whose frame reaches past an edge of the available screen inside it; a
// frame larger than the screen keeps its top-left corner on the screen.
void MoveInsideScreen(QWidget* window);
