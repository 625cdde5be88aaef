// The web engine module: the few calls the reader makes of the web engine, with a C
// interface that web/WebEngineModule resolves when it loads the module.

#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "web/WebEngineModule.h"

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
}
