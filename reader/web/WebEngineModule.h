#pragma once
// The web engine, loaded from its own module beside the program when the first web view
// needs it: start-up then maps none of its libraries. Views are plain widgets here; every
// call the reader makes of the engine goes through these functions.

#include <QString>
#include <QUrl>

#include <optional>

class QWidget;
namespace web {
class HtmlView;
}

namespace webengine {

// Changes whenever the functions below change.
constexpr int kModuleAbi = 2;

// Whether the module is loaded or could be loaded now. Never while RefusedAsRoot().
bool Available();
// The engine will not start its sandbox as root and then ends the program; it runs
// without one only where the person asked for that (QTWEBENGINE_DISABLE_SANDBOX=1).
// Otherwise, as root, no web page is shown and the rest of the reader works.
bool RefusedAsRoot();
// What a web box or the web view window shows in place of the page then.
QString RefusedAsRootText();
// Tests: stands in for the check of the effective user (true: root), or puts the real
// check back (empty).
void SetRunsAsRootForTest(std::optional<bool> root);
// A web engine view inside parent; null when the module cannot be loaded.
QWidget* MakeView(QWidget* parent);
void Load(QWidget* view, const QUrl& url);
// Shows a page given as text; scriptsMayUseClipboard lets its scripts write the clipboard.
void SetHtml(QWidget* view, const QString& html, bool scriptsMayUseClipboard);
QUrl Url(QWidget* view);
// The web view window's HTML viewer inside parent; null when the module cannot be loaded.
web::HtmlView* MakeHtmlView(QWidget* parent);

}  // namespace webengine
