#pragma once
// The program's own web view window: one HTML viewer in which the reader shows pages it
// generates or that hotspots open. A page comes through the reader window's curHTMLCode,
// which the open event loads by itself, or from a caller that loads the viewer directly.
// Closing the window discards it; the next use makes a new one.

#include <QString>
#include <QWidget>

#include <memory>

#include "platform/FolderItem.h"
#include "platform/Wait.h"
#include "web/HtmlView.h"

class Pages;
class Timer;

class MyHTML : public QWidget {
 public:
  explicit MyHTML(Pages& pages);
  ~MyHTML() override;

  void Layout();
  void CreateControls();

  // Controls.
  std::unique_ptr<web::HtmlView> myHTMLView;
  Timer* tmrRefresh = nullptr;

  // Load mark: "Loaded" once the viewer has completed a document.
  QString WebPageTitle;
  // How long the open event waits for the page to complete.
  static int LoadWaitMs;

  void Event_Open();
  void myHTMLView_DocumentComplete();
  // Always lets the window close; the handed-over page is dropped.
  bool Event_CancelClose(bool appQuitting);
  bool Event_MouseDown(int x, int y);
  void tmrRefresh_Action();

  // Loads page text with relative references resolved against base. Pages too large to
  // hand to the viewer as text are shown from a copy in the temporary folder.
  void LoadPage(const QString& html, const platform::FolderItem& base, bool scripted);
  // Waits until the viewer reports the page loaded, at most ms: Done when it did, TimedOut,
  // or OwnerGone when the window closed meanwhile (the window then goes once the wait has
  // returned).
  platform::WaitEnd WaitLoaded(int ms);
  // Closed; the window is on its way out.
  bool Closed() const { return closed_; }

  // What was last loaded (for whoever needs to see it).
  QString loadedHtml;
  platform::FolderItem loadedBase;

 protected:
  void closeEvent(QCloseEvent* e) override;
  // The viewer is locked to all four edges.
  void resizeEvent(QResizeEvent* e) override;

 private:
  Pages& pages_;
  bool closed_ = false;
};
