/*
 * Turns mouse gestures on the page into hotspot rows of the hot list, asks for each new spot's
 * link, and places the matching control or writes its link file. A press, its drags and the timer
 * keep a start point and size in settings(); on release tmrDrawHot_Action settles the rectangle
 * and passes it to NewHotSpot, or to RedrawHotSpot for a listed row. NewHotSpot adds the row
 * first, and PlaceNewHotSpot completes it or removes it. SwitchbtnProcess turns the mode on and
 * off, making, saving and closing the hot-list window around a page reload. The steps share
 * HotLinkText, HotLinkTypeTag and the Draw values, so each relies on what the one before left
 * there.
 */
#include "AuthoringMode.h"

#include "app/App.h"
#include "authoring/HotList.h"
#include "display/PageDisplay.h"
#include "hotspots/HotspotLoader.h"
#include "menus/MyMenuBar.h"
#include "platform/Host.h"
#include "window/Pages.h"
#include "window/Timer.h"

#include <QColor>
#include <QFile>

#include <algorithm>
#include <cstdlib>

#include "authoring/GetLink.h"
#include "authoring/GetLinkVLF.h"
#include "authoring/HotLinkComposer.h"
#include "authoring/InPlaceLinks.h"
#include "hotspots/HotSpotRecord.h"
#include "media/MediaWindows.h"
#include "platform/PathGuard.h"
#include "platform/Wait.h"
#include "window/Controls.h"

// hotList_ is a QPointer: if the window has already been destroyed elsewhere it reads null, and
// deleting null does nothing.
AuthoringMode::~AuthoringMode() { delete hotList_.data(); }

bool AuthoringMode::HotListExists() const { return !hotList_.isNull(); }

bool AuthoringMode::Page_MouseDown(int x, int y) {
  Settings& s = settings();
  Pages& p = pages_;
  s.DefinitionTerm.clear();
  if (!s.AuthoringMode) {
    p.media().StopSoundVideo();
    return false;
  }
  s.ExistingHotLink.clear();
  // Only the left button draws: a contextual (or middle) press starts nothing and leaves
  // the drawing state as it was. A drawing still under way keeps the press, so that its
  // release settles it.
  if (p.Page && p.Page->pressButton != Qt::LeftButton) {
    HotListWindow().ShowAnswersInTextBoxes();
    return buttonDown_;
  }
  s.DrawStartX = x;
  s.DrawStartY = y;
  s.DrawingHotSpot = true;
  buttonDown_ = true;
  pointerX_ = x;
  pointerY_ = y;
  // Goes back to 0 when tmrDrawHot_Action settles the release.
  if (p.tmrDrawHot) p.tmrDrawHot->SetMode(2);
  HotListWindow().ShowAnswersInTextBoxes();
  // Claimed: the drag and the release of this press are the drawing's.
  return true;
}

void AuthoringMode::Page_MouseDrag(int x, int y) {
  // Kept as it comes, before Page_MouseMove clamps its own copies: the timer measures from these,
  // so a drag up or to the left is not lost.
  pointerX_ = x;
  pointerY_ = y;
  Page_MouseMove(x, y);
}

void AuthoringMode::Page_MouseUp(int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
  // The release point is the last sample of the drawing; then the release is settled.
  if (buttonDown_) tmrDrawHot_Action();
  // Cleared between the two calls because the same method samples while this is true and settles
  // once it is false. Cleared any earlier, the rectangle would be settled with the size of the
  // previous sample.
  buttonDown_ = false;
  tmrDrawHot_Action();
}

void AuthoringMode::Page_MouseMove(int x, int y) {
  Settings& s = settings();
  if (!s.AuthoringMode) return;
  // Held at least 2 pixels right of and below the start, so the band drawn here has no negative
  // size: with the start at 100 and the pointer at 90, x becomes 102 and the width 2.
  x = std::max(x, s.DrawStartX + 2);
  y = std::max(y, s.DrawStartY + 2);
  // A start of 0 means that no drawing is under way, since settling resets it to 0. A press on the
  // very first column or row of pixels therefore draws nothing.
  if (!s.DrawingHotSpot || s.DrawStartX <= 0 || s.DrawStartY <= 0) return;
  HotspotLoader& h = pages_.hotspots();
  h.EraseRubberBand();
  s.DrawHeight = y - s.DrawStartY;
  s.DrawWidth = x - s.DrawStartX;
  s.SelectedHotSpot = -1;
  h.ARefreshAllRectangles();
  h.DrawRubberBand(s.DrawStartX, s.DrawStartY, s.DrawWidth, s.DrawHeight);
}

void AuthoringMode::Page_MouseEnter() {
  // The re-draw cursor holds no picture: the pointer stays the standard one.
  if (settings().RedrawHotSpotRow > 0) pages_.setCursor(Qt::ArrowCursor);
}

void AuthoringMode::tmrDrawHot_Action() {
  Settings& s = settings();
  Pages& p = pages_;
  HotspotLoader& h = p.hotspots();
  if (buttonDown_) {
    if (s.DrawStartX <= 0 || s.DrawStartY <= 0) return;
    h.EraseRubberBand();
    s.DrawHeight = pointerY_ - s.DrawStartY;
    s.DrawWidth = pointerX_ - s.DrawStartX;
    // Sizes may be negative here, after a drag up or to the left; they stay so until the release
    // turns them round. The band needs more than 10 pixels both ways, the same limit that decides
    // below whether a hotspot is made.
    if (std::abs(s.DrawWidth) > 1 && std::abs(s.DrawHeight) > 1) {
      s.SelectedHotSpot = -1;
      h.ARefreshAllRectangles();
      if (s.DrawHeight > 10 && s.DrawWidth > 10) h.DrawRubberBand(s.DrawStartX, s.DrawStartY, s.DrawWidth, s.DrawHeight);
    }
    return;
  }
  if (p.tmrDrawHot) p.tmrDrawHot->SetMode(0);
  s.DrawingHotSpot = false;
  if (s.DrawStartX > 0 && s.DrawStartY > 0) {
    // A drag to the left becomes the same rectangle measured from its left edge: start 200 and
    // width -50 turn into start 150 and width 50. The height is treated alike.
    if (s.DrawWidth < 0) {
      s.DrawStartX -= std::abs(s.DrawWidth);
      s.DrawWidth = std::abs(s.DrawWidth);
    }
    if (s.DrawHeight < 0) {
      s.DrawStartY -= std::abs(s.DrawHeight);
      s.DrawHeight = std::abs(s.DrawHeight);
    }
    bool repaint = false;
    // Both sides must exceed 10 pixels. A click, or a 10 by 40 sliver, adds no row and only
    // repaints the page.
    if (s.DrawWidth > 10 && s.DrawHeight > 10) {
      // A re-draw of a listed row needs the hot list's Redraw button, which is never shown.
      if (s.RedrawHotSpotRow < 0)
        NewHotSpot();
      else
        RedrawHotSpot();
    } else {
      repaint = true;
    }
    if (repaint) p.Page->update();
    s.SelectedHotSpot = -1;
    // Reset only after the hotspot has been handled, as NewHotSpot and RedrawHotSpot read these
    // values. The zero start keeps a later call from settling the same rectangle twice.
    s.DrawStartX = s.DrawStartY = s.DrawHeight = s.DrawWidth = 0;
    h.EraseRubberBand();
    h.ARefreshAllRectangles();
    HotListWindow().StopRedrawHotSpot();
  }
  // With the mode on, the first switch saves and closes the hot list and reloads the page, and the
  // second comes back to authoring with a new list. This has to follow NewHotSpot, which puts the
  // stamp file into the row being saved.
  if (!p.CurStampFile.isEmpty()) {
    SwitchbtnProcess();
    App::DoEvents();
    SwitchbtnProcess();
    // Consumed: the next release must not reload the page for it again.
    p.CurStampFile.clear();
  }
}

void AuthoringMode::ShowLinkDialog() {
  GetLink dialog(pages_, &pages_);
  // Run before either branch, so an installed answerer meets the dialog in the same state as a
  // user would. Both branches return only when the answer is in, and PlaceNewHotSpot then reads it
  // from settings().
  dialog.Event_Open();
  if (AnswerLinkDialog)
    AnswerLinkDialog(dialog);
  else
    dialog.exec();
}

void AuthoringMode::RedrawHotSpot() {
  Settings& s = settings();
  Pages& p = pages_;
  HotList& list = HotListWindow();
  HotListTable& rows = *list.lbHot;
  const int row = s.HotListSelectedRow;
  // RedrawHotSpotRow chose this route, but the row that changes is the selected one, which may be
  // absent or out of range.
  if (row < 0 || row >= rows.ListCount()) return;
  // Cells 2 to 5 of a row are left, top, width and height. Cell 1 holds the type, cell 6 the link
  // and cell 7 the stamp file.
  const auto setRect = [&](int left, int top, int width, int height) {
    rows.SetCell(row, 2, QString::number(left));
    rows.SetCell(row, 3, QString::number(top));
    rows.SetCell(row, 4, QString::number(width));
    rows.SetCell(row, 5, QString::number(height));
  };
  setRect(s.DrawStartX, s.DrawStartY, s.DrawWidth, s.DrawHeight);
  if (rows.Cell(row, 1).compare(QLatin1String("IPVB"), Qt::CaseInsensitive) != 0) return;
  // ProcessIPVBox takes its link from settings(), not from the row, so the row's link is put there
  // first. The flag is cleared because that method only ever sets it, when the author declines to
  // overwrite.
  s.HotLinkText = rows.Cell(row, 6);
  s.IPVBoxChanged = false;
  ProcessIPVBox(s.DrawStartX, s.DrawStartY, s.DrawWidth, s.DrawHeight);
  if (s.IPVBoxChanged) {
    // The file still describes the old rectangle: so does the row again.
    s.DrawStartY = s.RedrawHotTop;
    s.DrawStartX = s.RedrawHotLeft;
    s.DrawWidth = s.RedrawHotWidth;
    s.DrawHeight = s.RedrawHotHeight;
    setRect(s.DrawStartX, s.DrawStartY, s.DrawWidth, s.DrawHeight);
    p.setCursor(Qt::ArrowCursor);
    s.IPVBoxChanged = false;
  }
  const QColor colour = s.SelectedHotSpot == row ? QColor(53, 253, 79) : QColor(1, 118, 16);
  // Read back from the row instead of from the drawn values, because ProcessIPVBox may have stored
  // a resized rectangle for a video box.
  p.hotspots().ADrawPermRect(rows.Cell(row, 2).toInt(), rows.Cell(row, 3).toInt(), rows.Cell(row, 4).toInt(),
                             rows.Cell(row, 5).toInt(), colour);
  list.StopRedrawHotSpot();
}

void AuthoringMode::NewHotSpot() {
  Settings& s = settings();
  Pages& p = pages_;
  HotListTable& rows = *HotListWindow().lbHot;
  // The old count is also the index of the new row: with 4 rows listed, the new one has index 4
  // and shows number 5. Its height cell is filled further down, once the height is final.
  const int n = rows.ListCount();
  rows.AddRow({QString::number(n + 1), QString(), QString::number(s.DrawStartX), QString::number(s.DrawStartY),
               QString::number(s.DrawWidth)});
  // This is the type in settings() before the link dialog runs.
  const QString& tag = s.HotLinkTypeTag;
  if (tag == QLatin1String("TXT") || tag == QLatin1String("TXTB") || tag == QLatin1String("TXTC") ||
      tag == QLatin1String("QCM")) {
    // The first answer field sets the reference height and later ones within 5 pixels take it
    // over. After a 24 pixel field, one drawn 27 high becomes 24, while one drawn 30 high keeps
    // its 30 and the reference stays 24.
    if (p.LastQCHeight == 0)
      p.LastQCHeight = s.DrawHeight;
    else if (std::abs(s.DrawHeight - p.LastQCHeight) <= 5)
      s.DrawHeight = p.LastQCHeight;
  }
  rows.SetCell(n, 5, QString::number(s.DrawHeight));
  if (s.VLPLaunched && s.HotSpotCount >= s.MaxHotSpotIndex) {
    platform::host().Beep();
    HotListWindow().StopRedrawHotSpot();
    p.Page->update();
  } else {
    // A reader started by the authoring tool gets the full hot-link editor; any other
    // the link-kind picker.
    if (s.VLPLaunched) {
      // Emptied first, so that a stamp file left from an earlier hotspot is not attached to this
      // row.
      p.CurStampFile.clear();
      ShowHotLinkEditor(p);
    } else {
      ShowLinkDialog();
    }
  }
  p.hotspots().ARefreshAllRectangles();
  PlaceNewHotSpot();
}

void AuthoringMode::PlaceNewHotSpot() {
  Settings& s = settings();
  Pages& p = pages_;
  HotList& list = HotListWindow();
  HotListTable& rows = *list.lbHot;
  // Works on the last row, the one NewHotSpot has just added, so nothing may be added to the list
  // between the two.
  const int row = rows.ListCount() - 1;
  if (row < 0) return;
  // An empty link removes the row without a word. A link with "|" or a line break would upset the
  // fields of a saved record, so its row goes too, after a message.
  if (s.HotLinkText.isEmpty() || hotspots::BreaksRecord(s.HotLinkText)) {
    if (!s.HotLinkText.isEmpty())
      platform::host().MsgBox(QStringLiteral("A HotLink cannot hold \"|\" or a line break. The hotspot was not added."));
    rows.RemoveRow(row);
    return;
  }
  const QString tag = s.HotLinkTypeTag;
  const double Z = s.ZoomFactor;
  // How far the page canvas has moved from its origin. Added to the top, it keeps a control on its
  // spot when the page is scrolled.
  const int scroll = WindowTop(p.Page) - p.PageOriginTop;
  // Turns page coordinates into window ones: at zoom 1.5 with a left offset of 20, a start of 100
  // lands at 170, and a width of 40 with 1 extra becomes 61.
  auto place = [&](QWidget* w, int extraW, int extraH) {
    SetWindowBounds(w, hotspots::Trunc(s.DrawStartX * Z + p.LeftOffset),
                    hotspots::Trunc(s.DrawStartY * Z + p.TopOffset - 2 + scroll),
                    hotspots::Trunc(s.DrawWidth * Z + extraW), hotspots::Trunc(s.DrawHeight * Z + extraH));
  };
  // Hidden means free: the first hidden field of the set is placed and shown. When all are in use
  // the row still gets its type, but no control appears. isHidden() looks at the field's own
  // state, so a hidden parent does not make a used field look free.
  auto field = [&](std::array<EditFieldTag*, PageAreaControls::kFieldCount>& fields) {
    rows.SetCell(row, 1, tag);
    for (EditFieldTag* f : fields)
      if (f->isHidden()) {
        place(f, 1, 2);
        f->Tag = s.HotLinkText;
        f->setText(s.HotLinkText);
        f->setVisible(true);
        break;
      }
  };
  if (tag.isEmpty()) {
    platform::host().MsgBox(QStringLiteral("HotLink row ") + QString::number(row + 1) +
                            QStringLiteral(" has no type: it is listed, but it is not saved into the page's hotspot file."));
  } else if (tag == QLatin1String("QCM")) {
    field(p.txtQCM);
  } else if (tag == QLatin1String("TXT")) {
    field(p.txtAnswer);
  } else if (tag == QLatin1String("TXTB")) {
    field(p.txtAnswerB);
  } else if (tag == QLatin1String("TXTC")) {
    field(p.txtAnswerC);
  } else if (tag == QLatin1String("ISU")) {
    rows.SetCell(row, 1, tag);
    // Added before the row takes its link at the end of this method, so the row holds the suffix
    // as well.
    s.HotLinkText += QStringLiteral("NA");
    for (CanvasTag* c : p.Issues)
      if (c->isHidden()) {
        place(c, 6, 6);
        c->setVisible(true);
        break;
      }
  } else if (tag == QLatin1String("CHK") || tag == QLatin1String("CHKB") || tag == QLatin1String("CHKC") ||
             tag == QLatin1String("SAV") || tag == QLatin1String("KEY")) {
    rows.SetCell(row, 1, tag);
  } else if (tag == QLatin1String("IPVB") || tag == QLatin1String("IPW")) {
    // Both kinds are listed as "IPVB", the type RedrawHotSpot looks for. For a video box this call
    // may also change the rectangle in the row.
    ProcessIPVBox(s.DrawStartX, s.DrawStartY, s.DrawWidth, s.DrawHeight);
    rows.SetCell(row, 1, QStringLiteral("IPVB"));
  } else {
    // Any other tag is listed as plain "HOT", and FinalLinkText builds the stored link from the
    // text and the tag.
    rows.SetCell(row, 1, QStringLiteral("HOT"));
    s.HotLinkText = authoring::FinalLinkText(s.HotLinkText, tag);
  }
  rows.SetCell(row, 6, s.HotLinkText);
  if (!p.CurStampFile.isEmpty()) rows.SetCell(row, 7, p.CurStampFile);
}

// Writes one record to the file that InPlaceFileFor picks from the link and the current page.
// IPVBoxChanged is set only when the author cancels an overwrite; a refused name or a failed write
// is reported by message alone.
void AuthoringMode::ProcessIPVBox(int left, int top, int width, int height) {
  Settings& s = settings();
  Pages& p = pages_;
  p.update();
  const QString link = s.HotLinkText;
  const authoring::InPlaceLinkFile kind = authoring::InPlaceFileFor(link, p.CurPage);
  const platform::FolderItem folder = p.display().BookFolder();
  HotList& list = HotListWindow();
  if (kind.video) {
    authoring::ApplyIPSizing(s.IPSizingMode, width, height);
    // A new hotspot may have no selected row; the last row is then the one just added. Only the
    // row takes the sized width and height, while the Draw values in settings() keep what was
    // drawn.
    const int row = s.HotListSelectedRow >= 0 ? s.HotListSelectedRow : list.lbHot->ListCount() - 1;
    list.lbHot->SetCell(row, 2, QString::number(left));
    list.lbHot->SetCell(row, 3, QString::number(top));
    list.lbHot->SetCell(row, 4, QString::number(width));
    list.lbHot->SetCell(row, 5, QString::number(height));
  }
  const QString record = authoring::InPlaceRecord(kind.tag, left, top, width, height, link);
  auto title = [&] { list.setWindowTitle(s.HotLinksFileExists ? QStringLiteral("HotLinks") : p.curPagename); };
  // Without a link no file is written. AutoIPW relies on this: it empties HotLinkText before
  // calling.
  if (link.isEmpty()) return title();
  // The name comes from the link: it must name a file of the book folder itself.
  const std::optional<platform::FolderItem> file = platform::SafeChild(folder, kind.fileName);
  const QString shownPath = file ? file->Path() : folder.Path() + QLatin1Char('/') + kind.fileName;
  if (!file || hotspots::BreaksRecord(link)) {
    platform::host().MsgBox(QStringLiteral("Could not write file: ") + shownPath);
    return title();
  }
  if (file->Exists()) {
    const platform::Answer a = platform::host().MsgBox(
        QStringLiteral("File exists: ") + file->Path() +
            QStringLiteral("\nClick OK to overwrite the file or Cancel to abort."),
        platform::Icon::Stop, platform::Buttons::OkCancel, QStringLiteral("Overwrite file?"));
    if (a != platform::Answer::Ok) {
      s.IPVBoxChanged = true;
      return title();
    }
    // An existing file may be read-only; the owner's write permission is added to those it has.
    QFile f(file->Path());
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
  }
  // Replaced whole: a failed write leaves the old file as it was.
  if (!file->WriteAllAtomic(record.toUtf8()))
    platform::host().MsgBox(QStringLiteral("Could not write file: ") + file->Path());
  title();
}

bool AuthoringMode::btnProcess_MouseDown(int, int) { return true; }

void AuthoringMode::btnProcess_MouseUp(int, int) {
  // Only the button is held back here. SwitchbtnProcess has no such test, so other callers switch
  // regardless of the zoom setting.
  if (settings().ZoomSetting == 2) {
    platform::host().Beep();
    return;
  }
  SwitchbtnProcess();
}

HotList& AuthoringMode::HotListWindow() {
  if (!hotList_) {
    // Registered before its open event runs: the open event reloads the page, whose
    // hotspot loader reaches the window again.
    hotList_ = new HotList(pages_);
    hotList_->Event_Open();
  }
  return *hotList_;
}

void AuthoringMode::SwitchbtnProcess() {
  Settings& s = settings();
  Pages& p = pages_;
  if (!s.LoadDATFlag || p.BulkDAT) return;
  p.display().CheckScreenRes();
  // Flipped before the page is reloaded, so the loading below already sees the new mode.
  s.AuthoringMode = !s.AuthoringMode;
  p.display().LoadProcessButton();
  const int right = p.x() + p.width();
  const int extra = (s.WindowsVersion == QLatin1String("Win7") ? 10 : 0) + (s.WindowsVersion == QLatin1String("Win8") ? 10 : 0);
  if (s.AuthoringMode) {
    p.btnProcess->repaint();
    HotList& list = HotListWindow();
    // A remembered left edge moves the list sideways only. Without one it goes beside the reader
    // window, or against the right edge when space is short: with the reader ending at 1200, a 400
    // wide list and 1440 available, 1210 becomes 1040.
    if (s.HotListWindowLeft > 0) {
      list.move(s.HotListWindowLeft, list.y());
    } else {
      int left = right + 10 + extra;
      if (s.ScreenAvailWidth < left + list.width()) left = s.ScreenAvailWidth - list.width();
      list.move(left, s.HotListWindowTop > 0 ? s.HotListWindowTop : p.y());
      list.setVisible(true);
    }
    // A list that would overlap the reader window is moved clear of it when the screen has room
    // for both.
    if (list.x() < right && right + list.width() < s.ScreenAvailWidth) list.move(right + 10 + extra, list.y());
    p.display().LoadPage();
    list.show();
    // The gap beside the reader window (and the frame) may carry the window past the
    // screen's right edge: it stays inside.
    const QRect avail = platform::host().AvailableGeometry();
    const int past = list.frameGeometry().right() - avail.right();
    // The left limit wins when the list is wider than the screen, so its left side stays in reach.
    if (past > 0) list.move(std::max(avail.left(), list.x() - past), list.y());
    list.raise();
    for (int i = 0; i <= s.MaxHotSpotIndex && i < int(p.HotSpot.size()); ++i) SetWindowTop(p.HotSpot[i], p.HideMP);
    p.activateWindow();
    p.hotspots().ARefreshAllRectangles();
  } else {
    p.btnProcess->repaint();
    if (hotList_) {
      // Taken before CloseHotList destroys the window; the next entry into the mode reads both
      // values.
      s.HotListWindowTop = hotList_->y();
      s.HotListWindowLeft = hotList_->x();
      hotList_->SaveHotListData();
    }
    // PlaceNewHotSpot showed link texts in these fields; they must not stand there as answers once
    // the page is read again.
    for (int i = 0; i < PageAreaControls::kFieldCount; ++i)
      for (EditFieldTag* f : {p.txtQCM[i], p.txtAnswer[i], p.txtAnswerB[i], p.txtAnswerC[i]}) f->clear();
    CloseHotList();
    p.hotspots().ClearOutlines();
    p.display().LoadPage();
  }
  SetFileMenu();
  if (p.tmrMacRefresh) p.tmrMacRefresh->SetMode(s.AuthoringMode ? 2 : 0);
  s.KeyPollingOff = s.AuthoringMode;
}

void AuthoringMode::SetFileMenu() {
  const Settings& s = settings();
  MyMenuBar& menu = AppObject().MyMenu();
  const int n = s.FileMenuItemCount;
  const bool none = s.TrackingFilePath.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0;
  if (none && s.TrackingEnabled) {
    // Menu items count from 1 to n. With tracking on but no file, the items that have a text are
    // hidden and all are disabled.
    for (int i = n; i >= 1; --i)
      if (!menu.mnuFile[i].Text().isEmpty()) menu.mnuFile[i].SetVisible(false);
    for (int i = 1; i <= n; ++i) menu.mnuFile[i].SetEnabled(false);
    // Comes last, so this item shows again but stays disabled when it is among the n.
    menu.mnuFile[3].SetVisible(true);
  } else if (none) {
    for (int i = 1; i <= n; ++i) menu.mnuFile[i].SetVisible(false);
  } else {
    // Items without a text are left as they are, so an unused menu slot does not appear as a blank
    // line.
    for (int i = n; i >= 1; --i)
      if (!menu.mnuFile[i].Text().isEmpty()) {
        menu.mnuFile[i].SetVisible(true);
        menu.mnuFile[i].SetEnabled(true);
      }
  }
}

void AuthoringMode::CloseHotList() {
  if (!hotList_) return;
  HotList* list = hotList_;
  // Runs while hotList_ still points to the window, so code reached from the close event finds
  // this list through HotListWindow() and does not make a second one.
  list->Event_Close();
  hotList_ = nullptr;
  // The next entry makes a new window, whose open event reads the book settings again. A
  // list whose own wait (the tool it runs) is on the stack goes once that has returned.
  if (platform::IsWaiting(list))
    platform::DeleteAfterWaits(list);
  else
    delete list;
}
