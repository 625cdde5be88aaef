#pragma once
// The window gallery: draws a window into build/gallery/<name>.png, runs the fit check over
// it and keeps the list for the index page.

#include <QList>
#include <QString>
#include <QVector>

#include <functional>

#include "FitCheck.h"
#include "platform/ScriptedHost.h"

class QWidget;

namespace gallery {

// A scripted host whose message boxes are also drawn as the desktop would show them, so
// that scores, study guides and diagnostics appear in the gallery.
class GalleryHost : public platform::ScriptedHost {
 public:
  void MsgBox(const QString& text) override;
  platform::Answer MsgBox(const QString& text, platform::Icon icon, platform::Buttons buttons,
                          const QString& caption) override;
  int Ask(const QString& text, const QString& explanation, const QStringList& buttons, int defaultIndex,
          int cancelIndex) override;
  // The name the next message boxes are drawn under ("" draws none).
  QString messageName;
  int messageCount = 0;
};

// Draws the window under name, checks it, and fails the running test on a problem.
void Shot(const QString& name, QWidget* window, const QVector<fitcheck::Exception>& exceptions = {});

// Runs action; each top-level window that shows while it runs is handed to onWindow once
// (by default drawn under name, or name-2 … for the next ones) and then closed unless
// onWindow says otherwise, so that a modal window lets the action return. Windows that
// show only after the action are handled the same way.
using WindowStep = std::function<bool(QWidget* window, const QString& shotName)>;
void WhileShown(const QString& name, const std::function<void()>& action, const WindowStep& onWindow = {});

// Lets pending events run for a while (layout, painting).
void Settle(int ms = 30);

// Writes index.html over every window drawn so far.
void WriteIndex();

QString OutputFolder();

}  // namespace gallery
