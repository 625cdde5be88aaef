#pragma once
// The application object: module-level settings, the menu bar, the first window and
// letting pending events run while the program waits.

#include <QString>

#include <memory>

#include "app/Settings.h"

class MyMenuBar;
class QObject;

class App {
 public:
  App();
  ~App();

  Settings settings;

  // Handles the pending events once; with ms >= 0 then pauses that long.
  static void DoEvents(int ms = -1);

  // The menu bar of the reader window, made before any window opens.
  MyMenuBar& MyMenu();

  // Build stage and version.
  QString StageText() const { return QStringLiteral("final"); }
  int MajorVersion() const { return 1; }
  int MinorVersion() const { return 0; }

 private:
  std::unique_ptr<MyMenuBar> menu_;
};

// The one application object; made by CreateAppObject (tests make their own).
App& AppObject();
void CreateAppObject();
void ReleaseAppObject();
bool AppObjectExists();
Settings& settings();

void DoEventsTwice();
// The same, run as a wait of owner (a dialog inside one of its own handlers): owner is not
// deleted meanwhile, even if it closes and is replaced.
void DoEventsTwice(QObject* owner);
// The platform name used by platform branches ("Linux" here; tests may set another).
void SetOSType();
