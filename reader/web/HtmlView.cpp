#include "HtmlView.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace web {

namespace {

// Notes a form submission, so that the load that follows can be reported as its reply.
class FormWatchingPage : public QWebEnginePage {
 public:
  explicit FormWatchingPage(QObject* parent) : QWebEnginePage(parent) {}
  bool posted = false;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (isMainFrame && type == NavigationTypeFormSubmitted) posted = true;
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
  }
};

class EngineHtmlView : public HtmlView {
 public:
  explicit EngineHtmlView(QWidget* parent) : view_(new QWebEngineView(parent)) {
    auto* page = new FormWatchingPage(view_);
    view_->setPage(page);
    // The reply to a posted form counts only when it loaded with a success status.
    QObject::connect(page, &QWebEnginePage::loadingChanged, view_, [this, page](const QWebEngineLoadingInfo& info) {
      if (!page->posted || info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
      page->posted = false;
      const bool httpOk = info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain ||
                          (info.errorCode() >= 200 && info.errorCode() < 300);
      const bool ok = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && httpOk && !info.isErrorPage();
      if (FormPosted) FormPosted(ok);
    });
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
