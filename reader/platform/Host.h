#pragma once
// Everything the program asks of the person and the desktop goes through one Host,
// so that dialogs and start-up can be driven by tests (ScriptedHost) as well as by Qt
// (QtHost). No code outside reader/platform shows a box, a file dialog, opens a page,
// starts a program or quits by itself.

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

enum class Icon { None, Note, Caution, Stop, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
// Whether a save dialog asks "already exists, replace?" when an existing file is chosen.
// A caller that answers that itself after the dialog says so.
enum class ReplaceQuestion { Ask, DontAsk };

// Keys whose state the program polls (the modifier keys and a few named keys).
enum class Key { Control, Shift, Option, Command, Escape, Left, Right, Up, Down, PageUp, PageDown };

class Host {
 public:
  virtual ~Host() = default;

  // A message box with the text alone and an OK button.
  virtual void MsgBox(const QString& text) = 0;
  // A message box with text, icon, buttons and caption; returns the button pressed.
  virtual Answer MsgBox(const QString& text, Icon icon, Buttons buttons, const QString& caption) = 0;
  // A dialog with buttons of its own captions; returns the index of the one pressed,
  // or cancelIndex when the person closes it another way.
  virtual int Ask(const QString& text, const QString& explanation, const QStringList& buttons,
                  int defaultIndex, int cancelIndex) = 0;

  // File dialogs; an empty result means the person cancelled.
  virtual QString OpenFileDialog(const QString& caption, const QString& startFolder, const QString& filter) = 0;
  virtual QString SaveFileDialog(const QString& caption, const QString& startFolder,
                                 const QString& suggestedName, const QString& filter,
                                 ReplaceQuestion replace = ReplaceQuestion::Ask) = 0;
  // A folder dialog may carry a prompt above its list and a caption of its accept button.
  virtual QString SelectFolderDialog(const QString& caption, const QString& startFolder,
                                     const QString& prompt = QString(), const QString& acceptCaption = QString()) = 0;

  // Opens a page or a file in the desktop's default program (the browser for pages).
  // An address the desktop would run rather than show is never handed on: false.
  bool OpenUrl(const QUrl& url);
  // Starts another program with an argument list, never through a shell.
  virtual bool StartProgram(const QString& program, const QStringList& arguments,
                            const QString& workingFolder) = 0;
  // Asks the event loop to end.
  virtual void Quit() = 0;
  // The system alert sound.
  virtual void Beep() = 0;

  virtual QString ClipboardText() = 0;
  virtual void SetClipboardText(const QString& text) = 0;

  virtual bool KeyDown(Key key) = 0;

  // The screen's full and available (without panels) geometry.
  virtual QRect ScreenGeometry() = 0;
  virtual QRect AvailableGeometry() = 0;

  virtual QDateTime Now() = 0;

 protected:
  // Hands an address that has passed the check to the desktop.
  virtual bool OpenOnDesktop(const QUrl& url) = 0;
  // Told of an address refused by the check (tests record them).
  virtual void RefusedToOpen(const QUrl&) {}
};

// Whether the desktop would run what the address names instead of showing it: a local
// file (a "file:" address, or one without a scheme) that is executable or a desktop
// entry, links followed. Every address handed to the desktop passes this check.
bool WouldRunWhenOpened(const QUrl& url);

// The host the program runs with. Tests install a ScriptedHost.
Host& host();
void setHost(Host* h);
// The host set with setHost, or nullptr when none is (host() then falls back to QtHost);
// lets a scoped test host put back exactly what was there before.
Host* installedHost();

}  // namespace platform
