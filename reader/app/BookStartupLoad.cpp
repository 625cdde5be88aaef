// The reader window's configuration reader and the page-store check.

#include <QString>

#include "app/App.h"
#include "app/BookConfiguration.h"
#include "app/BookStartup.h"
#include "app/BuiltInKeys.h"
#include "app/LaunchOptions.h"
#include "app/PageStoreCheck.h"
#include "menus/MyMenuBar.h"
#include "platform/DamagedFiles.h"
#include "platform/FolderItem.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"

void BookStartup::LoadDAT() {
  Settings& s = settings();
  Pages& p = pages_;
  MyMenuBar& menu = AppObject().MyMenu();

  s.LoadDATFlag = false;
  s.VLPStatus = 1;
  menu.mnuContentsMenu.SetVisible(false);

  // The first read, before any page count is known, starts from a bare Contents menu.
  if (p.LastPage == 0) {
    menu.mnuChapFM.SetVisible(false);
    for (int i = 0; i < MyMenuBar::kChapters; ++i) {
      menu.mnuChap[i].SetVisible(false);
      menu.mnuChap[i].SetEnabled(false);
    }
    menu.mnuWeb[1].SetVisible(false);
  }

  menu.mnuFile[6].SetText(QStringLiteral("Save Tracking Data as Text..."));
  for (int i = 1; i <= 6; ++i) {
    menu.mnuFile[i].SetVisible(false);
    menu.mnuWeb[i].SetVisible(false);
    menu.mnuHelp[i].SetVisible(false);
  }

  const int titles = p.lbTitles.ListCount();
  // Told once, by whichever of the splash and the start-up reads the list first.
  const QString countText = titles == 0   ? QStringLiteral("No titles found")
                            : titles > 1  ? QStringLiteral("Multiple titles found")
                                      : QString();
  if (!countText.isEmpty() && countText != s.TitleCountTold)
    platform::host().MsgBox(countText, platform::Icon::None, platform::Buttons::Ok, QStringLiteral("Title List"));
  s.TitleCountTold = countText;

  s.TitleInfo.clear();
  s.Copyrights.clear();
  s.Credits.clear();
  s.MinScreenWidth = 800;
  s.IPFlashEnabled = false;
  s.ShowTrackingDialog = true;

  // The title list names the book; a name that would lead outside the program folder
  // names no file, and the book counts as missing.
  const QString fileName = s.VLFBookFlag ? s.BookFileName : s.BookFileName + QStringLiteral(".inx");
  const std::optional<platform::FolderItem> book = platform::SafeChild(s.ProgramFolder, fileName);
  s.VLFBookFile = book ? *book : platform::FolderItem();
  s.VLFFileName = book ? book->Name() : fileName;
  const QByteArray password =
      s.VLFBookFlag ? keys::SingleFileBookPassword(s.VLFFileName) : keys::IndexBookPassword(s.BookFileName);
  QString text;
  bool whole = false;
  if (book && ReadEncipheredConfig(*book, password, &text, &whole)) s.LoadDATFlag = true;

  const QVector<ConfigRow> rows = ParseConfigText(text);
  p.lbDat.DeleteAllRows();
  for (const ConfigRow& row : rows) p.lbDat.AddRow(QStringList{row.key} + row.values);
  ConfigTarget target{s,
                      p.FMPages,
                      p.LastPage,
                      p.LastContentPage,
                      p.DeductCoverFromLastPage,
                      p.OrientationPageStart,
                      p.Chap1_Offset,
                      p.ShowTestButton,
                      p.conf_VLR_AutoLoadIPV,
                      p.conf_VLR_AutoLoadIPW,
                      p.AmbrelSubmitFolder,
                      p.AmbrelDataFolder,
                      &menu};
  const ConfigApplyResult result = ApplyConfigRows(rows, target);
  // A wrong password leaves text in which no key matches; a copy cut short is no book
  // either: read, it would run with tracking and most switches silently off.
  s.ConfigUsable = s.LoadDATFlag && result.knownRows > 0 && whole;
  // A NUL in the book's ID would put the student's files under a part of it: the file is
  // damaged, and saying so names it.
  if (s.ConfigUsable && s.TitleID.contains(QChar(0))) {
    platform::TellDamagedFile(*book);
    s.ConfigUsable = false;
  }
  ApplyAfterKeys(result, target);

  p.setWindowTitle(s.BookTitle.isEmpty() ? QStringLiteral("New Project") : s.BookTitle);
  p.display().SetButtonFontSize();

  if (s.PageLoc.isEmpty()) s.PageLoc = QStringLiteral("Local");

  // The options window writes the file under the book's name without extension.
  s.OptionalConfigName = StripBookExtension(s.BookFileName) + QStringLiteral(".conf");
  s.CloseModal = true;
  p.launch().ReadOptionalConfigFile();
  if (s.PageLoc.compare(QLatin1String("Local"), Qt::CaseInsensitive) != 0)
    // Named after the book as it is named now: at start-up the book file with its
    // extension, which is no folder, so nothing is cleaned before shutdown.
    p.launch().ReadOptionalLSTFile(s.BookFileName + QStringLiteral(".lst"));
  p.launch().Read_AltMenuFile();

  ApplyFinalConfigRules(result, s);
}

void BookStartup::CheckHashFileOnPages(const QString& packedFilePath) {
  const platform::FolderItem store(packedFilePath);
  const std::optional<platform::FolderItem> check =
      platform::SafeChild(store.Parent(), PageCheckFileName(settings().BookFileName));
  pages_.BadPageFileFlag = !check || !PageCheckFileMatches(store, *check);
}
