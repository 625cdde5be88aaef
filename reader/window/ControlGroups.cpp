#include "ControlGroups.h"

#include <QMenuBar>

#include "app/App.h"
#include "menus/MyMenuBar.h"
#include "window/Pages.h"

namespace {

constexpr int kDesignWidth = 1032;
constexpr int kDesignHeight = 508;

}  // namespace

void Pages::Layout() {
  // The window's own bar shows the application's menus, which outlive every window.
  auto* bar = new QMenuBar(this);
  AppObject().MyMenu().AttachTo(bar);
  setMenuBar(bar);
  // Controls are placed against the design content size; the window stays hidden until
  // its open event shows it.
  content()->resize(kDesignWidth, kDesignHeight);
  resize(kDesignWidth, kDesignHeight + bar->sizeHint().height());
  setVisible(false);
}

void Pages::CreateControls() {
  CreateControls0(*this);
  CreateControls1(*this);
  CreateControls2(*this);
  CreateControls3(*this);
  CreateControls4(*this);
  CreateControls5(*this);
  CreateControls6(*this);
  CreateControls7(*this);
  CreateControls8(*this);
}
