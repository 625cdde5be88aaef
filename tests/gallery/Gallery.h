#pragma once
// The window gallery: draws a window into build/gallery/<screen>/<name>.png, runs the fit
// check over it and keeps the list for the index page. One run draws every window for one
// screen size (VELMORA_GALLERY_SCREEN, "1280x800" unless set).

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "FitCheck.h"
#include "platform/ScriptedHost.h"

class QWidget;

namespace gallery {

// A scripted host whose message boxes are also drawn as the desktop would show them, so
// that scores, study guides, questions and diagnostics appear in the gallery.
class GalleryHost : public platform::ScriptedHost {
 public:
  void MsgBox(const QString& text) override;
  platform::Answer MsgBox(const QString& text, platform::Icon icon, platform::Buttons buttons,
                          const QString& caption) override;
  int Ask(const QString& text, const QString& explanation, const QStringList& buttons, int defaultIndex,
          int cancelIndex) override;
  // What the next message boxes' names begin with ("prompt" when empty); each distinct
  // message is drawn once.
  QString messageName;
  int messageCount = 0;
};

// The screen this run lays its windows out on.
QRect Screen();

// Draws the window under name, checks it, and fails the running test on a problem. A
// window with content drawn by the video or web engine is drawn once that content has its
// first frame or has loaded, and is taken from the screen where there is one.
void Shot(const QString& name, QWidget* window, const fitcheck::Options& extra = {});

// Runs action; each top-level window that shows while it runs is handed to onWindow once
// (by default drawn under name, or name-2 … for the next ones) and then closed unless
// onWindow says otherwise, so that a modal window lets the action return. Windows that
// show only after the action are handled the same way. No window at all fails the test.
using WindowStep = std::function<bool(QWidget* window, const QString& shotName)>;
void WhileShown(const QString& name, const std::function<void()>& action, const WindowStep& onWindow = {});

// Lets pending events run for a while (layout, painting).
void Settle(int ms = 30);

// Runs events until done() holds or the wait (a hang guard, far beyond what it needs) ends.
bool SettleUntil(const std::function<bool()>& done, int ms = 30000);

// Fails the running test with what could not be drawn, and lists it in the index.
void NotDrawn(const QString& window, const QString& why);

// Lists in the index a state that the program never shows, with the reason; no failure.
void NotOffered(const QString& what, const QString& why);

// Writes index.html over every window drawn so far, with the table of the program's
// windows and the shots that show each; fails the test for a window without a shot.
void WriteIndex(const QStringList& programWindows);

QString OutputFolder();

}  // namespace gallery
