#pragma once
// The automatic in-place web link tool: given one of a run of HTML files numbered by page
// (page1.htm, page2.htm …) in a folder of the book, it adds an in-place web box for each
// to the matching page's hot list and saves each page's hotspot file.

#include <QDialog>
#include <QLabel>
#include <QString>

#include <optional>

#include "platform/FolderItem.h"
#include "window/Controls.h"

class Pages;

namespace authoring {

// A chosen file's name split for the run: the part before its first digit (of the name
// without extension) and the extension with its dot.
struct HtmlRunName {
  QString prefix;
  QString extension;
};
HtmlRunName SplitHtmlRunName(const QString& fileName);
// The page-number text of a file of the run (the name less the prefix and the extension).
QString PageNumberText(const QString& fileName, const HtmlRunName& run);
// The link of a page's box: the folder below the content folder with "\" between its
// parts, "\", then the file name; a file in the content folder itself is its bare name.
// Nothing for a folder outside the content folder.
std::optional<QString> RunLink(const QString& contentFolder, const QString& pageFolder, const QString& fileName);
// The width and height of "ipw.txt" ("780|980"): each 1 to 4 digits, blanks around them
// allowed; nothing for any other text.
std::optional<std::pair<QString, QString>> ParseIPWSpecs(const QString& text);

}  // namespace authoring

class AutoIPW : public QDialog {
 public:
  explicit AutoIPW(Pages& pages, QWidget* parent = nullptr);

  platform::FolderItem PagePath;
  QString PageFileName;
  QString PageExtension;

  QLabel* stIPWInfo = nullptr;
  EditFieldTag* tfLeftMargin = nullptr;
  EditFieldTag* tfWidth = nullptr;
  EditFieldTag* tfTopMargin = nullptr;
  EditFieldTag* tfHeight = nullptr;
  EditFieldTag* tfFirstPage = nullptr;
  PushButton* pbSelectFirstPage = nullptr;
  PushButton* pbAutoAdd = nullptr;
  PushButton* pbCancel = nullptr;

  void Event_Open();
  void pbSelectFirstPage_Action();
  void ReadIPWSpecs();
  void pbAutoAdd_Action();
  void pbCancel_Action();

  // Rows added by the last run, for the author's closing message.
  int AddedRows = 0;

 private:
  Pages& pages_;
};
