/*
 * Gives the tracking dialogs their common window behaviour, control factories and placement
 * helpers. Every way of closing runs through done, which marks the dialog closed and then calls
 * Event_Close, while Escape and a window manager's close are first passed to hooks that a dialog
 * can override.
 */
#include "TrackingDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include "window/Controls.h"
#include "window/Pages.h"

TrackingDialog::TrackingDialog(int width, int height, bool whiteBackground)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setModal(true);
  setFixedSize(width, height);
  if (whiteBackground) {
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
  }
}

PushButton* TrackingDialog::MakeButton(const QString& caption, int left, int top, int width, int height) {
  auto* b = new PushButton(this);
  b->setText(caption);
  b->setGeometry(left, top, width, height);
  // A dialog's push buttons become default buttons in Qt; here Return presses none.
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

QLabel* TrackingDialog::MakeLabel(const QString& text, int left, int top, int width, int height, bool multiLine) {
  auto* l = new QLabel(text, this);
  l->setGeometry(left, top, width, height);
  l->setWordWrap(multiLine);
  // Without the plain format QLabel would guess, and a text that looks like markup would be
  // rendered instead of shown.
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

void TrackingDialog::CloseWith(int result) { done(result); }

void TrackingDialog::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
      e->accept();
      EscapePressed();
      return;
    // Swallowed here because QDialog would otherwise look for a default button to press.
    case Qt::Key_Return:
    case Qt::Key_Enter:
      e->accept();
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}

void TrackingDialog::closeEvent(QCloseEvent* e) {
  if (closed_) {
    e->accept();
    return;
  }
  // The event is refused and the hook decides; if it does close the dialog, that happens through
  // done with a proper result.
  e->ignore();
  WindowClosed();
}

void TrackingDialog::done(int result) {
  if (closed_) return;
  // Set before the base call, so a second call arriving while the dialog is closing returns at
  // once and Event_Close is not repeated.
  closed_ = true;
  QDialog::done(result);
  Event_Close();
}

QRect ReaderFrame(const Pages* pages) { return pages ? pages->geometry() : QRect(); }

QPoint PlaceOverReader(const QRect& reader, const QSize& box, bool centre) {
  const int left = reader.x() + (reader.width() - box.width()) / 2;
  const int top = centre ? reader.y() + (reader.height() - box.height()) / 2 : reader.y();
  return {left, top};
}

// Only the left edges change places, so the pair keeps its outline only when both controls are
// equally wide.
void SwapLeft(QWidget* a, QWidget* b) {
  const int left = a->x();
  a->move(b->x(), a->y());
  b->move(left, b->y());
}
