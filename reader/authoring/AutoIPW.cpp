/*
 * Adds in-place boxes for a numbered run of HTML files, such as page1.htm and page2.htm, each on
 * the book page that has the file's number. The dialog takes margins and a frame size, preset from
 * the cover size and, if present, from an ipw.txt beside the chosen file. Choosing a file records
 * its folder, name prefix and extension; pbAutoAdd_Action needs these, then walks the folder,
 * loads each matching page, adds a row and saves it before going on. The functions in the
 * authoring namespace hold the rules for names, links and sizes and touch no dialog state.
 */
#include "AutoIPW.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "app/App.h"
#include "authoring/AuthoringMode.h"
#include "authoring/HotList.h"
#include "display/PageDisplay.h"
#include "hotspots/HotSpotRecord.h"
#include "platform/Host.h"
#include "platform/FileCeilings.h"
#include "platform/PathGuard.h"
#include "platform/TextEncodings.h"
#include "window/Pages.h"

namespace authoring {

// The prefix ends at the first digit 0 to 9, and the extension keeps its dot: "page12.htm" gives
// "page" and ".htm". Without a digit the whole base name is the prefix, and without a suffix the
// extension is empty.
HtmlRunName SplitHtmlRunName(const QString& fileName) {
  const QFileInfo info(fileName);
  const QString base = info.suffix().isEmpty() ? fileName : fileName.left(fileName.size() - info.suffix().size() - 1);
  HtmlRunName run;
  qsizetype i = 0;
  while (i < base.size() && !(base[i] >= QLatin1Char('0') && base[i] <= QLatin1Char('9'))) ++i;
  run.prefix = base.left(i);
  run.extension = fileName.mid(base.size());
  return run;
}

// Cuts by length alone, so names that differ in letter case work too. "page012.htm" gives "012":
// the zeros stay, because the file name is put together again from this text.
QString PageNumberText(const QString& fileName, const HtmlRunName& run) {
  return fileName.mid(run.prefix.size(), fileName.size() - run.prefix.size() - run.extension.size());
}

std::optional<QString> RunLink(const QString& contentFolder, const QString& pageFolder, const QString& fileName) {
  // Both paths are made absolute and cleaned, so that ".." parts or a trailing slash cannot spoil
  // the comparison.
  const QString content = QDir::cleanPath(QFileInfo(contentFolder).absoluteFilePath());
  const QString folder = QDir::cleanPath(QFileInfo(pageFolder).absoluteFilePath());
  if (folder == content) return fileName;
  // The added slash keeps "/books/a2" from passing as a subfolder of "/books/a". A folder outside
  // the content folder has no link.
  if (!folder.startsWith(content + QLatin1Char('/'))) return std::nullopt;
  QString part = folder.mid(content.size() + 1);
  // Links use backslashes whatever the platform: a file in the subfolder "x/y" becomes
  // "x\y\page3.htm".
  part.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return part + QLatin1Char('\\') + fileName;
}

std::optional<std::pair<QString, QString>> ParseIPWSpecs(const QString& text) {
  const QStringList fields = text.split(QLatin1Char('|'));
  if (fields.size() < 2) return std::nullopt;
  // One to four digits with blanks around them; a line break may follow, as at the end of a file.
  // "800|1000" is taken, while "800px|1000" and "12345|1000" are refused whole, so one good number
  // is never used alone. Fields after the second are ignored.
  static const QRegularExpression number(QStringLiteral("^[ \\t]*([0-9]{1,4})[ \\t\\r\\n]*$"));
  const QRegularExpressionMatch w = number.match(fields[0]);
  const QRegularExpressionMatch h = number.match(fields[1]);
  if (!w.hasMatch() || !h.hasMatch()) return std::nullopt;
  return std::make_pair(w.captured(1), h.captured(1));
}

}  // namespace authoring

namespace {
// Reading stops after nine digits, so the value is at most 999999999 and fits an int. "007b" gives
// 7, and text without a leading digit gives 0, which is no page number.
int leadingNumber(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9') && i < 9) ++i;
  return i == 0 ? 0 : text.left(i).toInt();
}
}  // namespace

AutoIPW::AutoIPW(Pages& pages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      pages_(pages) {
  setObjectName(QStringLiteral("AutoIPW"));
  setWindowTitle(QStringLiteral("AutoIPW"));
  setFixedSize(800, 350);
  setModal(true);
  auto label = [this](const QString& text, int x, int y, int w, Qt::Alignment align) {
    auto* l = new QLabel(text, this);
    l->setGeometry(x, y, w, 20);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
  };
  auto number = [this](const QString& text, int x, int y) {
    auto* f = new EditFieldTag(this);
    f->setGeometry(x, y, 80, 22);
    f->setText(text);
    // Restricts typing only; text set by code is not checked, so ParseIPWSpecs has to test its
    // numbers itself. An emptied field is allowed and reads as 0 in leadingNumber.
    f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), f));
    return f;
  };
  auto button = [this](const QString& text, int x, int y) {
    auto* b = new PushButton(this);
    b->setText(text);
    b->setGeometry(x, y, 170, 20);
    // QDialog would otherwise make its buttons auto-default, and Enter in a number field would
    // press one of them.
    b->setAutoDefault(false);
    return b;
  };
  stIPWInfo = label(QStringLiteral("IPW Frame Size"), 0, 9, 430, Qt::AlignHCenter);
  label(QStringLiteral("Left margin (px)"), 34, 31, 100, Qt::AlignRight);
  tfLeftMargin = number(QStringLiteral("25"), 146, 30);
  label(QStringLiteral("Width (px)"), 238, 31, 100, Qt::AlignRight);
  tfWidth = number(QStringLiteral("800"), 350, 30);
  label(QStringLiteral("Top margin (px)"), 34, 65, 100, Qt::AlignRight);
  tfTopMargin = number(QStringLiteral("25"), 146, 64);
  label(QStringLiteral("Height (px)"), 238, 65, 100, Qt::AlignRight);
  tfHeight = number(QStringLiteral("1000"), 350, 64);
  label(QStringLiteral("Selected HTML Page (all pages based on same folder and file name)"), 20, 123, 760, Qt::AlignLeft);
  tfFirstPage = new EditFieldTag(this);
  tfFirstPage->setGeometry(20, 144, 760, 22);
  // Shows the path but takes no typing, so it cannot drift from PagePath and the name parts, which
  // are set together.
  tfFirstPage->setEnabled(false);
  tfFirstPage->setAlignment(Qt::AlignRight);
  label(QStringLiteral("Select source HTML file:"), 371, 169, 227, Qt::AlignRight);
  pbSelectFirstPage = button(QStringLiteral("Select HTML File"), 610, 169);
  pbAutoAdd = button(QStringLiteral("AutoAdd Pages"), 610, 201);
  pbCancel = button(QStringLiteral("Continue"), 610, 314);
  connect(pbSelectFirstPage, &QPushButton::clicked, this, [this] { pbSelectFirstPage_Action(); });
  connect(pbAutoAdd, &QPushButton::clicked, this, [this] { pbAutoAdd_Action(); });
  connect(pbCancel, &QPushButton::clicked, this, [this] { pbCancel_Action(); });
  setTabOrder(pbCancel, tfLeftMargin);
  setTabOrder(tfLeftMargin, tfWidth);
  setTabOrder(tfWidth, tfTopMargin);
  setTabOrder(tfTopMargin, tfHeight);
  setTabOrder(tfHeight, pbSelectFirstPage);
  setTabOrder(pbSelectFirstPage, pbAutoAdd);
  // Has to come last, as it writes into the fields made above.
  Event_Open();
}

void AutoIPW::Event_Open() {
  tfTopMargin->setText(QStringLiteral("25"));
  tfLeftMargin->setText(QStringLiteral("25"));
  // The 50 equals twice the default margin of 25: a cover 850 wide gives a frame of 800, with 25
  // left on either side.
  tfWidth->setText(QString::number(pages_.CoverWidth - 50));
  tfHeight->setText(QString::number(pages_.CoverHeight - 50));
}

void AutoIPW::pbSelectFirstPage_Action() {
  const Settings& s = settings();
  const QString content = s.ProgramFolder.Child(s.BookFileName).Path();
  const QString path =
      platform::host().OpenFileDialog(QStringLiteral("Select a MIF file"), content, QStringLiteral("HTML (*.htm *.html)"));
  // A cancelled dialog keeps the earlier choice with its folder, prefix and extension.
  if (path.isEmpty()) return;
  const QFileInfo info(path);
  tfFirstPage->setText(QDir::toNativeSeparators(info.absoluteFilePath()));
  PagePath = platform::FolderItem(info.absolutePath());
  const authoring::HtmlRunName run = authoring::SplitHtmlRunName(info.fileName());
  PageFileName = run.prefix;
  PageExtension = run.extension;
  // Needs PagePath, so it follows the assignments above.
  ReadIPWSpecs();
}

// A missing, unreadable or malformed file changes nothing, and the sizes already in the fields
// stand.
void AutoIPW::ReadIPWSpecs() {
  if (PagePath.IsNull()) return;
  const std::optional<platform::FolderItem> file = platform::SafeChild(PagePath, QStringLiteral("ipw.txt"));
  if (!file || !file->Exists() || file->IsFolder()) return;
  bool ok = false;
  const QByteArray bytes = file->ReadAll(platform::ceilings::Options, &ok);
  if (!ok) return;
  // Only plain numbers are taken: the sizes go into hotspot records as they stand.
  if (const auto specs = authoring::ParseIPWSpecs(platform::DecodeText(bytes, platform::Encoding::UTF8))) {
    tfWidth->setText(specs->first);
    tfHeight->setText(specs->second);
  }
}

void AutoIPW::pbAutoAdd_Action() {
  Settings& s = settings();
  Pages& p = pages_;
  AddedRows = 0;
  if (PagePath.IsNull()) {
    platform::host().MsgBox(QStringLiteral("Select an HTML file first."));
    return;
  }
  const platform::FolderItem content = s.ProgramFolder.Child(s.BookFileName);
  HotList& list = p.authoring().HotListWindow();
  // The page on show keeps the author's unsaved rows.
  bool saveFailed = !list.SaveHotListData();
  const authoring::HtmlRunName run{PageFileName, PageExtension};
  // The names are gathered first; loading and saving pages start only when the walk through the
  // folder is over.
  QList<platform::FolderItem> candidates;
  for (const platform::FolderItem& item : PagePath.Items()) {
    const QString name = item.Name();
    if (item.IsFolder()) continue;
    // Prefix and extension match in any letter case. A bare "page.htm" passes as well, but its
    // number text is empty and it is dropped below as page 0.
    if (!name.endsWith(PageExtension, Qt::CaseInsensitive) || !name.startsWith(PageFileName, Qt::CaseInsensitive))
      continue;
    candidates.append(item);
  }
  for (const platform::FolderItem& item : candidates) {
    const QString numberText = authoring::PageNumberText(item.Name(), run);
    const int page = leadingNumber(numberText);
    if (page >= 1) {
      // Held to the last page: in a 20 page book a file numbered 25 loads page 20, but the next
      // test skips it and no box is added there.
      p.CurPage = std::min(page, p.LastPage);
      p.display().LoadPage();
    }
    if (page < 1 || page > p.LastPage) continue;
    const std::optional<platform::FolderItem> file = platform::SafeChild(PagePath, PageFileName + numberText + PageExtension);
    if (!file || !file->Exists()) continue;
    // Files of a folder outside the book's content folder have no link and add nothing.
    const std::optional<QString> link = authoring::RunLink(content.Path(), PagePath.Path(), file->Name());
    if (!link) continue;
    HotListTable& rows = *list.lbHot;
    bool present = false;
    // Cell 6 is the link. Running the tool again therefore adds no second box for the same file.
    for (int r = 0; r < rows.ListCount(); ++r) present = present || rows.Cell(r, 6).compare(*link, Qt::CaseInsensitive) == 0;
    // A full page has no label left for another box.
    if (present || s.HotSpotCount >= s.MaxHotSpotIndex) continue;
    s.HotLinkType = 7;
    // Counted by hand because this row does not go through NewHotSpot; the limit test above
    // depends on it.
    ++s.HotSpotCount;
    // Same cell order as in the authoring code: number, type, left, top, width, height and link.
    // The last cell, where a drawn hotspot keeps its stamp file, holds the fixed text "AutoIPW".
    rows.AddRow({QString::number(rows.ListCount() + 1), QStringLiteral("IPVB"), tfLeftMargin->text(), tfTopMargin->text(),
                 tfWidth->text(), tfHeight->text(), *link, QStringLiteral("AutoIPW")});
    // The writer is given no link: the page loader opens these boxes from their rows, and
    // a link left from another hotspot must never reach it.
    const QString kept = s.HotLinkText;
    s.HotLinkText.clear();
    p.authoring().ProcessIPVBox(leadingNumber(tfLeftMargin->text()), leadingNumber(tfTopMargin->text()),
                                leadingNumber(tfWidth->text()), leadingNumber(tfHeight->text()));
    s.HotLinkText = kept;
    // Saved before the next round loads another page. A failure does not stop the run; it is
    // remembered for the closing message.
    if (!list.SaveHotListData()) saveFailed = true;
    ++AddedRows;
  }
  QString text = QStringLiteral("All HTML page files have been added to the matching pages of this project.\nExit HotLink mode to preview.");
  if (saveFailed) text += QStringLiteral("\nSome pages could not be saved.");
  platform::host().MsgBox(text);
  // The dialog ends as accepted even if no file matched; AddedRows holds the number of rows really
  // added.
  accept();
}

// Bound to the button labelled "Continue": it leaves the dialog without adding pages.
void AutoIPW::pbCancel_Action() { reject(); }
