/*
 * Finds the web engine's entry points in a library beside the program on first use and forwards
 * view calls to them. Available() tests the root rule before module(), so a refused run does not
 * load the library. The forwarding functions ask Available() before they touch a pointer: without
 * a usable engine, new views are null, loads do nothing and Url gives an empty address.
 */
#include "WebEngineModule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QWidget>

#include <unistd.h>

namespace webengine {

namespace {

struct Module {
  int (*abi)() = nullptr;
  QWidget* (*makeView)(QWidget*) = nullptr;
  void (*load)(QWidget*, const QUrl*) = nullptr;
  void (*setHtml)(QWidget*, const QString*, bool) = nullptr;
  void (*url)(QWidget*, QUrl*) = nullptr;
  web::HtmlView* (*makeHtmlView)(QWidget*) = nullptr;
  bool loaded = false;
};

const Module& module() {
  // Initialised once, so a failed load is remembered and not tried again until the program
  // restarts. QLibrary's destructor does not unload the library, so the pointers outlive lib.
  static const Module m = [] {
    Module r;
    // Only the module built with the program, from the program's own folder.
    QLibrary lib(QCoreApplication::applicationDirPath() + QStringLiteral("/libvelmora_webengine.so"));
    if (!lib.load()) return r;
    r.abi = reinterpret_cast<int (*)()>(lib.resolve("velmora_webengine_abi"));
    r.makeView = reinterpret_cast<QWidget* (*)(QWidget*)>(lib.resolve("velmora_webengine_make_view"));
    r.load = reinterpret_cast<void (*)(QWidget*, const QUrl*)>(lib.resolve("velmora_webengine_load"));
    r.setHtml = reinterpret_cast<void (*)(QWidget*, const QString*, bool)>(lib.resolve("velmora_webengine_set_html"));
    r.url = reinterpret_cast<void (*)(QWidget*, QUrl*)>(lib.resolve("velmora_webengine_url"));
    r.makeHtmlView = reinterpret_cast<web::HtmlView* (*)(QWidget*)>(lib.resolve("velmora_webengine_make_html_view"));
    // The casts above check nothing, so the version number guards the signatures. One missing
    // function makes the whole module count as not loaded.
    r.loaded = r.abi && r.abi() == kModuleAbi && r.makeView && r.load && r.setHtml && r.url && r.makeHtmlView;
    return r;
  }();
  return m;
}

std::optional<bool>& rootForTest() {
  static std::optional<bool> root;
  return root;
}

}  // namespace

bool RefusedAsRoot() {
  const bool root = rootForTest() ? *rootForTest() : geteuid() == 0;
  // Only the exact value "1" lifts the refusal; "true" or an unset variable does not.
  return root && qgetenv("QTWEBENGINE_DISABLE_SANDBOX") != "1";
}

QString RefusedAsRootText() {
  return QStringLiteral("Web pages cannot be shown while this program runs as root.");
}

void SetRunsAsRootForTest(std::optional<bool> root) { rootForTest() = root; }

bool Available() { return !RefusedAsRoot() && module().loaded; }

QWidget* MakeView(QWidget* parent) { return Available() ? module().makeView(parent) : nullptr; }

void Load(QWidget* view, const QUrl& url) {
  if (view && Available()) module().load(view, &url);
}

void SetHtml(QWidget* view, const QString& html, bool scriptsMayUseClipboard) {
  if (view && Available()) module().setHtml(view, &html, scriptsMayUseClipboard);
}

web::HtmlView* MakeHtmlView(QWidget* parent) { return Available() ? module().makeHtmlView(parent) : nullptr; }

QUrl Url(QWidget* view) {
  QUrl url;
  if (view && Available()) module().url(view, &url);
  return url;
}

}  // namespace webengine
