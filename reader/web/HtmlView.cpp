#include "HtmlView.h"

#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace web {

namespace {

class EngineHtmlView : public HtmlView {
 public:
  explicit EngineHtmlView(QWidget* parent) : view_(new QWebEngineView(parent)) {
    QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool) {
      if (DocumentComplete) DocumentComplete();
    });
    // Pages handed over as text come with the rights of a local file; they may not read
    // other local files through it.
    view_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  }
  QWidget* widget() override { return view_; }
  void LoadHtml(const QString& html, const QUrl& baseUrl, bool scripted) override {
    view_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, scripted);
    view_->setHtml(html, baseUrl);
  }
  void LoadUrl(const QUrl& url) override {
    view_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    view_->load(url);
  }

 private:
  QWebEngineView* view_;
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
