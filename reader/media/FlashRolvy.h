#pragma once
// The activity-player window: an HTML viewer for an activity or a sized local page, a
// vertical scroll bar for windows taller than the screen, and a clipboard watch that ends
// the window when the activity leaves its result.

#include <QString>
#include <QWidget>

class Pages;
class ScrollBar;
class Timer;
class WebView;

class FlashRolvy : public QWidget {
 public:
  static constexpr int kDesignWidth = 650;
  static constexpr int kDesignHeight = 490;
  static constexpr int kMinimumSize = 64;
  static constexpr int kMaximumSize = 32000;

  // Made by MediaWindows::FlashRolvyWindow, which opens and shows it.
  explicit FlashRolvy(Pages& pages);

  WebView* HTMLV = nullptr;
  ScrollBar* vscroll = nullptr;
  Timer* CheckExitTimer = nullptr;

  // The place of the window's content on the screen and its size (64 to 32000 pixels
  // each way). The person cannot resize it; a new size keeps the scroll bar at the right
  // edge, as tall as the window, and the viewer at the top.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width(); }
  int Height() const { return height(); }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width) { SetSize(width, height()); }
  void SetHeight(int height) { SetSize(width(), height); }
  void SetSize(int width, int height);

  // The open event: top at the reader window's top (at least 10), the clipboard emptied,
  // centred on the reader window while the scroll bar is hidden.
  void Open();
  void CheckExitTimer_Action();
  // The score capture: takes a result message off the clipboard, records it in the
  // tracking file, tells the student the score and closes the window. The close event
  // runs it too; without a message it only closes.
  void CloseAndSave();
  void vscroll_ValueChanged();

  // Showing the window puts it where it was placed while hidden.
  void setVisible(bool visible) override;

 protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  Pages& pages_;
  int left_ = 0;
  int top_ = 0;
  bool closing_ = false;
};
