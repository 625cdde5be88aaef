// The web engine module: the few calls the reader makes of the web engine, with a C
// interface that web/WebEngineModule resolves when it loads the module.

#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "web/HtmlView.h"
#include "web/WebEngineModule.h"

namespace {

// Notes a form submission, so that the load that follows can be reported as its reply.
class FormWatchingPage : public QWebEnginePage {
 public:
  explicit FormWatchingPage(QObject* parent) : QWebEnginePage(parent) {}
  bool posted = false;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (isMainFrame && type == NavigationTypeFormSubmitted) posted = true;
    // Script is off only for the documents the reader generates; a page from a web
    // server (the service's reply among them) may need it.
    const QString scheme = url.scheme().toLower();
    if (isMainFrame && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
      settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
  }
};

// The HTML viewer of the program's web view window.
class EngineHtmlView : public web::HtmlView {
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
      if (!ok) {
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
          PostFailure = QStringLiteral("HTTP status ") + QString::number(info.errorCode());
        else if (!info.errorString().isEmpty())
          PostFailure = info.errorString();
        else
          PostFailure = QStringLiteral("no reply from the service");
      }
      if (FormPosted) FormPosted(ok);
    });
    // Only a successful load counts as a document shown.
    QObject::connect(view_, &QWebEngineView::loadStarted, view_, [this] { loading_ = true; });
    QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool ok) {
      loading_ = false;
      if (ok && DocumentComplete) DocumentComplete();
    });
    // Pages handed over as text come with the rights of a local file; they may not read
    // other local files through it.
    view_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // The generated submission pages post their form to the tracking service: without this
    // the engine refuses the post from a local document (ERR_NETWORK_ACCESS_DENIED).
    view_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  }
  QWidget* widget() override { return view_; }
  bool Loading() const override { return loading_; }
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
  bool loading_ = false;
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int velmora_webengine_abi() { return webengine::kModuleAbi; }

__attribute__((visibility("default"))) QWidget* velmora_webengine_make_view(QWidget* parent) {
  return new QWebEngineView(parent);
}

__attribute__((visibility("default"))) void velmora_webengine_load(QWidget* view, const QUrl* url) {
  static_cast<QWebEngineView*>(view)->load(*url);
}

__attribute__((visibility("default"))) void velmora_webengine_set_html(QWidget* view, const QString* html,
                                                                        bool scriptsMayUseClipboard) {
  auto* v = static_cast<QWebEngineView*>(view);
  if (scriptsMayUseClipboard) v->settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
  v->setHtml(*html);
}

__attribute__((visibility("default"))) void velmora_webengine_url(QWidget* view, QUrl* url) {
  *url = static_cast<QWebEngineView*>(view)->url();
}

__attribute__((visibility("default"))) web::HtmlView* velmora_webengine_make_html_view(QWidget* parent) {
  return new EngineHtmlView(parent);
}
}
