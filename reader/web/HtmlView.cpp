#include "HtmlView.h"

#include <QObject>

#include "web/WebEngineModule.h"

namespace web {

namespace {

// Hears the engine view's load-finished signal by name: the engine's types live in its
// module, which the program does not link.
class LoadWatcher : public QObject {
  Q_OBJECT
 public:
  std::function<void()> onFinished;
 public slots:
  void finished(bool) {
    if (onFinished) onFinished();
  }
};

class EngineHtmlView : public HtmlView {
 public:
  explicit EngineHtmlView(QWidget* parent) {
    view_ = webengine::MakeView(parent);
    // Without the module the window still opens, empty.
    if (!view_) view_ = new QWidget(parent);
    watcher_ = new LoadWatcher();
    watcher_->setParent(view_);
    watcher_->onFinished = [this] {
      if (DocumentComplete) DocumentComplete();
    };
    QObject::connect(view_, SIGNAL(loadFinished(bool)), watcher_, SLOT(finished(bool)));
  }
  QWidget* widget() override { return view_; }
  void LoadHtml(const QString& html, const QUrl& /*baseUrl*/, bool /*scripted*/) override {
    webengine::SetHtml(view_, html, false);
  }
  void LoadUrl(const QUrl& url) override { webengine::Load(view_, url); }

 private:
  QWidget* view_ = nullptr;
  LoadWatcher* watcher_ = nullptr;
};

HtmlViewFactory& factory() {
  static HtmlViewFactory f;
  return f;
}

}  // namespace

std::unique_ptr<HtmlView> MakeHtmlView(QWidget* parent) {
  if (factory()) return factory()(parent);
  return std::make_unique<EngineHtmlView>(parent);
}

void SetHtmlViewFactory(HtmlViewFactory f) { factory() = std::move(f); }

}  // namespace web

#include "HtmlView.moc"
