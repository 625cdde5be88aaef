#include "QtHost.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

#include "platform/Wait.h"

namespace platform {

namespace {

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::Note: return QMessageBox::Information;
    case Icon::Caution: return QMessageBox::Warning;
    case Icon::Stop: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

int qtKey(Key key) {
  switch (key) {
    case Key::Escape: return Qt::Key_Escape;
    case Key::Left: return Qt::Key_Left;
    case Key::Right: return Qt::Key_Right;
    case Key::Up: return Qt::Key_Up;
    case Key::Down: return Qt::Key_Down;
    case Key::PageUp: return Qt::Key_PageUp;
    case Key::PageDown: return Qt::Key_PageDown;
    default: return 0;
  }
}

// The window a prompt belongs to: the modal window in front (whose handler is asking),
// else the active window.
QWidget* promptOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

// Closes a prompt, as its way out would, when the program hides or closes the window it
// belongs to: no prompt stays over a window that has gone.
class CloseWithOwner : public QObject {
 public:
  CloseWithOwner(QWidget* owner, QMessageBox* box) : QObject(box), box_(box) {
    if (owner) owner->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A spontaneous hide is the window being minimised, which ends nothing.
    if (event->type() == QEvent::Hide && !event->spontaneous() && box_->isVisible()) {
      box_->close();
      if (box_->isVisible()) box_->reject();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QMessageBox* box_;
};

// A prompt of its window: made on the heap as the window's child, so that a window
// deleted while the prompt waits takes the prompt with it instead of leaving it open.
QPointer<QMessageBox> makePrompt() {
  QWidget* owner = promptOwner();
  auto* box = new QMessageBox(owner);
  new CloseWithOwner(owner, box);
  box->setTextFormat(Qt::PlainText);
  return box;
}

// Runs a prompt as a wait of the window it belongs to: a window that closes meanwhile ends
// the prompt through its way out, and is deleted only after the prompt has returned.
int runPrompt(const QPointer<QMessageBox>& box) {
  platform::WaitScope scope(box->parent(), [box] {
    if (box) box->reject();
  });
  return box->exec();
}

}  // namespace

QtHost::~QtHost() {
  if (m_filtering && qApp) qApp->removeEventFilter(this);
}

void QtHost::MsgBox(const QString& text) {
  QPointer<QMessageBox> box = makePrompt();
  box->setText(text);
  box->setStandardButtons(QMessageBox::Ok);
  runPrompt(box);
  delete box;
}

Answer QtHost::MsgBox(const QString& text, Icon icon, Buttons buttons, const QString& caption) {
  QPointer<QMessageBox> box = makePrompt();
  box->setWindowTitle(caption);
  box->setText(text);
  box->setIcon(qtIcon(icon));
  switch (buttons) {
    case Buttons::Ok:
      box->setStandardButtons(QMessageBox::Ok);
      break;
    case Buttons::OkCancel:
      box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box->setDefaultButton(QMessageBox::Ok);
      box->setEscapeButton(QMessageBox::Cancel);
      break;
    case Buttons::YesNo:
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box->setDefaultButton(QMessageBox::Yes);
      box->setEscapeButton(QMessageBox::No);
      break;
    case Buttons::YesNoCancel:
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box->setDefaultButton(QMessageBox::Yes);
      box->setEscapeButton(QMessageBox::Cancel);
      break;
  }
  const int pressed = runPrompt(box);
  // Gone with its window: the box's way out.
  const int standard = box ? box->standardButton(box->clickedButton()) : QMessageBox::NoButton;
  delete box;
  switch (standard != QMessageBox::NoButton ? standard : pressed) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: break;
  }
  // Closed another way: the box's way out.
  if (buttons == Buttons::Ok) return Answer::Ok;
  if (buttons == Buttons::YesNo) return Answer::No;
  return Answer::Cancel;
}

int QtHost::Ask(const QString& text, const QString& explanation, const QStringList& buttons, int defaultIndex,
                int cancelIndex) {
  QPointer<QMessageBox> box = makePrompt();
  box->setText(text);
  box->setInformativeText(explanation);
  QList<QPushButton*> pushButtons;
  for (const QString& caption : buttons) pushButtons.append(box->addButton(caption, QMessageBox::ActionRole));
  if (defaultIndex >= 0 && defaultIndex < pushButtons.size()) box->setDefaultButton(pushButtons[defaultIndex]);
  if (cancelIndex >= 0 && cancelIndex < pushButtons.size()) box->setEscapeButton(pushButtons[cancelIndex]);
  runPrompt(box);
  // Gone with its window: the way out.
  const int index = box ? pushButtons.indexOf(qobject_cast<QPushButton*>(box->clickedButton())) : -1;
  delete box;
  return index >= 0 ? index : cancelIndex;
}

QString QtHost::OpenFileDialog(const QString& caption, const QString& startFolder, const QString& filter) {
  return QFileDialog::getOpenFileName(nullptr, caption, startFolder, filter);
}

QString QtHost::SaveFileDialog(const QString& caption, const QString& startFolder, const QString& suggestedName,
                               const QString& filter, ReplaceQuestion replace) {
  const QString start = suggestedName.isEmpty() ? startFolder : QDir(startFolder).filePath(suggestedName);
  const QFileDialog::Options options =
      replace == ReplaceQuestion::DontAsk ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options();
  return QFileDialog::getSaveFileName(nullptr, caption, start, filter, nullptr, options);
}

QString QtHost::SelectFolderDialog(const QString& caption, const QString& startFolder, const QString& prompt,
                                   const QString& acceptCaption) {
  if (prompt.isEmpty() && acceptCaption.isEmpty()) return QFileDialog::getExistingDirectory(nullptr, caption, startFolder);
  // The desktop's own dialog takes no captions of ours, so Qt's dialog shows them.
  QFileDialog dialog(nullptr, caption, startFolder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (!prompt.isEmpty()) dialog.setLabelText(QFileDialog::LookIn, prompt);
  if (!acceptCaption.isEmpty()) dialog.setLabelText(QFileDialog::Accept, acceptCaption);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

bool QtHost::OpenOnDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool QtHost::StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
  return QProcess::startDetached(program, arguments, workingFolder);
}

void QtHost::Quit() {
  // Queued, so that a quit asked for during start-up, before the event loop runs,
  // still ends the loop as soon as it starts.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void QtHost::Beep() { QApplication::beep(); }

QString QtHost::ClipboardText() { return QGuiApplication::clipboard()->text(); }

void QtHost::SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

bool QtHost::KeyDown(Key key) {
  const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  switch (key) {
    // On Linux Ctrl stands in for Command.
    case Key::Control:
    case Key::Command: return mods.testFlag(Qt::ControlModifier);
    case Key::Shift: return mods.testFlag(Qt::ShiftModifier);
    case Key::Option: return mods.testFlag(Qt::AltModifier);
    default: break;
  }
  if (!m_filtering && qApp) {
    qApp->installEventFilter(this);
    m_filtering = true;
  }
  return m_down.contains(qtKey(key));
}

bool QtHost::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      m_down.insert(e->key());
      break;
    }
    case QEvent::KeyRelease: {
      auto* e = static_cast<QKeyEvent*>(event);
      if (!e->isAutoRepeat()) m_down.remove(e->key());
      break;
    }
    case QEvent::ApplicationDeactivate:
      // Releases made while another program has the keyboard never reach us.
      m_down.clear();
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

QRect QtHost::ScreenGeometry() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}

QRect QtHost::AvailableGeometry() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QDateTime QtHost::Now() { return QDateTime::currentDateTime(); }

}  // namespace platform
