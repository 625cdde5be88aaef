/*
 * Fills the window's title list from a tab-separated file and records the horizontal extent of the
 * usable screen in the settings. The remaining methods have empty bodies or return a fixed answer,
 * and those answers still steer the callers, which decide by them whether a press, a wheel turn or
 * a close request goes further.
 */
#include "PageDisplay.h"

#include "app/App.h"
#include "platform/Host.h"
#include "platform/TextEncodings.h"
#include "window/Pages.h"

// Reads "titles.dat" of the program folder into lbTitles: one row per line, the first
// tab-separated field in column 0.
void PageDisplay::LoadTitles() {
  // Cleared before the file check, so a reload replaces the old rows and a missing file leaves the
  // list empty.
  pages_.lbTitles.DeleteAllRows();
  const platform::FolderItem f = settings().ProgramFolder.Child(QStringLiteral("titles.dat"));
  if (!f.Exists()) return;
  const QStringList lines = platform::SplitLines(QString::fromUtf8(f.ReadAll()));
  // Empty fields are kept, so a line of "a", tab, tab, "b" gives three columns with column 1 empty
  // and "b" in column 2.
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

// Reaches Pages::closeEvent through PagesComponents::CancelClose; false lets the close go ahead.
bool PageDisplay::Event_CancelClose() { return false; }

// On false, PagePanel::wheelEvent ignores the event, which Qt then offers to the parent widget.
bool PageDisplay::ppMenu_MouseWheel(int, int, int, int) { return false; }
void PageDisplay::Page_Paint(QPainter&) {}
bool PageDisplay::Page_MouseWheel(int, int, int, int) { return false; }
void PageDisplay::Menu_Action() {}
void PageDisplay::OpenButton_Action() {}
bool PageDisplay::btnGoToPageText_MouseDown(int, int) { return true; }
void PageDisplay::btnGoToPageText_MouseUp(int, int) {}
bool PageDisplay::efPage_MouseDown(int, int) { return false; }
bool PageDisplay::efPage_KeyDown(const QString&) { return false; }
bool PageDisplay::efPage_MouseWheel(int, int, int, int) { return false; }
bool PageDisplay::btnGoToPage_MouseDown(int, int) { return false; }
bool PageDisplay::btnPrev_MouseDown(int, int) { return false; }
bool PageDisplay::btnNext_MouseDown(int, int) { return false; }
bool PageDisplay::btnGoBack_MouseDown(int, int) { return false; }
bool PageDisplay::btnZoom_MouseDown(int, int) { return true; }
void PageDisplay::btnZoom_MouseUp(int, int) {}
void PageDisplay::hScroll_ValueChanged() {}
void PageDisplay::vScroll_ValueChanged() {}
void PageDisplay::tmrAutoAdvance_Action() {}
void PageDisplay::tmrMacRefresh_Action() {}
void PageDisplay::tmrRefreshPages_Action() {}
