#pragma once
// The HTML viewer of the program's web view window. The window talks to it through this
// small interface, so that a test can stand in a viewer without a web engine; the program
// uses the web engine's view.

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace web {

class HtmlView {
 public:
  virtual ~HtmlView() = default;
  // The viewer's widget, owned by the parent it was made with.
  virtual QWidget* widget() = 0;
  // Shows HTML text; relative references resolve against baseUrl (a folder's URL).
  // scripted says whether the page may run script (book pages and service replies may;
  // pages the program generates from its own data need not).
  virtual void LoadHtml(const QString& html, const QUrl& baseUrl, bool scripted) = 0;
  // Shows a page from an address (a local file for pages too large to hand over as text).
  virtual void LoadUrl(const QUrl& url) = 0;
  // Whether this viewer shows pages at all (false for the stand-in used when the web engine
  // module cannot be loaded).
  virtual bool ShowsPages() const { return true; }
  // Whether a load has started and not yet finished.
  virtual bool Loading() const { return false; }
  // Called when a document has loaded successfully.
  std::function<void()> DocumentComplete;
  // Called when the reply to a form the page posted has loaded; ok when it loaded.
  std::function<void(bool ok)> FormPosted;
  // What went wrong with the last post that was not ok (an HTTP status, a network error),
  // set before FormPosted is called.
  QString PostFailure;
};

using HtmlViewFactory = std::function<std::unique_ptr<HtmlView>(QWidget* parent)>;
// Makes the viewer the program uses (the web engine's unless a factory was installed).
std::unique_ptr<HtmlView> MakeHtmlView(QWidget* parent);
// Installs another factory (tests); an empty one puts back the web engine's.
void SetHtmlViewFactory(HtmlViewFactory factory);

}  // namespace web
