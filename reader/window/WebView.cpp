#include "WebView.h"

#include <QResizeEvent>
#include <QWebEngineView>

#include "web/WebEngineModule.h"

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
