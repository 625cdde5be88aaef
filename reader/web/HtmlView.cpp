#include "HtmlView.h"

#include <QLabel>
#include <QTimer>

#include "web/WebEngineModule.h"

namespace web {

namespace {

// A viewer for when the web engine module cannot be loaded: shows nothing, and reports
// each document complete so that no wait for it lasts. It says that it shows no pages, so
// that no one counts such a completion as a page shown.
class BlankHtmlView : public HtmlView {
 public:
  explicit BlankHtmlView(QWidget* parent) : widget_(new QWidget(parent)) {}
  QWidget* widget() override { return widget_; }
  bool ShowsPages() const override { return false; }
  void LoadHtml(const QString&, const QUrl&, bool) override { complete(); }
  void LoadUrl(const QUrl&) override { complete(); }

 private:
  void complete() {
    QTimer::singleShot(0, widget_, [this] {
      if (DocumentComplete) DocumentComplete();
    });
  }
  QWidget* widget_;
};

// The viewer as root, where the engine may not run: one sentence in place of every page.
// No document ever completes in it, as none is shown.
class RefusedHtmlView : public HtmlView {
 public:
  explicit RefusedHtmlView(QWidget* parent) : label_(new QLabel(webengine::RefusedAsRootText(), parent)) {
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    // Over the page, not through it: the box's own ground behind the sentence.
    label_->setAutoFillBackground(true);
  }
  QWidget* widget() override { return label_; }
  void LoadHtml(const QString&, const QUrl&, bool) override {}
  void LoadUrl(const QUrl&) override {}

 private:
  QLabel* label_;
};

HtmlViewFactory& factory() {
  static HtmlViewFactory f;
  return f;
}

}  // namespace

std::unique_ptr<HtmlView> MakeHtmlView(QWidget* parent) {
  if (factory()) return factory()(parent);
  if (webengine::RefusedAsRoot()) return std::make_unique<RefusedHtmlView>(parent);
  // The engine's viewer lives in the web engine module, loaded on first use.
  if (HtmlView* engine = webengine::MakeHtmlView(parent)) return std::unique_ptr<HtmlView>(engine);
  return std::make_unique<BlankHtmlView>(parent);
}

void SetHtmlViewFactory(HtmlViewFactory f) { factory() = std::move(f); }

}  // namespace web
