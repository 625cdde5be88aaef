#pragma once
// The host that asks the person and the desktop through Qt.

#include <QObject>
#include <QSet>

#include "platform/Host.h"

namespace platform {

class QtHost : public QObject, public Host {
 public:
  QtHost() = default;
  ~QtHost() override;

  void MsgBox(const QString& text) override;
  Answer MsgBox(const QString& text, Icon icon, Buttons buttons, const QString& caption) override;
  int Ask(const QString& text, const QString& explanation, const QStringList& buttons, int defaultIndex,
          int cancelIndex) override;

  QString OpenFileDialog(const QString& caption, const QString& startFolder, const QString& filter) override;
  QString SaveFileDialog(const QString& caption, const QString& startFolder, const QString& suggestedName,
                         const QString& filter, ReplaceQuestion replace = ReplaceQuestion::Ask) override;
  QString SelectFolderDialog(const QString& caption, const QString& startFolder, const QString& prompt = QString(),
                             const QString& acceptCaption = QString()) override;

  bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
  void Quit() override;
  void Beep() override;

  QString ClipboardText() override;
  void SetClipboardText(const QString& text) override;

  bool KeyDown(Key key) override;

  QRect ScreenGeometry() override;
  QRect AvailableGeometry() override;

  QDateTime Now() override;

 protected:
  bool OpenOnDesktop(const QUrl& url) override;
  // Keeps the state of the non-modifier keys; installed on the application at the first
  // KeyDown, so a program that never polls keys never filters its events.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool m_filtering = false;
  QSet<int> m_down;  // Qt::Key codes held down now
};

}  // namespace platform
