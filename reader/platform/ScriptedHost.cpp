/*
 * Each dialog or launch call adds its arguments to a public list before it settles its result, so
 * a test can check afterwards what was asked and in what order. Questions and dialogs then take
 * the front entry of their own answer queue, while launches report a preset flag. Keys and screen
 * geometry are plain state that the test sets and the program reads back.
 */
#include "ScriptedHost.h"

namespace platform {

namespace {
// Removes the answer it returns, so one queued answer serves one call: with only No queued, the
// first call gets No and the second gets the fallback.
template <typename T>
T takeOr(QList<T>& queue, T fallback) {
  return queue.isEmpty() ? fallback : queue.takeFirst();
}
}  // namespace

void ScriptedHost::setKeyDown(Key key, bool down) {
  if (down)
    m_keys.insert(key);
  else
    m_keys.erase(key);
}

void ScriptedHost::setScreenGeometry(const QRect& full, const QRect& available) {
  m_screen = full;
  m_available = available;
}

void ScriptedHost::MsgBox(const QString& text) { messages.append({text, Icon::None, Buttons::Ok, QString()}); }

Answer ScriptedHost::MsgBox(const QString& text, Icon icon, Buttons buttons, const QString& caption) {
  messages.append({text, icon, buttons, caption});
  const bool yesNo = buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel;
  return takeOr(msgBoxAnswers, yesNo ? Answer::Yes : Answer::Ok);
}

int ScriptedHost::Ask(const QString& text, const QString& explanation, const QStringList& buttons, int defaultIndex,
                      int cancelIndex) {
  questions.append({text, explanation, buttons, defaultIndex, cancelIndex});
  return takeOr(askAnswers, defaultIndex);
}

QString ScriptedHost::OpenFileDialog(const QString& caption, const QString& startFolder, const QString& filter) {
  fileDialogs.append({Dialog::Open, caption, startFolder, QString(), QString(), QString(), ReplaceQuestion::Ask, filter});
  // Runs after the dialog is recorded and before its answer is taken, so the hook can look at the
  // record or still queue the answer for this very call.
  if (duringFileDialog) duringFileDialog();
  return takeOr(openFileAnswers, QString());
}

QString ScriptedHost::SaveFileDialog(const QString& caption, const QString& startFolder,
                                     const QString& suggestedName, const QString& filter, ReplaceQuestion replace) {
  fileDialogs.append({Dialog::Save, caption, startFolder, suggestedName, QString(), QString(), replace, filter});
  if (duringFileDialog) duringFileDialog();
  return takeOr(saveFileAnswers, QString());
}

QString ScriptedHost::SelectFolderDialog(const QString& caption, const QString& startFolder, const QString& prompt,
                                         const QString& acceptCaption) {
  // The replace and filter members keep their defaults, since a folder dialog has neither.
  fileDialogs.append({Dialog::Folder, caption, startFolder, QString(), prompt, acceptCaption});
  if (duringFileDialog) duringFileDialog();
  return takeOr(folderAnswers, QString());
}

bool ScriptedHost::OpenOnDesktop(const QUrl& url) {
  openedUrls.append(url);
  return openUrlResult;
}

bool ScriptedHost::StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
  startedPrograms.append({program, arguments, workingFolder});
  return startProgramResult;
}

}  // namespace platform
