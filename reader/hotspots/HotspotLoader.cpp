/*
 * Turns the records of the current page into controls laid over it and, in authoring mode, into
 * outlines painted on it. LoadPageHotSpots takes the records from one of three stores, copies them
 * to lbDat and hands each row to the method for its kind. Answer fields and issue canvases come
 * from fixed pools in which a hidden control counts as free, so they must be hidden before a page
 * is placed again. Parsed files are kept with the file's state and reused until it changes. The
 * outlines are a separate list, rebuilt from the hot list and drawn by PaintOutlines.
 */
#include "HotspotLoader.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

#include "app/App.h"
#include "authoring/AuthoringMode.h"
#include "authoring/HotList.h"
#include "platform/DamagedFiles.h"
#include "platform/FileCeilings.h"
#include "platform/TextEncodings.h"
#include "platform/Volume.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"
#include "display/PageDisplay.h"
#include "media/InPageMedia.h"
#include "study/StudyAids.h"
#include "window/Pages.h"

using hotspots::RecordKind;
using hotspots::Trunc;
using hotspots::Val;

namespace {

// Where each radio triple sits inside its issue canvas (Yes, No, Not sure; left, top).
struct TriplePlace {
  int yesLeft, yesTop, noLeft, noTop, notSureLeft, notSureTop;
};
// Indexed by the issue canvas's number, so kIssueCount must not grow past the ten rows here.
constexpr TriplePlace kTriplePlaces[10] = {
    {1, 2, 48, 2, 97, 2}, {1, 3, 48, 3, 97, 3}, {1, 3, 48, 3, 97, 3}, {1, 3, 48, 3, 97, 4}, {1, 3, 48, 3, 97, 3},
    {1, 3, 44, 3, 94, 3}, {1, 3, 44, 3, 94, 3}, {1, 3, 44, 3, 94, 3}, {1, 1, 44, 1, 94, 2}, {1, 3, 44, 3, 94, 3}};

// isHidden() looks at the control's own flag. isVisible() would also be false while a parent is
// not shown, and controls already in use would then look free.
bool hidden(const QWidget* w) { return w->isHidden(); }

// A radio button that is part of an exclusive group cannot be switched off on its own.
void uncheck(QRadioButton* rb) {
  const bool exclusive = rb->autoExclusive();
  rb->setAutoExclusive(false);
  rb->setChecked(false);
  rb->setAutoExclusive(exclusive);
}

void adopt(QWidget* parent, QRadioButton* rb, int left, int top) {
  if (rb->parentWidget() != parent) {
    rb->setParent(parent);
    // A new parent hides the control; the triple's buttons stay visible inside it.
    rb->setVisible(true);
  }
  rb->move(left, top);
}

// Any kind without a case of its own falls to txtAnswer, so callers make sure beforehand that the
// record is an answer field.
std::array<EditFieldTag*, PageAreaControls::kFieldCount>& fieldsOf(Pages& p, RecordKind kind) {
  switch (kind) {
    case RecordKind::QCM: return p.txtQCM;
    case RecordKind::TXTB: return p.txtAnswerB;
    case RecordKind::TXTC: return p.txtAnswerC;
    default: return p.txtAnswer;
  }
}

}  // namespace

// Takes the field's height after zooming. The steps are uneven: 10 gives 5 and 11 gives 4, and 18
// gives 7 while 19 gives 19 - 6 = 13. Above 18 the size is about two thirds of the height.
int CalcFieldTextSize(int height) {
  if (height < 10) return 3;
  if (height == 10) return 5;
  if (height == 11) return 4;
  if (height == 12) return 5;
  if (height <= 18) return 7;
  return height - height / 3;
}

// Moves the controls out of sight but leaves them marked as shown, so PlaceField and PlaceIssue
// still treat them as taken. ClearHotspots is what frees them.
void HotspotLoader::MoveHotSpots() {
  Pages& p = pages_;
  for (StaticTextTag* h : p.HotSpot) SetWindowTop(h, p.HideMP);
  for (ListBox* l : p.lstKeyTermsA) SetWindowTop(l, p.HideMP);
  for (int i = 0; i < PageAreaControls::kFieldCount; ++i)
    for (EditFieldTag* f : {p.txtQCM[i], p.txtAnswer[i], p.txtAnswerB[i], p.txtAnswerC[i]}) SetWindowTop(f, p.HideMP);
  for (CanvasTag* c : p.Issues) SetWindowTop(c, p.HideMP);
}

// Hiding frees the fields and canvases for the next placing. Texts, tags and radio choices are
// emptied as well, so that an answer given on one page does not turn up in the same control on
// another.
void HotspotLoader::ClearHotspots() {
  Pages& p = pages_;
  for (StaticTextTag* h : p.HotSpot) {
    h->setEnabled(false);
    h->setVisible(false);
    h->Tag.clear();
  }
  for (StaticTextTag* b : {p.cmdCheck, p.cmdCheckB, p.cmdCheckC, p.cmdSave}) {
    b->setEnabled(false);
    b->setVisible(false);
  }
  for (ListBox* l : p.lstKeyTermsA) l->setVisible(false);
  for (int i = 0; i < PageAreaControls::kFieldCount; ++i)
    for (EditFieldTag* f : {p.txtQCM[i], p.txtAnswer[i], p.txtAnswerB[i], p.txtAnswerC[i]}) {
      f->setVisible(false);
      f->clear();
      f->Tag.clear();
      // Only a field a check coloured needs its white back; most are white already.
      if (f->palette().color(QPalette::Base) != QColor(255, 255, 255)) design::SetBackColour(f, QColor(255, 255, 255));
    }
  for (int i = 0; i < PageAreaControls::kIssueCount; ++i) {
    p.Issues[i]->Tag.clear();
    p.Issues[i]->setVisible(false);
    uncheck(p.rbYes[i]);
    uncheck(p.rbNo[i]);
    uncheck(p.rbNotsure[i]);
  }
}

void HotspotLoader::CloseRunTimeMedia() {
  Pages& p = pages_;
  // Views first: a run-time view may lie inside the canvas of the same index.
  auto closeFrom1 = [](auto& views, auto& canvases) {
    // Index 0 is kept and everything above it goes. Working from the back leaves the remaining
    // indices unchanged, and each pointer leaves the list right after its object is deleted.
    while (views.size() > 1) {
      delete views.back();
      views.pop_back();
    }
    while (canvases.size() > 1) {
      delete canvases.back();
      canvases.pop_back();
    }
  };
  // A Qt widget deletes its children, so a canvas deleted first would take its view along and
  // leave a dangling pointer in the list of views.
  closeFrom1(p.IP_FlashM, p.cnFlashM);
  closeFrom1(p.IP_FlashWinM, p.cnFlashWinM);
}

void HotspotLoader::LoadPageHotSpots() {
  Pages& p = pages_;
  Settings& s = settings();
  // A pass over the page already shown (not part of a page load) starts from free fields
  // and buttons, so that nothing of a removed record stays on the page.
  if (!s.PageLoadingFlag) ClearHotspots();

  CloseRunTimeMedia();
  // This name, "page12.dat" for page 12, is the key in whichever store is used: the entry in the
  // volume, the section in the bulk file or the file in the book folder.
  const QString name = QStringLiteral("page") + QString::number(p.CurPage) + QStringLiteral(".dat");
  p.curPagename = name;
  s.HotSpotPageName = name;
  p.StampArray.clear();
  HotList* hotList = nullptr;
  // hotList stays null outside authoring mode, and the later steps use it as their test for that
  // mode.
  if (s.AuthoringMode) {
    hotList = &p.authoring().HotListWindow();
    hotList->lbHot->DeleteAllRows();
    hotList->setWindowTitle((s.VLFBookFlag && s.HotLinksFileExists) ? QStringLiteral("HotLinks") : name);
  }
  p.lbDat.DeleteAllRows();
  for (StaticTextTag* h : p.HotSpot) {
    h->setText(QString());
    h->setEnabled(true);
    h->SetTransparent(true);
  }
  for (int i = 0; i < PageAreaControls::kIssueCount; ++i) {
    const TriplePlace& t = kTriplePlaces[i];
    adopt(p.Issues[i], p.rbYes[i], t.yesLeft, t.yesTop);
    adopt(p.Issues[i], p.rbNo[i], t.noLeft, t.noTop);
    adopt(p.Issues[i], p.rbNotsure[i], t.notSureLeft, t.notSureTop);
    // Hiding the canvases here makes them free for PlaceIssue during a page load too, when
    // ClearHotspots was not called above.
    p.Issues[i]->setVisible(false);
    SetWindowTop(p.Issues[i], -800);
  }
  s.DefinitionTerm.clear();

  // The page's records: from the HotLinks volume, else the bulk file's section, else the
  // page's own file. A store without the page gives no records.
  QList<hotspots::HotSpotRecord> records;
  const platform::FolderItem folder = p.display().BookFolder();
  // The first store that applies is the only one asked. If the volume does not open or lacks the
  // page, the page has no records, even if the book folder holds a file of that name.
  if (s.HotLinksFileExists) {
    platform::Volume volume;
    if (volume.Open(s.HotLinksFile.Path()))
      if (const std::optional<QByteArray> bytes = volume.Read(name))
        records = hotspots::ParseRecords(hotspots::DecodeHotspotText(*bytes));
  } else if (p.BulkDAT) {
    records = BulkRecords(p.BulkDATFile, name);
  } else {
    const platform::FolderItem file = folder.Child(name);
    if (file.IsNull())
      platform::TellRefusedEntry(folder, name);
    else
      records = PageFileRecords(file);
  }
  for (const hotspots::HotSpotRecord& r : records) p.lbDat.AddRow(r.Cells());
  s.HotSpotCount = p.lbDat.ListCount();

  // The hot list keeps every record, however many there are; the authoring view shows
  // each answer field's expected text in it.
  if (hotList && p.lbDat.ListCount() > 0) {
    // One counter for each kind of answer field, starting at -1 so that the first record gets
    // index 0. Subtracting QCM gives an index from 0 to 3 only while the four field kinds stand
    // together in RecordKind with QCM first.
    int counters[4] = {-1, -1, -1, -1};
    for (int i = 0; i < p.lbDat.ListCount(); ++i) {
      QStringList row{QString::number(i + 1)};
      for (int c = 0; c < hotspots::HotSpotRecord::kFieldCount; ++c) row << p.lbDat.Cell(i, c);
      hotList->lbHot->AddRow(row);
      // The hot list's rows start with the running number, so every record cell sits one place
      // further on: row[1] is the type, and row[6] is cell 5, the text that PlaceField keeps in
      // the field's Tag.
      const RecordKind kind = hotspots::KindOf(row[1]);
      if (!hotspots::IsAnswerField(kind)) continue;
      const int k = ++counters[int(kind) - int(RecordKind::QCM)];
      if (k < PageAreaControls::kFieldCount) fieldsOf(p, kind)[k]->setText(row[6]);
    }
    s.SelectedHotSpot = -1;
  }

  for (int i = 0; i < p.lbDat.ListCount(); ++i) {
    const RecordKind kind = hotspots::KindOf(p.lbDat.Cell(i, 0));
    switch (kind) {
      case RecordKind::ISU: PlaceIssue(i); break;
      case RecordKind::SAV: PlaceButton(i, p.cmdSave, false); break;
      case RecordKind::QCM:
      case RecordKind::TXT:
      case RecordKind::TXTB:
      case RecordKind::TXTC: PlaceField(i, kind); break;
      case RecordKind::CHK: PlaceButton(i, p.cmdCheck, true); break;
      case RecordKind::CHKB: PlaceButton(i, p.cmdCheckB, true); break;
      case RecordKind::CHKC: PlaceButton(i, p.cmdCheckC, true); break;
      case RecordKind::HOT: PlaceHotSpot(i); break;
      case RecordKind::KEY: PlaceKeyTerms(i); break;
      case RecordKind::IPVB: StartInPageMedia(i); break;
      case RecordKind::None: break;
    }
    // Only records with something in cell 6 are kept as stamps. The bar is put before each cell,
    // so an entry begins with a bar and has none at its end.
    if (!p.lbDat.Cell(i, 6).isEmpty()) {
      QString entry;
      for (int c = 0; c < hotspots::HotSpotRecord::kFieldCount; ++c) entry += QLatin1Char('|') + p.lbDat.Cell(i, c);
      p.StampArray.append(entry);
    }
  }

  if (hotList) {
    // In authoring mode the labels just placed are moved away again, since the records are shown
    // there as outlines.
    for (StaticTextTag* h : p.HotSpot) SetWindowTop(h, p.HideMP);
    hotList->lbHot->scrollToTop();
  }
}

QList<hotspots::HotSpotRecord> HotspotLoader::BulkRecords(const platform::FolderItem& file, const QString& name) {
  // The state is taken before the read and compared again after it. Taken afterwards only, it
  // could pair old contents with the state of a newer file, and the old sections would go on being
  // served.
  const display::FileState state = display::FileState::Of(file.Path());
  if (!bulk_ || bulk_->path != file.Path() || !(bulk_->state == state)) {
    // The old sections are dropped before the new read, so a file that has vanished or become
    // unreadable does not leave the former pages in use. A failed read is not remembered, and the
    // next page tries again.
    bulk_.reset();
    if (!file.Exists()) return {};
    bool ok = false;
    const QByteArray bytes = file.ReadAll(platform::ceilings::BulkHotspotFile, &ok);
    // One that is there but does not read (too large, no regular file, no text) is told;
    // the pages go on without hotspots.
    if (!ok || !platform::LooksLikeText(bytes)) {
      platform::TellDamagedFile(file);
      return {};
    }
    // A file that changed while it was read is used once, not kept.
    if (!(display::FileState::Of(file.Path()) == state))
      return hotspots::ParseBulkSection(hotspots::DecodeHotspotText(bytes), name);
    bulk_ = ParsedBulk{file.Path(), state, hotspots::BulkSections(hotspots::DecodeHotspotText(bytes))};
  }
  return bulk_->sections.Section(name);
}

QList<hotspots::HotSpotRecord> HotspotLoader::PageFileRecords(const platform::FolderItem& file) {
  const display::FileState state = display::FileState::Of(file.Path());
  // A page without a file is usual and is not told; it just has no hotspots.
  if (!state.exists) return {};
  const auto found = parsedPages_.constFind(file.Path());
  if (found != parsedPages_.cend() && found->state == state) return found->records;
  bool ok = false;
  const QByteArray bytes = file.ReadAll(platform::ceilings::HotspotFile, &ok);
  // A file that is there but cannot be read (too large, no regular file) is told; the page
  // goes on without hotspots, as without the file. A line that is no text (a NUL in it) is
  // left out, told once, and the other lines are the page's records.
  if (!ok) {
    platform::TellDamagedFile(file);
    return {};
  }
  bool dropped = false;
  const QByteArray lines = platform::WithoutDamagedLines(bytes, &dropped);
  if (dropped) platform::TellDamagedFile(file);
  QList<hotspots::HotSpotRecord> records = hotspots::ParseRecords(hotspots::DecodeHotspotText(lines));
  // A few hundred pages' records are small; a book beyond that starts the list again.
  if (parsedPages_.size() >= 512) parsedPages_.clear();
  // Records are kept only if the file is still in the state seen before the read. One that changed
  // meanwhile is used this time and parsed again at the next visit.
  if (display::FileState::Of(file.Path()) == state) parsedPages_.insert(file.Path(), ParsedPage{state, records});
  return records;
}

void HotspotLoader::PlaceIssue(int row) {
  Pages& p = pages_;
  const Settings& s = settings();
  CanvasTag* canvas = nullptr;
  // The first hidden canvas is taken, and showing it at the end is what claims it. Once all of
  // them are in use, further issue records place nothing.
  for (CanvasTag* c : p.Issues)
    if (hidden(c)) {
      canvas = c;
      break;
    }
  if (!canvas) return;
  const int Z = s.ZoomFactor;
  // Issues and answer fields are shifted down by this amount, while buttons and hotspot labels are
  // not. With PageTopAdjust 10 and Z 2 it is 10, so a record top of 50 with no offset lands at 100
  // + 10 - 2 = 108.
  const int A = s.PageTopAdjust * Z / 2;
  SetWindowBounds(canvas, Trunc(Val(p.lbDat.Cell(row, 1)) * Z + p.LeftOffset),
                  Trunc(Val(p.lbDat.Cell(row, 2)) * Z + p.TopOffset + A - 2), Trunc(Val(p.lbDat.Cell(row, 3)) * Z + 6),
                  Trunc(Val(p.lbDat.Cell(row, 4)) * Z + 6));
  canvas->setVisible(true);
}

// There is one control for each kind of button, so a second record of that kind moves the same
// button to the new place. check is false for the save button, which then gets neither a tag nor
// the hand cursor.
void HotspotLoader::PlaceButton(int row, StaticTextTag* button, bool check) {
  Pages& p = pages_;
  const int Z = settings().ZoomFactor;
  SetWindowBounds(button, Trunc(Val(p.lbDat.Cell(row, 1)) * Z + p.LeftOffset),
                  Trunc(Val(p.lbDat.Cell(row, 2)) * Z + p.TopOffset - 1), Trunc(Val(p.lbDat.Cell(row, 3)) * Z + 1),
                  Trunc(Val(p.lbDat.Cell(row, 4)) * Z + 2));
  if (check) button->Tag = p.lbDat.Cell(row, 5);
  button->setText(QString());
  button->setEnabled(true);
  button->setVisible(true);
  if (check) button->setCursor(Qt::PointingHandCursor);
}

void HotspotLoader::PlaceField(int row, RecordKind kind) {
  Pages& p = pages_;
  const Settings& s = settings();
  EditFieldTag* field = nullptr;
  for (EditFieldTag* f : fieldsOf(p, kind))
    if (hidden(f)) {
      field = f;
      break;
    }
  // Records beyond the pool of their kind stay in lbDat but get no field.
  if (!field) return;
  const int Z = s.ZoomFactor;
  const int A = s.PageTopAdjust * Z / 2;
  const int height = Trunc(Val(p.lbDat.Cell(row, 4)) * Z + 2);
  SetWindowBounds(field, Trunc(Val(p.lbDat.Cell(row, 1)) * Z + p.LeftOffset),
                  Trunc(Val(p.lbDat.Cell(row, 2)) * Z + p.TopOffset + A - 2), Trunc(Val(p.lbDat.Cell(row, 3)) * Z + 1),
                  height);
  if (s.VLFBookFlag) {
    QFont font = QApplication::font();
    // The text size follows the zoomed height: a record height of 8 at Z 2 makes a field 18 high
    // and a text size of 7.
    design::SetDesignFontSize(font, CalcFieldTextSize(height));
    field->setFont(font);
  }
  // The expected text is stored in the Tag and not in the visible text, so the field does not show
  // the answer.
  field->Tag = p.lbDat.Cell(row, 5);
  field->setVisible(true);
}

void HotspotLoader::PlaceHotSpot(int row) {
  Pages& p = pages_;
  const Settings& s = settings();
  // The label array ends at MaxHotSpotIndex; later records are kept but get no label.
  if (row > s.MaxHotSpotIndex || row >= int(p.HotSpot.size())) return;
  // The label is chosen by the record's row and not by counting hotspots: a hotspot in row 4 uses
  // HotSpot[4] even if the rows before it are fields or buttons. Label and row in lbDat therefore
  // share one index.
  StaticTextTag* label = p.HotSpot[row];
  label->setEnabled(true);
  label->setVisible(true);
  label->Tag = p.lbDat.Cell(row, 5);
  const int Z = s.ZoomFactor;
  SetWindowBounds(label, Trunc(Val(p.lbDat.Cell(row, 1)) * Z + p.LeftOffset),
                  Trunc(Val(p.lbDat.Cell(row, 2)) * Z + p.TopOffset), Trunc(Val(p.lbDat.Cell(row, 3)) * Z),
                  Trunc(Val(p.lbDat.Cell(row, 4)) * Z));
  // Returning here keeps a timed link from turning the page while it is being edited.
  if (s.AuthoringMode) return;
  if (const std::optional<hotspots::TimedAdvance> t = hotspots::ParseTimedLink(label->Tag)) {
    p.AutoPage = t->page;
    // A timed link whose page is 0 or less does not start the timer.
    if (p.AutoPage > 0) {
      p.tmrAutoAdvance->SetPeriod(t->delayMs);
      p.tmrAutoAdvance->SetMode(1);
    }
  }
}

void HotspotLoader::PlaceKeyTerms(int row) {
  Pages& p = pages_;
  Settings& s = settings();
  const double Z = s.ZoomFactor;
  s.KeyTermsLeft = Trunc(Val(p.lbDat.Cell(row, 1)) * Z + p.LeftOffset);
  s.KeyTermsTop = Trunc(Val(p.lbDat.Cell(row, 2)) * Z + p.TopOffset - 1);
  s.KeyTermsWidth = Trunc(Val(p.lbDat.Cell(row, 3)) * Z + 1);
  s.KeyTermsHeight = Trunc(Val(p.lbDat.Cell(row, 4)) * Z + 2);
  // The area is divided into thirds less 10 pixels: 330 gives lists 100 wide. Each list starts
  // where the one before it ends, so the space saved is left at the right.
  const int width = s.KeyTermsWidth / 3 - 10;
  int left = s.KeyTermsLeft;
  for (ListBox* list : p.lstKeyTermsA) {
    SetWindowBounds(list, left, s.KeyTermsTop, width, s.KeyTermsHeight);
    left += width;
  }
  p.study().DisplayKeyTerms();
}

void HotspotLoader::StartInPageMedia(int row) {
  Pages& p = pages_;
  const QString link = p.lbDat.Cell(row, 5);
  QString box;
  // The box is cells 1 to 5, each followed by a bar, as in "10|20|300|200|clip.mp4|".
  for (int c = 1; c <= 5; ++c) box += p.lbDat.Cell(row, c) + QLatin1Char('|');
  // Four characters are compared, so ".htm" includes its dot, while a link ending in ".html" is
  // recognised by "html". Each kind of media also needs its own setting to start by itself.
  const QString end = link.right(4).toLower();
  if (p.conf_VLR_AutoLoadIPV && end == QLatin1String(".mp4")) p.inPageMedia().AutoPlayIPV(box);
  if (p.conf_VLR_AutoLoadIPW && (end == QLatin1String(".htm") || end == QLatin1String("html")))
    p.inPageMedia().AutoPlayIPW(box);
}

// ---- Outlines ----

void HotspotLoader::ClearOutlines() {
  outlines_.clear();
  band_.reset();
}

QList<HotspotLoader::Outline> HotspotLoader::Outlines() const {
  QList<Outline> all = outlines_;
  // The rubber band goes last, so it is painted over the fixed outlines.
  if (band_) all.append(*band_);
  return all;
}

void HotspotLoader::DrawRubberBand(int left, int top, int width, int height) {
  // Outlines are kept by their centre, and the halves are whole numbers: left 10 and width 5 give
  // centre 12, which PaintOutlines turns back into a left edge of 9.5. Odd sizes are thus drawn
  // half a pixel off, and even ones exactly.
  band_ = Outline{left + width / 2, top + height / 2, width, height, QColor(255, 0, 0), settings().PermRectMode};
  pages_.Page->update();
}

void HotspotLoader::EraseRubberBand() {
  if (!band_) return;
  band_.reset();
  pages_.Page->update();
}

void HotspotLoader::ADrawPermRect(int left, int top, int width, int height, const QColor& borderColor) {
  outlines_.append(Outline{left + width / 2, top + height / 2, width, height, borderColor, settings().PermRectMode});
  pages_.Page->update();
}

void HotspotLoader::ARefreshAllRectangles() {
  Pages& p = pages_;
  const Settings& s = settings();
  if (!s.AuthoringMode) return;
  // Only the fixed outlines are rebuilt; a rubber band being drawn stays.
  outlines_.clear();
  const HotListTable& rows = *p.authoring().HotListWindow().lbHot;
  int counters[4] = {-1, -1, -1, -1};
  for (int r = 0; r <= rows.ListCount() - 1; ++r) {
    const RecordKind kind = hotspots::KindOf(rows.Cell(r, 1));
    const bool selected = r == s.SelectedHotSpot;
    if (hotspots::IsAnswerField(kind)) {
      // The counting is the same as in LoadPageHotSpots, so a row colours the very field that
      // received its text. The counter also advances for fields beyond the pool, which are left
      // uncoloured.
      const int k = ++counters[int(kind) - int(RecordKind::QCM)];
      if (k < PageAreaControls::kFieldCount)
        design::SetTextColour(fieldsOf(p, kind)[k], selected ? QColor(255, 0, 0) : QColor(0, 0, 0));
      continue;
    }
    // In-page media are outlined in green and other records in yellow; the selected row stands out
    // in a brighter green or in red.
    const QColor colour = kind == RecordKind::IPVB ? (selected ? QColor(53, 253, 79) : QColor(1, 118, 16))
                                                   : (selected ? QColor(255, 0, 0) : QColor(255, 255, 0));
    // The record's numbers are used as they stand, without the zoom and offsets that the Place
    // methods add. Columns 2 to 5 are the left, top, width and height, one further on than in
    // lbDat.
    ADrawPermRect(Trunc(Val(rows.Cell(r, 2))), Trunc(Val(rows.Cell(r, 3))), Trunc(Val(rows.Cell(r, 4))),
                  Trunc(Val(rows.Cell(r, 5))), colour);
  }
  p.Page->update();
}

void HotspotLoader::PaintOutlines(QPainter& g) const {
  if (!settings().AuthoringMode) return;
  // Without a brush the rectangles are not filled, and the page shows through them.
  g.setBrush(Qt::NoBrush);
  for (const Outline& o : Outlines()) {
    QPen pen(o.color);
    pen.setWidth(o.borderWidth);
    g.setPen(pen);
    g.drawRect(QRectF(o.centreX - o.width / 2.0, o.centreY - o.height / 2.0, o.width, o.height));
  }
}
