#pragma once
// A host for tests: records everything the program asks of the person and the desktop,
// and answers questions from queues the test fills beforehand.

#include <QList>
#include <functional>
#include <set>

#include "platform/Host.h"

namespace platform {

class ScriptedHost : public Host {
 public:
  struct Message {
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString caption;
  };
  struct Question {
    QString text;
    QString explanation;
    QStringList buttons;
    int defaultIndex = 0;
    int cancelIndex = 0;
  };
  struct Program {
    QString program;
    QStringList arguments;
    QString workingFolder;
  };
  enum class Dialog { Open, Save, Folder };
  struct FileDialog {
    Dialog kind;
    QString caption;
    QString startFolder;
    QString suggestedName;  // save dialogs only
    QString prompt;         // folder dialogs only
    QString acceptCaption;  // folder dialogs only
    ReplaceQuestion replace = ReplaceQuestion::Ask;  // save dialogs only
    QString filter;         // open and save dialogs only
  };

  // What the program did.
  QList<Message> messages;  // both MsgBox forms; the text-alone one as Icon::None, Buttons::Ok
  QList<Question> questions;
  QList<FileDialog> fileDialogs;
  QList<QUrl> openedUrls;
  QList<Program> startedPrograms;
  int quitCount = 0;
  int beepCount = 0;
  QString clipboard;

  // The answers, taken first in, first out. When a queue is empty: Ok for Ok and OkCancel,
  // Yes for YesNo and YesNoCancel; Ask gives its default index; file dialogs give "" (cancelled).
  QList<Answer> msgBoxAnswers;
  QList<int> askAnswers;
  QStringList openFileAnswers;
  QStringList saveFileAnswers;
  QStringList folderAnswers;
  // Runs while a file dialog is open, as other events may on the desktop.
  std::function<void()> duringFileDialog;

  // Addresses OpenUrl refused to hand to the desktop.
  QList<QUrl> refusedUrls;
  // What StartProgram and OpenUrl report.
  bool startProgramResult = true;
  bool openUrlResult = true;

  void setKeyDown(Key key, bool down = true);
  void setScreenGeometry(const QRect& full, const QRect& available);
  void setNow(const QDateTime& now) { m_now = now; }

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
  void Quit() override { ++quitCount; }
  void Beep() override { ++beepCount; }

  QString ClipboardText() override { return clipboard; }
  void SetClipboardText(const QString& text) override { clipboard = text; }

  bool KeyDown(Key key) override { return m_keys.count(key) > 0; }

  QRect ScreenGeometry() override { return m_screen; }
  QRect AvailableGeometry() override { return m_available; }

  QDateTime Now() override { return m_now; }

 protected:
  bool OpenOnDesktop(const QUrl& url) override;
  void RefusedToOpen(const QUrl& url) override { refusedUrls.append(url); }

 private:
  std::set<Key> m_keys;
  QRect m_screen{0, 0, 1280, 1024};
  QRect m_available{0, 0, 1280, 1024};
  QDateTime m_now{QDate(2024, 3, 15), QTime(10, 30, 0)};
};

// Installs a ScriptedHost for the scope it lives in and puts back the host that was there.
class ScopedHost {
 public:
  ScopedHost() : m_previous(installedHost()) { setHost(&host); }
  ~ScopedHost() { setHost(m_previous); }
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

  ScriptedHost host;

 private:
  Host* m_previous;
};

}  // namespace platform
