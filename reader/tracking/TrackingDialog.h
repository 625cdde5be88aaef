#pragma once
// What the tracking dialogs share: a fixed-size modal window with a title bar and no
// close, minimise or maximise button, whose buttons are pressed by a click, their access
// key or Space, never by Return, and where Escape and the window manager's close do only
// what each dialog says.

#include <QDialog>
#include <QRect>
#include <QString>

class Pages;
class PushButton;
class QLabel;

class TrackingDialog : public QDialog {
 public:
  TrackingDialog(int width, int height, bool whiteBackground);

  // Closed by its own buttons (or the window manager); the window getters then make a
  // fresh instance.
  bool IsClosed() const { return closed_; }

 protected:
  PushButton* MakeButton(const QString& caption, int left, int top, int width, int height);
  QLabel* MakeLabel(const QString& text, int left, int top, int width, int height, bool multiLine);
  // Closes the dialog from its own code.
  void CloseWith(int result);

  virtual void EscapePressed() {}
  // The window manager asked to close the window; the default closes it rejected.
  virtual void WindowClosed() { CloseWith(QDialog::Rejected); }

  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void done(int result) override;
  // Runs once whenever the dialog closes.
  virtual void Event_Close() {}

 private:
  bool closed_ = false;
};

// The reader window's frame that dialogs centre on: its left, top, width and height.
QRect ReaderFrame(const Pages* pages);
// Centres a box on the reader window horizontally; vertically centred when centre is
// set, else level with the reader window's top. Halves are cut toward zero.
QPoint PlaceOverReader(const QRect& reader, const QSize& box, bool centre);
// The text an interface text gives, or the design text while it is empty.
inline QString TextOr(const QString& interfaceText, const QString& designText) {
  return interfaceText.isEmpty() ? designText : interfaceText;
}
// Exchanges the left edges of two controls ("Mac" puts Cancel first).
void SwapLeft(QWidget* a, QWidget* b);
