#include "WebView.h"

#include <QResizeEvent>
#include <QWebEngineView>

#include "media/MediaEngines.h"

WebView::WebView(QWidget* parent) : QWidget(parent) {}

QWebEngineView* WebView::view() {
  if (!view_) {
    view_ = new QWebEngineView(this);
    view_->setGeometry(rect());
    view_->show();
  }
  return view_;
}

void WebView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (view_) view_->setGeometry(rect());
}

void WebView::Load(const QUrl& url) {
  lastUrl_ = url;
  ++loadCount_;
  if (media::engines().WebEngines) view()->load(url);
}
