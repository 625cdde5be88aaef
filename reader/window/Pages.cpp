/*
 * Creates, closes and releases the single reader window, kept in a file-level pointer. Opening and
 * closing work is passed on to the startup component.
 */
#include "Pages.h"

#include <QCloseEvent>

#include "app/App.h"
#include "app/BookStartup.h"
#include "window/PagesComponents.h"

namespace {
Pages* g_pages = nullptr;
}

Pages::Pages(QWidget* parent) : QMainWindow(parent) {
  content_ = new QWidget(this);
  setCentralWidget(content_);
  // Must precede CreateControls, whose groups bind handlers to references obtained from these
  // components.
  components_ = std::make_unique<PagesComponents>(*this);
  Layout();
  CreateControls();
}

Pages::~Pages() {
  if (g_pages == this) g_pages = nullptr;
}

void Pages::Event_Open() { startup().Event_Open(); }

void Pages::Event_Close() {
  if (closed_) return;
  // Set before the call, so that closeEvent followed by ReleasePagesWindow, or a nested close,
  // runs the closing work once.
  closed_ = true;
  startup().Event_Close();
}

bool Pages::CancelClose() { return components().CancelClose(); }

void Pages::closeEvent(QCloseEvent* e) {
  if (!QuickExitFlag && CancelClose()) {
    e->ignore();
    return;
  }
  Event_Close();
  e->accept();
  QMainWindow::closeEvent(e);
}

Pages& PagesWindow() {
  if (!g_pages) {
    g_pages = new Pages();
    g_pages->setAttribute(Qt::WA_DeleteOnClose, false);
    // The pointer is already set here, so a PagesWindow call during opening returns this window
    // instead of constructing another.
    g_pages->Event_Open();
  }
  return *g_pages;
}

bool PagesWindowExists() { return g_pages != nullptr; }

void ReleasePagesWindow() {
  if (!g_pages) return;
  Pages* p = g_pages;
  p->Event_Close();
  g_pages = nullptr;
  delete p;
}
