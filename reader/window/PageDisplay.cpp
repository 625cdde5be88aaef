#include "PageDisplay.h"

#include "app/App.h"
#include "platform/Host.h"
#include "platform/TextEncodings.h"
#include "window/Pages.h"

// Reads "titles.dat" of the program folder into lbTitles: one row per line, the first
// tab-separated field in column 0.
void PageDisplay::LoadTitles() {
  pages_.lbTitles.DeleteAllRows();
  const platform::FolderItem f = settings().ProgramFolder.Child(QStringLiteral("titles.dat"));
  if (!f.Exists()) return;
  const QStringList lines = platform::SplitLines(QString::fromUtf8(f.ReadAll()));
  for (const QString& line : lines) pages_.lbTitles.AddRow(line.split(QLatin1Char('\t')));
}

void PageDisplay::ResizeDisplayToFit() {
  const QRect avail = platform::host().AvailableGeometry();
  settings().ScreenAvailWidth = avail.width();
  settings().ScreenAvailLeft = avail.left();
}

void PageDisplay::LoadGraphics() {}
void PageDisplay::PositionNavToolBar() {}
void PageDisplay::ShowNav(bool) {}
void PageDisplay::SetButtonFontSize() {}
void PageDisplay::LoadPage() {}
void PageDisplay::GoOpenToPage() {}
bool PageDisplay::CheckScreenRes() { return true; }
