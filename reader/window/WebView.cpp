#include "WebView.h"

#include <QResizeEvent>
#include <QTimer>
#include <QWebEngineView>

#include "web/WebEngineModule.h"
#include "media/MediaEngines.h"

WebView::WebView(QWidget* parent) : QWidget(parent) {}

QWebEngineView* WebView::view() {
  if (!view_) {
    // The engine comes from its module, loaded with the first view; a cast only, so that
    // nothing here links the engine itself.
    view_ = static_cast<QWebEngineView*>(webengine::MakeView(this));
    if (!view_) return nullptr;
    view_->setGeometry(rect());
    view_->show();
  }
  return view_;
}

QWidget* WebView::EngineWidget() { return view(); }

void WebView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (view_) view_->setGeometry(rect());
}

// A viewer without its engine gets it once the event loop runs again: a page turn that
// places a web box is not held up by making the engine.
void WebView::Load(const QUrl& url) {
  lastUrl_ = url;
  ++loadCount_;
  if (!media::engines().WebEngines) return;
  if (view_) {
    webengine::Load(view_, url);
    return;
  }
  const int load = loadCount_;
  QTimer::singleShot(0, this, [this, load] {
    if (load == loadCount_) webengine::Load(view(), lastUrl_);
  });
}
