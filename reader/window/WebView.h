#pragma once
// A web view control. The web engine behind it is made on first use of view(), so that a
// window with several parked viewers costs nothing until a page is shown in one.

#include <QUrl>
#include <QWidget>

class QLabel;

class WebView : public QWidget {
 public:
  explicit WebView(QWidget* parent = nullptr);

  // The engine view, filling the control; made on the first call (null when the web
  // engine module cannot be loaded). Its engine calls go through web/WebEngineModule;
  // here it is a plain widget, so that nothing outside the module names the engine's types.
  QWidget* view();
  bool HasView() const { return view_ != nullptr; }
  // The same view as a plain widget, for the calls of web/WebEngineModule.
  QWidget* EngineWidget();

  // Loads an address or a local file's URL; the last address and the number of loads
  // are kept, so that what a viewer was asked to show can be seen without its engine.
  void Load(const QUrl& url);
  QUrl LastUrl() const { return lastUrl_; }
  int LoadCount() const { return loadCount_; }
  // The sentence shown in place of pages when the web engine may not run (null until then).
  QLabel* Refusal() const { return refusal_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

 private:
  // The sentence goes where the viewer shows: a box's frame hides the viewer's edges.
  void placeRefusal();

  QWidget* view_ = nullptr;
  QLabel* refusal_ = nullptr;
  QUrl lastUrl_;
  int loadCount_ = 0;
};
