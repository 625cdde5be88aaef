#include "WebView.h"

#include <QLabel>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>

#include "web/WebEngineModule.h"
#include "media/MediaEngines.h"

WebView::WebView(QWidget* parent) : QWidget(parent) {}

QWidget* WebView::view() {
  if (!view_ && webengine::RefusedAsRoot()) {
    if (!refusal_) {
      refusal_ = new QLabel(webengine::RefusedAsRootText(), this);
      refusal_->setWordWrap(true);
      refusal_->setAlignment(Qt::AlignCenter);
      // Over the page, not through it: the box's own ground behind the sentence.
      refusal_->setAutoFillBackground(true);
      placeRefusal();
      refusal_->show();
    }
    return nullptr;
  }
  if (!view_) {
    // The engine comes from its module, loaded with the first view; nothing here links
    // the engine itself.
    view_ = webengine::MakeView(this);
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
  placeRefusal();
}

void WebView::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  placeRefusal();
}

void WebView::placeRefusal() {
  if (!refusal_) return;
  QRect shown = rect();
  if (const QWidget* frame = parentWidget()) shown &= QRect(-pos(), frame->size());
  refusal_->setGeometry(shown.isEmpty() ? rect() : shown);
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
