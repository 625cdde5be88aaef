#pragma once
// The picture window: one picture as its background, in a floating window of its own.
// The caller sets the title, the size, the place and the picture; the window neither
// scales nor moves the picture when the reader resizes it.

#include <QDialog>
#include <QImage>

class wImage : public QDialog {
 public:
  static constexpr int kMinSize = 64;
  static constexpr int kMaxSize = 32000;

  explicit wImage(QWidget* parent);

  // Screen coordinates of the window's content.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width(); }
  int Height() const { return height(); }
  void SetLeft(int left);
  void SetTop(int top);
  // Held within the window's size limits.
  void SetWidth(int w) { resize(w, height()); }
  void SetHeight(int h) { resize(width(), h); }

  void SetBackdrop(const QImage& picture);
  const QImage& Backdrop() const { return backdrop_; }

 // Whether the window was closed (it is deleted later).
  bool Closed() const { return closed_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QImage backdrop_;
  int left_ = 0;
  int top_ = 0;
  bool closed_ = false;
};
