#pragma once
// In-page media: the hidden video strip, the in-page web box, the automatic in-place
// video and web boxes, hiding the in-page viewers, and the second pass over a page's
// hotspot records at the end of every page load.

#include <QString>
#include <QUrl>

#include "platform/FolderItem.h"

class Pages;
class WebView;

class InPageMedia {
 public:
  explicit InPageMedia(Pages& pages) : pages_(pages) {}

  // The frames take every press and do nothing with it.
  bool cnFlash_MouseDown(int x, int y);
  bool cnFlashWin_MouseDown(int x, int y);
  bool cnFlashM_MouseDown(int index, int x, int y);
  bool cnFlashWinM_MouseDown(int index, int x, int y);

  // The video strip never shows, so its presses come from nowhere; the slider follows
  // the in-page player once a second.
  bool cnVideoControls_MouseDown(int x, int y);
  bool slMovie_MouseDown(int x, int y);
  void slMovie_ValueChanged();
  bool cnPause_MouseDown(int x, int y);
  bool cnStart_MouseDown(int x, int y);
  void tmrVideoUpdate_Action();

  // Shows the in-page web box whose link file curPagename names.
  void DisplayIPW();

  // Take the in-page web viewer, and the Flash pairs, off the page and silence them.
  void HideHTMLViewer();
  void HideIPFlashViewer();

  // The last pass of a page load over the page's records: labels reset, issue marks,
  // the save label and hotspot labels placed, the hot list refreshed in authoring mode.
  void LoadFlashMedia();
  // The entry for in-place animation boxes: nothing plays them.
  void DisplaySWF(const QString& name) { (void)name; }

  // The automatic in-place video and web boxes of a page (a box is "x|y|w|h|name|").
  void AutoPlayIPV(const QString& box);
  void AutoPlayIPW(const QString& box);

  // The blank movie of the book folder, which silences a viewer.
  platform::FolderItem BlankMovie() const;
  // Silences a viewer: a Flash movie cannot play here, so the blank page stands in for
  // the blank movie.
  static void LoadBlank(WebView& viewer);
  static QUrl BlankUrl() { return QUrl(QStringLiteral("about:blank")); }

  // The address a box target is loaded from: an address as it stands, else the file
  // under the book folder, "/" and "\" both separating folders. A file address becomes
  // the absolute address of the book's file it names (a relative one under the book
  // folder). Nothing for a path or a file address that would leave the book folder.
  static bool IsAddress(const QString& target);
  QUrl TargetUrl(const QString& target) const;

 private:
  Pages& pages_;
};
