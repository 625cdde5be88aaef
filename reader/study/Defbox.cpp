/*
 * Keeps at most one current definition box through a shared pointer. DefboxWindow makes and places
 * the box or returns the current one; the caller then sets curTerm and curDef and calls Show,
 * which copies them into the labels. Both closing handlers, closeEvent and done, empty the pointer
 * at once, while the object itself is deleted later.
 */
#include "Defbox.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include "app/App.h"
#include "tracking/TrackingDialog.h"
#include "window/Pages.h"

namespace {

// A QPointer turns null by itself when the box is destroyed, so no dangling address is left
// behind.
QPointer<Defbox>& instance() {
  static QPointer<Defbox> box;
  return box;
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height, bool multiLine) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(left, top, width, height);
  // Plain text: an ampersand shows as itself, and book text is never taken as markup.
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(multiLine);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A press on a label is a press on the box.
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(p);
  return l;
}

}  // namespace

Defbox::Defbox(const Pages* pages)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      pages_(pages) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Definition"));
  setModal(true);
  setFixedSize(359, 157);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setAutoFillBackground(true);
  Term = label(this, QString(), 5, 3, 348, 20, false);
  Def = label(this, QStringLiteral("Untitled"), 5, 35, 348, 93, true);
  StaticText1 = label(this, QStringLiteral("Click definition window to close"), 4, 140, 349, 17, false);
}

void Defbox::Event_Open() {
  settings().DefinitionTerm.clear();
  const QRect reader = ReaderFrame(pages_);
  move(PlaceOverReader(reader, size(), settings().CenterDialogBoxes));
}

void Defbox::Event_Activate() {
  Term->setText(curTerm);
  Def->setText(curDef);
}

void Defbox::Show() {
  Event_Activate();
  show();
  raise();
}

bool Defbox::event(QEvent* e) {
  // Texts changed while the box is up reach the labels at its next activation.
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QDialog::event(e);
}

void Defbox::mousePressEvent(QMouseEvent* e) {
  e->accept();
  // Qt defers the deletion that follows close(), so the object is still whole when control returns
  // to this handler.
  close();
}

// Closing ends the instance: the next use makes a new box.
void Defbox::closeEvent(QCloseEvent* e) {
  if (instance() == this) instance().clear();
  QDialog::closeEvent(e);
}

void Defbox::done(int result) {
  // A closed box may still be waiting for its deletion when a new one has been made; the
  // comparison keeps it from clearing the pointer to the newer box.
  if (instance() == this) instance().clear();
  QDialog::done(result);
  deleteLater();
}

Defbox& DefboxWindow(const Pages* pages) {
  QPointer<Defbox>& box = instance();
  if (!box) {
    // The argument matters only when a box is made. Without one the existing reader window is
    // used, and pages_ stays null if there is none.
    box = new Defbox(pages ? pages : (PagesWindowExists() ? &PagesWindow() : nullptr));
    box->Event_Open();
  }
  return *box;
}

Defbox* OpenDefbox() {
  Defbox* box = instance();
  // A box that was made but not yet shown counts as not open.
  return box && box->isVisible() ? box : nullptr;
}


void CloseDefbox() {
  if (Defbox* box = instance()) box->close();
}
