/*
 * Runs the HotLinks window, a table of the page's hotspots above a box of book settings. Table
 * edits stay in lbHot until SaveHotListData merges them into the hotspot file; settings edits stay
 * in the fields until UpdateVLFFile rewrites the book and loads it again. Event_Open has to fill
 * the fields before it takes SettingsAsLoaded and sets HotListLoadedFlag, because the focus
 * handling and the book writer depend on both. The selected row, sizing mode and redraw state are
 * kept in settings(), outside this window.
 */
#include "HotList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QStyle>
#include <QStringDecoder>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

#include "app/App.h"
#include "app/AuthorSettings.h"
#include "app/BookConfiguration.h"
#include "app/BookStartup.h"
#include "app/BuiltInKeys.h"
#include "authoring/AutoIPW.h"
#include "authoring/BookSettings.h"
#include "authoring/InPlaceLinks.h"
#include "display/PageDisplay.h"
#include "hotspots/HotSpotRecord.h"
#include "hotspots/HotspotLoader.h"
#include "menus/MyMenuBar.h"
#include "platform/FileCeilings.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/PngImporter.h"
#include "platform/TextEncodings.h"
#include "platform/Volume.h"
#include "platform/Wait.h"
#include "window/ControlDesign.h"
#include "window/Pages.h"

using hotspots::RecordKind;
using hotspots::Trunc;
using hotspots::Val;

namespace {

// The window size the layout's coordinates were drawn for. PlaceChildren stretches or shifts the
// parts by the difference between the real size and this one.
constexpr int kDesignWidth = 365;
constexpr int kDesignHeight = 706;
constexpr int kMinWidth = 365;

const QString kCouldNotWrite = QStringLiteral("Could not write file: ");

// The system font at 11, as the layout's control sizes were drawn for it (11 pixels).
QFont listFont() {
  QFont f = QApplication::font();
  design::SetDesignFontSize(f, 11);
  return f;
}

// Places a control given in window coordinates inside a container whose own window
// coordinates are (ox, oy).
void place(QWidget* w, int ox, int oy, int x, int y, int width, int height) {
  // With a container at (-3, 418), a control given as (5, 436) lands at (8, 18) inside it.
  w->setGeometry(x - ox, y - oy, width, height);
}

// An empty key matches no code, so callers need not test for it first.
bool isKey(const QString& key, int code) { return !key.isEmpty() && key.at(0).unicode() == code; }

// A kind that is no answer kind also ends up at txtAnswer, so the caller has to rule such kinds
// out first, as ShowAnswersInTextBoxes does with IsAnswerField.
std::array<EditFieldTag*, PageAreaControls::kFieldCount>& fieldsOf(Pages& p, RecordKind kind) {
  switch (kind) {
    case RecordKind::QCM: return p.txtQCM;
    case RecordKind::TXTB: return p.txtAnswerB;
    case RecordKind::TXTC: return p.txtAnswerC;
    default: return p.txtAnswer;
  }
}

// Whether w is the widget or lies inside it.
bool within(const QWidget* w, const QWidget* container) {
  // A null w lies in nothing. The focus handler relies on this, since the widget that lost the
  // focus can be null.
  for (; w; w = w->parentWidget())
    if (w == container) return true;
  return false;
}

// The chapter table's cell editor hands its keys to the window's filter.
class ChapterDelegate : public QStyledItemDelegate {
 public:
  ChapterDelegate(HotList* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The filter is handed only the editor object, so the cell's position travels with it as
    // properties.
    editor->setProperty("row", index.row());
    editor->setProperty("column", index.column());
    // createEditor is const, while installEventFilter takes a non-const object, hence the cast.
    editor->installEventFilter(const_cast<ChapterDelegate*>(this));
    return editor;
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const QString key = KeyText(static_cast<QKeyEvent*>(event));
      // The handler reads the first character of the key without a test, so an empty key must not
      // reach it. When it answers true the key is swallowed and the editor does not see it.
      if (!key.isEmpty() &&
          list_->lbChapters_CellKeyDown(object->property("row").toInt(), object->property("column").toInt(), key))
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  HotList* list_;
};

}  // namespace

HotList::HotList(Pages& pages) : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
                                 pages_(pages) {
  setObjectName(QStringLiteral("HotList"));
  setWindowTitle(QStringLiteral("HotLinks"));
  // Narrower than its buttons it never gets: the width springs back to 365 at once.
  setMinimumSize(kMinWidth, 64);
  setMaximumSize(32000, 32000);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  // Has to come before any resize event is handled, because PlaceChildren uses the controls made
  // here without checking them.
  Layout();
  resize(kDesignWidth, kDesignHeight);
  // Leaving a settings field or the chapter table is what saves it. Going from one chapter cell to
  // another, or into a cell's editor, does not count as leaving, because both widgets lie within
  // the table.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // The new widget is null when the focus leaves the application; nothing is saved then, nor
    // while Event_Open is still filling the fields.
    if (!now || !HotListLoadedFlag) return;
    if (old == efFMPages && now != efFMPages) efFMPages_LostFocus();
    if (old == efDefaultPage && now != efDefaultPage) efDefaultPage_LostFocus();
    if (within(old, lbChapters) && !within(now, lbChapters)) lbChapters_LostFocus();
  });
}

HotList::~HotList() = default;

void HotList::Layout() {
  const QFont font = listFont();
  Canvas1 = new QWidget(this);
  place(Canvas1, 0, 0, 0, 0, 364, 72);
  auto button = [&](QWidget* parent, const QString& text, int ox, int oy, int x, int y, int w, int h) {
    auto* b = new PushButton(parent);
    b->setText(text);
    b->setFont(font);
    place(b, ox, oy, x, y, w, h);
    return b;
  };
  pbAutoIPW = button(Canvas1, QStringLiteral("AutoAdd IPW Pages"), 0, 0, 8, 6, 163, 20);
  pbMoveUp = button(Canvas1, QStringLiteral("Move Row &Up"), 0, 0, 209, 6, 108, 20);
  pbDeleteRow = button(Canvas1, QStringLiteral("&Delete Selected HotLink"), 0, 0, 8, 40, 163, 20);
  pbMoveDown = button(Canvas1, QStringLiteral("Move Row Do&wn"), 0, 0, 209, 40, 108, 20);
  // No row is chosen yet; lbHot_CellClick enables the buttons.
  for (PushButton* b : {pbMoveUp, pbDeleteRow, pbMoveDown}) b->setEnabled(false);
  bbRedraw = new QPushButton(QStringLiteral("&Redraw"), this);
  bbRedraw->setCheckable(true);
  place(bbRedraw, 0, 0, 329, 6, 37, 20);
  bbRedraw->setVisible(false);
  bbRedraw->setEnabled(false);

  connect(pbAutoIPW, &QPushButton::clicked, this, [this] { pbAutoIPW_Action(); });
  connect(pbMoveUp, &QPushButton::clicked, this, [this] { pbMoveUp_Action(); });
  connect(pbDeleteRow, &QPushButton::clicked, this, [this] { pbDeleteRow_Action(); });
  connect(pbMoveDown, &QPushButton::clicked, this, [this] { pbMoveDown_Action(); });

  lbHot = new HotListTable(this);
  lbHot->setObjectName(QStringLiteral("lbHot"));
  lbHot->setFont(font);
  place(lbHot, 0, 0, 0, 72, 364, 334);
  lbHot->verticalHeader()->setDefaultSectionSize(18);
  lbHot->setWordWrap(false);
  lbHot->CellClick = [this](int r, int c) { lbHot_CellClick(r, c); };
  lbHot->CellKeyDown = [this](int r, int c, const QString& k) { return lbHot_CellKeyDown(r, c, k); };
  lbHot->CellAction = [this](int r, int c) { lbHot_CellAction(r, c); };
  lbHot->CellLostFocus = [this](int r, int c) { lbHot_CellLostFocus(r, c); };
  // "|" separates the fields of a stored record and a line break ends it, so either would change
  // how the line is read back. SaveHotListData checks the cells again before it writes.
  lbHot->model().AcceptEdit = [](int, int, const QString& text) {
    if (!hotspots::BreaksRecord(text)) return true;
    platform::host().MsgBox(QStringLiteral("A HotLink cell cannot hold \"|\" or a line break. The cell keeps its text."));
    return false;
  };

  GroupBox2 = new QGroupBox(QStringLiteral("Project Options"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  GroupBox2->setFont(font);
  // The box stands 3 pixels left of the window's edge: its title starts inside the window.
  GroupBox2->setStyleSheet(QStringLiteral("QGroupBox::title { subcontrol-origin: margin; left: 6px; }"));
  const int gx = -3, gy = 418;
  place(GroupBox2, 0, 0, gx, gy, 364, 285);

  cnVideoSizing = new QWidget(GroupBox2);
  place(cnVideoSizing, gx, gy, 5, 436, 349, 30);
  stVSizing = new QLabel(QStringLiteral("InPlace Sizing:"), cnVideoSizing);
  place(stVSizing, 5, 436, 9, 440, 75, 17);
  const char* sizing[4] = {"&Free", "&Snap", "&320x240", "&640x480"};
  const int sizingX[4] = {88, 141, 198, 277};
  const int sizingW[4] = {54, 54, 77, 77};
  for (int i = 0; i < 4; ++i) {
    auto* rb = new RadioButton(QString::fromLatin1(sizing[i]), cnVideoSizing);
    rb->Index = i;
    place(rb, 5, 436, sizingX[i], 441, sizingW[i], 15);
    // The mode follows the chosen option however it was chosen, by mouse or keyboard.
    connect(rb, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) rbIPSizing_MouseDown(i);
    });
    rbIPSizing[i] = rb;
  }
  // The handlers are already connected, so this also stores 0 in IPSizingMode.
  rbIPSizing[0]->setChecked(true);

  cnIPBorderWidth = new QWidget(GroupBox2);
  place(cnIPBorderWidth, gx, gy, 7, 470, 350, 30);
  stVSizing2 = new QLabel(QStringLiteral("Border:"), cnIPBorderWidth);
  place(stVSizing2, 7, 470, 8, 470, 75, 27);
  RadioButton2 = new RadioButton(QStringLiteral("&Thin"), cnIPBorderWidth);
  RadioButton2->Index = 0;
  place(RadioButton2, 7, 470, 90, 476, 47, 16);
  RadioButton1 = new RadioButton(QStringLiteral("T&hick"), cnIPBorderWidth);
  RadioButton1->Index = 1;
  place(RadioButton1, 7, 470, 158, 476, 60, 16);
  RadioButton1->setChecked(true);
  // Connected to clicked, not toggled, so checking a button from code, as the line above does,
  // runs no action.
  connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1_Action(); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2_Action(); });

  auto label = [&](const QString& text, int x, int y, int w, int h) {
    auto* l = new QLabel(text, GroupBox2);
    place(l, gx, gy, x, y, w, h);
    return l;
  };
  auto field = [&](const QString& text, int x, int y) {
    auto* f = new EditFieldTag(GroupBox2);
    f->setText(text);
    place(f, gx, gy, x, y, 40, 22);
    return f;
  };
  StaticText1 = label(QStringLiteral("Front Matter Pages:"), 5, 513, 103, 20);
  efFMPages = field(QStringLiteral("0"), 122, 509);
  // Up to three digits. Empty is allowed while typing; efFMPages_LostFocus turns it into "0".
  efFMPages->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), efFMPages));
  pbReset = button(GroupBox2, QStringLiteral("&Set Chapter Titles to Default"), gx, gy, 170, 509, 186, 20);
  StaticText2 = label(QStringLiteral("Last Page Number:"), 6, 537, 103, 20);
  // Filled by code: no length limit, so that a long last page is never cut.
  efLastPage = field(QStringLiteral("10"), 121, 535);
  // Hidden and disabled, this field is the source from which Set_efLastPageDup derives the number
  // shown in efLastPageDup.
  efLastPage->setVisible(false);
  efLastPage->setEnabled(false);
  efLastPageDup = field(QStringLiteral("10"), 120, 536);
  efLastPageDup->setEnabled(false);
  pbRevert = button(GroupBox2, QStringLiteral("&Restore Previous VLF"), gx, gy, 169, 537, 186, 20);
  StaticText3 = label(QStringLiteral("Default Page:"), 6, 565, 103, 20);
  efDefaultPage = field(QStringLiteral("1"), 121, 565);
  // Room for the longest front-matter numeral the reader knows ("xviii").
  efDefaultPage->setMaxLength(5);
  cbAllowBookMarks = new QCheckBox(QStringLiteral("Allow Bookmarks"), GroupBox2);
  place(cbAllowBookMarks, gx, gy, 174, 565, 119, 20);
  pbApply = button(GroupBox2, QStringLiteral("&Update VLF"), gx, gy, 293, 567, 62, 20);
  pbApply->setVisible(false);

  efFMPages->events.KeyDown = [this](const QString& k) { return efFMPages_KeyDown(k); };
  efDefaultPage->events.KeyDown = [this](const QString& k) { return efDefaultPage_KeyDown(k); };
  efLastPage->events.KeyDown = [this](const QString& k) { return efLastPage_KeyDown(k); };
  efLastPageDup->events.KeyDown = [this](const QString& k) { return efLastPageDup_KeyDown(k); };
  connect(pbReset, &QPushButton::clicked, this, [this] { pbReset_Action(); });
  connect(pbRevert, &QPushButton::clicked, this, [this] { pbRevert_Action(); });
  connect(pbApply, &QPushButton::clicked, this, [this] { pbApply_Action(); });
  connect(cbAllowBookMarks, &QCheckBox::clicked, this, [this] { cbAllowBookMarks_Action(); });
  setTabOrder(efFMPages, efDefaultPage);
  setTabOrder(efDefaultPage, pbReset);
  // Sends the fields' key events through eventFilter, where a plain Tab is offered to their
  // KeyDown handlers.
  for (EditFieldTag* f : {efFMPages, efDefaultPage, efLastPage, efLastPageDup}) f->installEventFilter(this);

  lbChapters = new QTableWidget(0, 4, GroupBox2);
  lbChapters->setObjectName(QStringLiteral("lbChapters"));
  place(lbChapters, gx, gy, -3, 599, 364, 104);
  lbChapters->verticalHeader()->setVisible(false);
  lbChapters->verticalHeader()->setDefaultSectionSize(18);
  lbChapters->setWordWrap(false);
  lbChapters->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  lbChapters->setSortingEnabled(false);
  // Cells open only through the editItem calls in lbChapters_CellClick and lbChapters_CellKeyDown.
  lbChapters->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lbChapters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  lbChapters->setItemDelegate(new ChapterDelegate(this, lbChapters));
  connect(lbChapters, &QTableWidget::cellClicked, this, [this](int r, int c) { lbChapters_CellClick(r, c); });

  for (QWidget* w : findChildren<QWidget*>())
    if (w != lbChapters && !within(w, lbChapters) && w != bbRedraw) w->setFont(font);
  // Two captions are wider than their labels in this system's font: they take the room
  // up to the next control (the first sizing option, the front-matter field).
  design::WidenToText(stVSizing, stVSizing->text(), 88 - 9);
  design::WidenToText(StaticText1, StaticText1->text(), 122 - 5);
  design::WidenToText(StaticText2, StaticText2->text(), 120 - 6);
  for (RadioButton* rb : rbIPSizing) rb->setObjectName(QStringLiteral("rbIPSizing"));
}

void HotList::PlaceChildren() {
  // At a window height of 806, dh is 100: the hotspot table grows from 334 to 434 and the settings
  // box moves from 418 to 518. The settings box and the chapter table keep their heights.
  const int dw = width() - kDesignWidth;
  const int dh = height() - kDesignHeight;
  Canvas1->resize(364 + dw, 72);
  lbHot->setGeometry(0, 72, std::max(1, 364 + dw), std::max(1, 334 + dh));
  GroupBox2->setGeometry(-3, 418 + dh, std::max(1, 364 + dw), 285);
  lbChapters->resize(std::max(1, 364 + dw), 104);
  // "#" to "Height" keep their widths; Link and Stamp share the rest 2 : 1.
  const int fixed[6] = {30, 40, 40, 40, 40, 45};
  int used = 0;
  for (int c = 0; c < 6; ++c) {
    lbHot->setColumnWidth(c, fixed[c]);
    used += fixed[c];
  }
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int rest = std::max(0, lbHot->width() - 2 * lbHot->frameWidth() - used);
  // The second share is the remainder, so rounding loses no pixel: a rest of 100 gives 66 and 34.
  lbHot->setColumnWidth(6, rest * 2 / 3);
  lbHot->setColumnWidth(7, rest - rest * 2 / 3);
  // A quarter, nothing (the Enabled ticks), a quarter and a half.
  const int cw = std::max(0, lbChapters->width() - 2 * lbChapters->frameWidth() - bar);
  lbChapters->setColumnWidth(0, cw / 4);
  // The column cannot be seen, but its check states are what CurrentEdit reports as enabled
  // chapters.
  lbChapters->setColumnWidth(1, 0);
  lbChapters->setColumnWidth(2, cw / 4);
  lbChapters->setColumnWidth(3, cw - 2 * (cw / 4));
}

// ---- Window events ----

void HotList::Event_Open() {
  Settings& s = settings();
  // Stays off until the fields are filled, so that neither the focus handler nor UpdateVLFFile
  // acts on a half-filled form.
  HotListLoadedFlag = false;
  resize(width(), pages_.height());

  lbChapters->setHorizontalHeaderLabels({QStringLiteral("Chapter#"), QStringLiteral("Enabled"),
                                         QStringLiteral("First Page#"), QStringLiteral("Chapter Title")});
  // Going through zero rows deletes the items left from an earlier opening, including rows that
  // were trimmed to another length.
  lbChapters->setRowCount(0);
  lbChapters->setRowCount(authoring::kMaxChapters);
  for (int i = 0; i < authoring::kMaxChapters; ++i) {
    auto* number = new QTableWidgetItem(QString::number(i + 1));
    // Without the editable flag the chapter number cannot be opened for editing.
    number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    lbChapters->setItem(i, 0, number);
    auto* enabled = new QTableWidgetItem();
    enabled->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    enabled->setData(Qt::CheckStateRole, Qt::Unchecked);
    lbChapters->setItem(i, 1, enabled);
    lbChapters->setItem(i, 2, new QTableWidgetItem());
    lbChapters->setItem(i, 3, new QTableWidgetItem());
  }

  // Needs the rows and their items in place, because it writes into existing items and skips
  // chapters past the last row.
  LoadVLF();

  // Trailing chapters without a title go; an untitled chapter before a titled one stays.
  while (lbChapters->rowCount() > 0 && lbChapters->item(lbChapters->rowCount() - 1, 3)->text().isEmpty())
    lbChapters->removeRow(lbChapters->rowCount() - 1);
  // Taken after the trimming, because CurrentEdit collects the rows that exist. A snapshot with
  // the empty rows in it would differ from a later, unedited CurrentEdit.
  SettingsAsLoaded = CurrentEdit();

  resize(std::max(kMinWidth, s.HotListWindowWidth), height());
  PlaceChildren();
  // Held in a local because checking a button stores that button's own index through its toggled
  // handler. The value is put back below, which preserves a mode that has no button.
  const int mode = s.IPSizingMode;
  // An unknown mode sizes nothing, as Free does.
  rbIPSizing[AuthorSettings::SizingModeChoice(mode)]->setChecked(true);
  s.IPSizingMode = mode;
  s.RedrawHotSpotRow = -1;
  MovingRowFlag = false;
  HotListLoadedFlag = true;
  if (!s.HotLinksFileExists) pages_.hotspots().LoadPageHotSpots();
  move(x(), s.HotListWindowTop);
}

void HotList::Event_Close() {
  Settings& s = settings();
  s.HotListWindowWidth = width();
  // Both saves come before the page's hotspots are loaded again, so that the load finds the files
  // up to date.
  SaveHotListData();
  UpdateVLFFile();
  pages_.hotspots().LoadPageHotSpots();
  hide();
}

void HotList::Event_Moved() { settings().HotListWindowTop = y(); }

void HotList::Event_Resized() {
  // The nested resize event finds the width at 365 and does not resize again.
  if (width() < kMinWidth) resize(kMinWidth, height());
  PlaceChildren();
}

void HotList::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  Event_Moved();
}

void HotList::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Event_Resized();
}

bool HotList::eventFilter(QObject* object, QEvent* event) {
  // The focus chain takes Tab before a field's key handler would see it: the book-settings
  // fields see it first, so that it moves the focus where their handlers say and puts the
  // caret after the last character of a field it lands in (Shift+Tab goes back as usual).
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
      for (EditFieldTag* f : {efFMPages, efDefaultPage, efLastPage, efLastPageDup})
        if (object == f && f->events.KeyDown && f->events.KeyDown(KeyText(key))) {
          // Reporting the event as handled keeps Qt's focus chain from moving the focus a second
          // time after the handler has moved it.
          key->accept();
          return true;
        }
  }
  return QWidget::eventFilter(object, event);
}

void HotList::closeEvent(QCloseEvent* e) {
  // Only leaving HotLinks mode closes the list (it then saves the page and the book
  // settings); a close from the window manager while the mode is on is refused, as the
  // reader window's is.
  if (settings().AuthoringMode) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

// May enable the move buttons while no row is chosen; the move actions check curHotRow themselves.
void HotList::EnableNavHotList(bool enabled) {
  for (QWidget* w : {static_cast<QWidget*>(pbApply), static_cast<QWidget*>(pbMoveDown),
                     static_cast<QWidget*>(pbMoveUp), static_cast<QWidget*>(pbReset),
                     static_cast<QWidget*>(pbRevert), static_cast<QWidget*>(bbRedraw)})
    w->setEnabled(enabled);
}

void HotList::SetTitle() { setWindowTitle(QStringLiteral("curHotRow = ") + QString::number(curHotRow)); }

void HotList::RedrawAnswersAndOutlines() {
  ShowAnswersInTextBoxes();
  pages_.hotspots().ARefreshAllRectangles();
}

// ---- Hotspot file ----

bool HotList::SaveHotListData() {
  Settings& s = settings();
  Pages& p = pages_;
  const platform::FolderItem folder = p.display().BookFolder();
  QList<hotspots::HotSpotRecord> records;
  QStringList mended;
  for (int r = 0; r < lbHot->ListCount(); ++r) {
    // A row without a type is left out, in line with storedLines, where a line without a type is
    // no record.
    if (lbHot->Cell(r, 1).isEmpty()) continue;
    const QString stamp = lbHot->Cell(r, 7);
    if (!stamp.isEmpty()) {
      // The stamp name is free text from a cell, so it is resolved through SafeChild, which may
      // give no file. A picture that is missing or does not load leaves the row's width and height
      // as they were.
      const std::optional<platform::FolderItem> file = platform::SafeChild(folder, stamp);
      if (file && file->Exists() && !file->IsFolder()) {
        const QString end = stamp.right(4).toLower();
        QImage picture;
        if (end == QLatin1String(".png"))
          picture = platform::PngImporter::OpenFromFile(*file);
        else if (end == QLatin1String(".gif") || end == QLatin1String(".jpg") || end == QLatin1String("jpeg"))
          picture = QImageReader(file->Path()).read();
        if (!picture.isNull()) {
          lbHot->SetCell(r, 4, QString::number(picture.width()));
          lbHot->SetCell(r, 5, QString::number(picture.height()));
        }
      }
    }
    QStringList cells;
    bool broke = false;
    // Starts at 1 because cell 0 holds only the row number, which is not stored.
    for (int c = 1; c <= hotspots::HotSpotRecord::kFieldCount; ++c) {
      const QString cell = lbHot->Cell(r, c);
      broke = broke || hotspots::BreaksRecord(cell);
      cells << hotspots::WithoutRecordBreaks(cell);
    }
    if (broke) mended << QString::number(r + 1);
    records.append(hotspots::HotSpotRecord::FromCells(cells));
  }
  if (!mended.isEmpty())
    platform::host().MsgBox(QStringLiteral("HotLink rows ") + mended.join(QStringLiteral(", ")) +
                            QStringLiteral(" held \"|\" or a line break; each was saved with a blank in its place."));

  // Only what the author changed is written: every other line stays as it was.
  bool changed = false;
  if (s.HotLinksFileExists) {
    platform::Volume volume;
    if (!volume.Open(s.HotLinksFile.Path())) {
      platform::host().MsgBox(kCouldNotWrite + s.HotLinksFile.Path());
      return false;
    }
    const QString name = s.HotSpotPageName;
    // A page that is not in the volume yet counts as an empty file, so its records are all added
    // as new lines.
    const QByteArray merged = MergedHotspotFile(volume.Read(name).value_or(QByteArray()), records, &changed);
    if (!changed) return true;
    bool ok = true;
    // With no records left the page's entry is removed as a whole, even where merged still holds
    // blank lines. The loose file below is treated the same way.
    if (records.isEmpty()) {
      if (volume.Exists(name)) ok = volume.Remove(name);
    } else {
      ok = volume.Write(name, merged);
    }
    if (!ok) platform::host().MsgBox(kCouldNotWrite + s.HotLinksFile.Path() + QLatin1Char('/') + name);
    return ok;
  }
  if (p.BulkDAT) {
    platform::host().MsgBox(QStringLiteral("Saving updated .DAT files not supported if editing using .dtx file!"));
    return false;
  }
  const platform::FolderItem file =
      folder.Child(QStringLiteral("page") + QString::number(p.CurPage) + QStringLiteral(".dat"));
  bool readOk = false;
  const QByteArray original = file.Exists() ? file.ReadAll(platform::ceilings::HotspotFile, &readOk) : QByteArray();
  if (file.Exists() && !readOk) {
    // A file that could not be read is never written over with less.
    platform::host().MsgBox(kCouldNotWrite + file.Path());
    return false;
  }
  const QByteArray merged = MergedHotspotFile(original, records, &changed);
  if (!changed) return true;
  if (records.isEmpty()) {
    if (file.Exists() && !file.Delete()) {
      platform::host().MsgBox(kCouldNotWrite + file.Path());
      return false;
    }
    return true;
  }
  if (!file.WriteAllAtomic(merged)) {
    platform::host().MsgBox(kCouldNotWrite + file.Path());
    return false;
  }
  return true;
}

namespace {

// One line of a hotspot file as stored: its bytes, its line end, and what it holds.
struct StoredLine {
  QByteArray content;
  QByteArray end;
  bool record = false;  // a line with a type; blank lines and the like are no record
  QString normal;       // the record as the list shows it, in the form a save writes
  QStringList extra;    // its fields past the ones the list shows
};

// Joining content and end of the lines gives back the input byte for byte, which is what lets
// unedited lines be written unchanged. CR, LF and CR LF may be mixed: "a", CR LF, CR, "b" gives
// "a" with CR LF, an empty line with CR, and "b" without an end.
QList<StoredLine> storedLines(const QByteArray& bytes, bool utf8) {
  QList<StoredLine> lines;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  while (start < n) {
    qsizetype i = start;
    while (i < n && bytes[i] != '\r' && bytes[i] != '\n') ++i;
    StoredLine line;
    line.content = bytes.mid(start, i - start);
    qsizetype next = i;
    if (i < n) next = (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? i + 2 : i + 1;
    line.end = bytes.mid(i, next - i);
    QString text = utf8 ? QString::fromUtf8(line.content) : platform::DecodeText(line.content, platform::Encoding::MacRoman);
    // A byte order mark would otherwise become part of the first record's type. It is dropped from
    // the decoded text only; content still has it.
    if (lines.isEmpty() && text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const hotspots::HotSpotRecord record = hotspots::ParseRecordLine(text);
    line.record = !record.Type.isEmpty();
    line.normal = record.ToLine();
    line.extra = text.split(QLatin1Char('|')).mid(hotspots::HotSpotRecord::kFieldCount);
    lines.append(line);
    start = next;
  }
  return lines;
}

}  // namespace

// Pairs the stored records with the new ones, then walks the stored lines and writes the result in
// the new order. Stored A, B, C against new A, X, C keeps the bytes of A and C and puts X in B's
// place, with B's line end and extra fields.
QByteArray HotList::MergedHotspotFile(const QByteArray& original, const QList<hotspots::HotSpotRecord>& records,
                                      bool* changed) {
  // Decided for the whole file as every reader of it decides (DecodeUtf8OrMacRoman).
  const bool utf8 = platform::IsUtf8(original);
  QList<StoredLine> lines = storedLines(original, utf8);
  // Holds for an empty file; otherwise the first line end found in the file is used for added
  // lines.
  QByteArray lineEnd = "\r\n";
  for (const StoredLine& l : lines)
    if (!l.end.isEmpty()) {
      lineEnd = l.end;
      break;
    }
  const auto encode = [utf8](const QString& text) {
    return utf8 ? text.toUtf8() : platform::EncodeText(text, platform::Encoding::MacRoman);
  };

  // The stored records against the new ones: the longest common run stays as stored.
  QList<int> stored;
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].record) stored.append(i);
  QStringList wanted;
  for (const hotspots::HotSpotRecord& r : records) wanted << r.ToLine();
  const int a = int(stored.size()), b = int(wanted.size());
  QList<int> matchOf(a, -1);  // stored record k → new record j
  // The table takes (a + 1) × (b + 1) ints, so the pairing is skipped for very large inputs.
  // matchOf then stays at -1 and the stored records are replaced in order by the new ones: the
  // records come out right, but unedited lines are written afresh.
  if (qint64(a) * b <= 4000000) {
    // run[k][j] is the length of the longest common sequence of the stored records from k on and
    // the new ones from j on. It is filled from the end because an entry needs its neighbours at k
    // + 1 and j + 1.
    std::vector<std::vector<int>> run(size_t(a) + 1, std::vector<int>(size_t(b) + 1, 0));
    for (int k = a - 1; k >= 0; --k)
      for (int j = b - 1; j >= 0; --j)
        run[k][j] = lines[stored[k]].normal == wanted[j] ? run[k + 1][j + 1] + 1 : std::max(run[k + 1][j], run[k][j + 1]);
    // Follows the table from the front: an equal pair is taken, otherwise the side whose removal
    // keeps the longer sequence is skipped. The matches therefore rise in both lists, and the
    // writing below depends on that order.
    for (int k = 0, j = 0; k < a && j < b;) {
      if (lines[stored[k]].normal == wanted[j]) {
        matchOf[k] = j++;
        ++k;
      } else if (run[k + 1][j] >= run[k][j + 1]) {
        ++k;
      } else {
        ++j;
      }
    }
  }

  // Between two kept records, stored records that went are replaced one for one by the new
  // ones there (an edited record), and what is left over is dropped or added.
  QByteArray out;
  int nextNew = 0;  // the first new record not yet written
  const auto writeNew = [&](int j, const StoredLine* replaced) {
    QString text = wanted[j];
    if (replaced && !replaced->extra.isEmpty()) text += replaced->extra.join(QLatin1Char('|'));
    // A last line stored without a line end would otherwise run into the record that follows it.
    if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r')) out += lineEnd;
    out += encode(text) + (replaced && !replaced->end.isEmpty() ? replaced->end : lineEnd);
  };
  int k = 0;
  for (int i = 0; i < lines.size(); ++i) {
    const StoredLine& line = lines[i];
    if (!line.record) {
      out += line.content + line.end;
      continue;
    }
    // k counts records only and i counts lines, so k may advance only here, past the test for
    // lines that are no record.
    const int match = matchOf[k++];
    if (match >= 0) {
      while (nextNew < match) writeNew(nextNew++, nullptr);
      out += line.content + line.end;
      nextNew = match + 1;
      continue;
    }
    // The next kept record bounds the new records that may stand in for this one.
    int bound = b;
    // A new record paired with a later stored one must not be used up here, or it would be written
    // out of its place. Stored A, B against new B: the bound for A is 0, so A is dropped and B
    // keeps its bytes.
    for (int m = k; m < a; ++m)
      if (matchOf[m] >= 0) {
        bound = matchOf[m];
        break;
      }
    if (nextNew < bound) writeNew(nextNew++, &line);
  }
  while (nextNew < b) writeNew(nextNew++, nullptr);
  if (changed) *changed = out != original;
  return out;
}

// ---- Row editing ----

bool HotList::lbHot_CellClick(int row, int column) {
  Settings& s = settings();
  StopRedrawHotSpot();
  // Counts from 1, with 0 for no row, while the table and SelectedHotSpot count from 0.
  curHotRow = row + 1;
  SetTitle();
  for (QWidget* b : {static_cast<QWidget*>(pbDeleteRow), static_cast<QWidget*>(pbMoveDown),
                     static_cast<QWidget*>(pbMoveUp), static_cast<QWidget*>(bbRedraw)})
    b->setEnabled(true);
  // Remembers the extension the link has before the edit, so that lbHot_CellLostFocus can notice
  // when it has gone. It stays empty for other columns and other endings.
  curCellExtension.clear();
  if (column >= 2 && column <= 7) {
    if (column == 6) {
      const QString end = lbHot->Cell(row, 6).right(4).toLower();
      if (end == QLatin1String(".pag") || end == QLatin1String(".web") || end == QLatin1String(".htm"))
        curCellExtension = end;
    }
    lbHot->EditCell(row, column);
  }
  s.SelectedHotSpot = row;
  RedrawAnswersAndOutlines();
  return false;
}

// Returning true swallows the key and false lets the cell have it. Codes 8 and 127 are Backspace
// and Delete, 28 and 29 the left and right arrows, 30 and 31 up and down.
bool HotList::lbHot_CellKeyDown(int row, int column, const QString& key) {
  if (column < 2 || column > 7 || key.isEmpty()) return false;
  Settings& s = settings();
  const ushort code = key.at(0).unicode();
  auto mark = [&] {
    s.SelectedHotSpot = row;
    RedrawAnswersAndOutlines();
  };
  // While this cell is open its typed text is in the editor, so the length is taken from there;
  // the stored cell counts only when another cell, or none, is open.
  const QLineEdit* editor = lbHot->OpenEditor();
  const int length = editor && lbHot->EditRow() == row && lbHot->EditColumn() == column
                         ? int(editor->text().size())
                         : int(lbHot->Cell(row, column).size());
  switch (code) {
    case 8:
    case 28:
    case 29:
    case 127: mark(); return false;
    case 13:
      lbHot->CommitEditor();
      mark();
      return true;
    case 30:
      if (row > 0) lbHot->EditCell(row - 1, column);
      s.SelectedHotSpot = row - 1;
      RedrawAnswersAndOutlines();
      return false;
    case 31:
      if (row < lbHot->ListCount() - 1) lbHot->EditCell(row + 1, column);
      s.SelectedHotSpot = row + 1;
      RedrawAnswersAndOutlines();
      return false;
    default: break;
  }
  const bool digit = code >= '0' && code <= '9';
  // The position and size columns take digits only. The length is the one before this key, so the
  // fifth digit still passes and a sixth does not.
  if (column <= 5) return !(digit && length <= 4);
  const bool allowed = digit || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
                       QStringLiteral(" /:-._~^").contains(key.at(0));
  // Link and stamp texts grow to 51 characters by typing, since a length of 50 still lets one more
  // in.
  return !(allowed && length <= 50);
}

void HotList::lbHot_CellLostFocus(int row, int column) {
  Settings& s = settings();
  if (column == 6 && !curCellExtension.isEmpty()) {
    const QString end = lbHot->Cell(row, 6).right(4).toLower();
    // "12.pag" edited to "12" brings up the question, and Yes makes it "12.pag" again. The
    // extension is forgotten after either answer, so one edit asks once; the next click on a link
    // cell sets it anew.
    if (end != curCellExtension) {
      QString rule;
      if (curCellExtension == QLatin1String(".pag"))
        rule = QStringLiteral("Goto Page HotLinks must use the extension .pag after the page number");
      else if (curCellExtension == QLatin1String(".web"))
        rule = QStringLiteral(
            "Web HotLinks should use the extension .web to clearly designate a resource to be displayed in a browser.");
      else
        rule = QStringLiteral("YouTube HotLinks should use the extension .htm.");
      const QString question = rule + QStringLiteral("\n\nDo you want to preserve the ") + curCellExtension +
                               QStringLiteral(" extension on this HotLink");
      if (platform::host().MsgBox(question, platform::Icon::Question, platform::Buttons::YesNo,
                                  QStringLiteral("Preserve extension?")) == platform::Answer::Yes)
        lbHot->SetCell(row, 6, lbHot->Cell(row, 6) + curCellExtension);
      curCellExtension.clear();
    }
  }
  if (lbHot->Cell(row, 1).compare(QLatin1String("IPVB"), Qt::CaseInsensitive) == 0) {
    // UpdateIPVBox takes the link from this setting and not from a parameter, so it has to be set
    // before the call.
    s.HotLinkText = lbHot->Cell(row, 6);
    s.RedrawHotSpotRow = -2;
    UpdateIPVBox(row, Trunc(Val(lbHot->Cell(row, 2))), Trunc(Val(lbHot->Cell(row, 3))),
                 Trunc(Val(lbHot->Cell(row, 4))), Trunc(Val(lbHot->Cell(row, 5))));
  }
}

void HotList::lbHot_CellAction(int row, int) {
  Settings& s = settings();
  pages_.Page->update();
  s.SelectedHotSpot = row;
  if (s.AuthoringMode) MovingRowFlag = true;
  // Reached only outside AuthoringMode, since the line above sets the flag whenever that mode is
  // on, and then only while no row is being moved.
  if (!MovingRowFlag) pages_.hotspots().LoadPageHotSpots();
}

void HotList::pbDeleteRow_Action() {
  Pages& p = pages_;
  Settings& s = settings();
  SetTitle();
  if (curHotRow < 1 || curHotRow > lbHot->ListCount()) return;
  MovingRowFlag = true;
  const QString link = lbHot->Cell(curHotRow - 1, 6);
  // Answer boxes that show the deleted link, in any case, are hidden at once;
  // ShowAnswersInTextBoxes below lays out the remaining ones.
  for (int i = 0; i < PageAreaControls::kFieldCount; ++i)
    for (EditFieldTag* f : {p.txtQCM[i], p.txtAnswer[i], p.txtAnswerB[i], p.txtAnswerC[i]})
      if (f->text().compare(link, Qt::CaseInsensitive) == 0) f->setVisible(false);
  lbHot->RemoveRow(curHotRow - 1);
  s.SelectedHotSpot = -1;
  MovingRowFlag = false;
  // Saved before the hotspots are loaded again, so that the load works from a file without the
  // deleted row.
  SaveHotListData();
  p.hotspots().LoadPageHotSpots();
  p.update();
  ShowAnswersInTextBoxes();
  p.Page->update();
  p.hotspots().ARefreshAllRectangles();
  // Leaves no current row, so another press of the button does nothing until a row is clicked.
  curHotRow = 0;
  SetTitle();
}

// Changes the order in the table only; the file follows at the next SaveHotListData.
void HotList::pbMoveUp_Action() {
  SetTitle();
  if (curHotRow < 2 || curHotRow > lbHot->ListCount()) return;
  MovingRowFlag = true;
  // With curHotRow 3 the table rows 2 and 1 change places, and curHotRow becomes 2 so that it
  // stays with the same hotspot.
  lbHot->model().SwapRows(curHotRow - 1, curHotRow - 2);
  --curHotRow;
  settings().SelectedHotSpot = curHotRow - 1;
  // Column 0 shows the place in the table and not a part of the record, so it is numbered afresh
  // after a swap.
  for (int r = 0; r < lbHot->ListCount(); ++r) lbHot->SetCell(r, 0, QString::number(r + 1));
  lbHot->SelectRow(curHotRow - 1);
  pages_.Page->update();
  RedrawAnswersAndOutlines();
  SetTitle();
  MovingRowFlag = false;
}

void HotList::pbMoveDown_Action() {
  SetTitle();
  // The last row has nothing below it to swap with: among 3 rows, curHotRow 3 is refused because
  // it exceeds 2.
  if (curHotRow < 1 || curHotRow > lbHot->ListCount() - 1) return;
  MovingRowFlag = true;
  lbHot->model().SwapRows(curHotRow - 1, curHotRow);
  ++curHotRow;
  settings().SelectedHotSpot = curHotRow - 1;
  for (int r = 0; r < lbHot->ListCount(); ++r) lbHot->SetCell(r, 0, QString::number(r + 1));
  lbHot->SelectRow(curHotRow - 1);
  pages_.Page->update();
  RedrawAnswersAndOutlines();
  SetTitle();
  MovingRowFlag = false;
}

void HotList::pbAutoIPW_Action() {
  AutoIPW tool(pages_, this);
  // The tool's loop is this window's wait: the hot list is not deleted while it runs (a
  // close of the list closes the tool first).
  platform::WaitScope scope(this, [&tool] { tool.reject(); });
  tool.exec();
}

// ---- Book settings ----

void HotList::LoadVLF() {
  Settings& s = settings();
  lbDat.DeleteAllRows();
  BailOutFlag = false;
  s.LoadDATFlag = false;
  if (!s.VLFBookFile.Exists() || s.VLFBookFile.IsFolder()) BailOutFlag = true;
  QString text;
  if (!BailOutFlag) {
    // A file that cannot be read or deciphered gives no records and changes nothing.
    if (authoring::ReadBookFile(s.VLFBookFile, keys::SingleFileBookPassword(s.VLFFileName), &text) !=
        authoring::BookFileRead::Ok)
      text.clear();
    for (const ConfigRow& row : ParseConfigText(text)) lbDat.AddRow(QStringList{row.key} + row.values);
    s.LoadDATFlag = true;
  }
  if (BailOutFlag) {
    platform::host().MsgBox(QStringLiteral("Bailed out of LoadDat"));
    return;
  }
  // A value is present only if the book has it. One that is absent leaves its field and setting as
  // they were, so an unreadable book, whose text is empty here, does not blank the form.
  const authoring::BookSettingsRead read = authoring::ReadBookSettings(text);
  if (read.allowBookmarks) {
    cbAllowBookMarks->setChecked(*read.allowBookmarks);
    // A book that says no switches bookmarks off, as the configuration reader does.
    s.AllowBookmarks = *read.allowBookmarks;
  }
  if (read.openToPage) {
    efDefaultPage->setText(*read.openToPage);
    s.OpenToPage = authoring::OpenToPageNumber(*read.openToPage);
  }
  if (read.fmPages) {
    FMPages = *read.fmPages;
    efFMPages->setText(QString::number(FMPages));
  }
  if (read.lastPage) {
    LastPage = *read.lastPage;
    // Marks LastPage as a real bound. Without it UpdateVLFFile and efFMPages_LostFocus do not
    // limit the page fields.
    LastPageRead = true;
    efLastPage->setText(QString::number(LastPage));
    Set_efLastPageDup();
  }
  for (auto it = read.chapters.cbegin(); it != read.chapters.cend(); ++it) {
    // Chapters count from 1 and rows from 0. On a Reload the table has already been trimmed by
    // Event_Open, and chapters past its last row are skipped.
    const int row = it.key() - 1;
    if (row >= lbChapters->rowCount()) continue;
    lbChapters->item(row, 1)->setData(Qt::CheckStateRole, Qt::Checked);
    lbChapters->item(row, 2)->setText(it->firstPage);
    lbChapters->item(row, 3)->setText(it->title);
  }
}

void HotList::Set_efLastPageDup() {
  // The shown number is one lower when DeductCoverFromLastPage is -1: 120 in efLastPage appears as
  // 119.
  const int n = RuleN(efLastPage->text());
  efLastPageDup->setText(QString::number(pages_.DeductCoverFromLastPage == -1 ? n - 1 : n));
}

// Limits the fields, compares them with the snapshot, rewrites the book's text, writes it and
// loads the book again to see whether it still reads. True comes back only when a changed book was
// written and read back; false covers both nothing to do and a failure.
bool HotList::UpdateVLFFile() {
  Settings& s = settings();
  if (!HotListLoadedFlag || !s.VLFBookFlag) return false;
  setCursor(Qt::WaitCursor);
  // A destructor puts the cursor back on whichever return is taken.
  struct Restore {
    QWidget* w;
    ~Restore() { w->unsetCursor(); }
  } restore{this};

  // The fields stay within the book's pages; without a last-page record there is nothing
  // to bound them by.
  if (LastPageRead) {
    // The front matter is limited first because the default page is measured against it. With
    // LastPage 100, 10 front-matter pages and default page 95, the sum of 105 is too high and the
    // default page becomes 90.
    if (LastPage < RuleN(efFMPages->text())) efFMPages->setText(QString::number(LastPage));
    if (LastPage < RuleN(efDefaultPage->text()) + RuleN(efFMPages->text()))
      efDefaultPage->setText(QString::number(LastPage - RuleN(efFMPages->text())));
  }

  // Settings left as they were loaded are not written: the book file stays byte for byte.
  const authoring::BookSettingsEdit edit = CurrentEdit();
  if (SettingsAsLoaded && *SettingsAsLoaded == edit) return false;

  const platform::FolderItem book = s.VLFBookFile;
  if (book.IsNull() || !book.Exists()) return false;
  const QByteArray password = keys::SingleFileBookPassword(s.VLFFileName);
  bool readOk = false;
  // The old bytes are held until the rewritten book has proved readable; they are what is put back
  // if it does not.
  const QByteArray oldBytes = book.ReadAll(platform::ceilings::Configuration, &readOk);
  QString text;
  if (!readOk || authoring::ReadBookFile(book, password, &text) != authoring::BookFileRead::Ok) {
    // Never write over a book that did not read back as a configuration.
    platform::host().MsgBox(QStringLiteral("The book settings were not saved: ") + book.Path() +
                            QStringLiteral(" could not be read as a book configuration."));
    return false;
  }

  const authoring::BookSettingsRewrite rewrite = authoring::RewriteBookSettings(text, edit);
  FMPages = rewrite.fmPages;
  // Nothing that changes a record: nothing is written.
  if (rewrite.text == text) {
    // The limits above may have changed the fields, so a fresh snapshot lets the next call return
    // before it reads the file.
    SettingsAsLoaded = CurrentEdit();
    return false;
  }

  if (!authoring::WriteBookFile(book, password, rewrite.text)) {
    platform::host().MsgBox(kCouldNotWrite + book.Path());
    return false;
  }

  auto reload = [&] {
    // BookFileName carries the name of the book file while LoadDAT runs and, for a VLF book, loses
    // the extension again afterwards.
    s.BookFileName = s.VLFFileName;
    AppObject().MyMenu().mnuWeb[1].SetVisible(false);
    pages_.startup().LoadDAT();
    if (s.VLFBookFlag) s.BookFileName = StripBookExtension(s.BookFileName);
  };
  reload();
  if (!s.ConfigUsable) {
    // The rewritten book did not read back: the old one goes back in place.
    book.WriteAllAtomic(oldBytes);
    // The second load brings the settings in memory back in line with the restored file.
    // SettingsAsLoaded is left alone, so the edits still count as unsaved and a later call tries
    // again.
    reload();
    platform::host().MsgBox(QStringLiteral("The book settings were not saved: the rewritten book could not be read back."));
    return false;
  }
  SettingsAsLoaded = CurrentEdit();
  return true;
}

// Serves both as the snapshot in SettingsAsLoaded and as the edit given to RewriteBookSettings, so
// the two are built from the same fields. Rows are read without a null test, so a row in
// lbChapters needs its items in columns 1 to 3.
authoring::BookSettingsEdit HotList::CurrentEdit() const {
  authoring::BookSettingsEdit edit;
  edit.allowBookmarks = cbAllowBookMarks->isChecked();
  edit.fmPages = efFMPages->text();
  edit.openToPage = efDefaultPage->text();
  edit.lastPageKnown = LastPageRead;
  edit.lastPage = LastPage;
  edit.fmPagesHeld = FMPages;
  for (int r = 0; r < lbChapters->rowCount(); ++r)
    edit.chapters.append({lbChapters->item(r, 1)->data(Qt::CheckStateRole).toInt() == Qt::Checked,
                          lbChapters->item(r, 2)->text(), lbChapters->item(r, 3)->text()});
  return edit;
}

namespace {

// The controls are switched off only for the time of a rewrite or reload, and that must
// not move the keyboard focus: a button that has it would hand it on to the next control
// (where a Space would then tick "Allow Bookmarks"). A focused button of the hot list is
// taken out of the focus for that time, so that nothing else gets it, and gets it back;
// the reader window's focus goes back where it was.
class FocusKept {
 public:
  FocusKept(HotList& list, QWidget& reader) : reader_(&reader), readerFocus_(reader.focusWidget()) {
    QWidget* f = list.focusWidget();
    for (QWidget* b : {static_cast<QWidget*>(list.pbApply), static_cast<QWidget*>(list.pbMoveDown),
                       static_cast<QWidget*>(list.pbMoveUp), static_cast<QWidget*>(list.pbReset),
                       static_cast<QWidget*>(list.pbRevert), static_cast<QWidget*>(list.bbRedraw)})
      if (f && f == b) {
        listFocus_ = f;
        f->clearFocus();
      }
  }
  ~FocusKept() {
    // Runs when the guard leaves its scope, by which time the buttons have to be enabled again; a
    // disabled one is not given the focus.
    if (listFocus_ && listFocus_->isEnabled()) listFocus_->setFocus(Qt::OtherFocusReason);
    if (reader_ && readerFocus_ && reader_->focusWidget() != readerFocus_ && readerFocus_->isEnabled() &&
        readerFocus_->isVisible())
      readerFocus_->setFocus(Qt::OtherFocusReason);
  }
  FocusKept(const FocusKept&) = delete;
  FocusKept& operator=(const FocusKept&) = delete;

 private:
  // QPointer becomes null when its widget is deleted, so a control that disappears during the load
  // is skipped by the destructor.
  QPointer<QWidget> listFocus_;
  QPointer<QWidget> reader_;
  QPointer<QWidget> readerFocus_;
};

}  // namespace

void HotList::WriteBack() {
  PageDisplay& d = pages_.display();
  // Declared before the controls are switched off, so that it sees the focus as it was, and
  // destroyed at the end of the function, after they are switched on again. Reload depends on the
  // same order.
  const FocusKept focus(*this, pages_);
  d.EnableNav(false);
  EnableNavHotList(false);
  UpdateVLFFile();
  EnableNavHotList(true);
  d.EnableNav(true);
}

// Reads the book's values back over the fields without writing the file, and takes the result as
// the unedited state, so leaving a field afterwards does not save by itself.
void HotList::Reload() {
  PageDisplay& d = pages_.display();
  const FocusKept focus(*this, pages_);
  d.EnableNav(false);
  EnableNavHotList(false);
  LoadVLF();
  SettingsAsLoaded = CurrentEdit();
  EnableNavHotList(true);
  d.EnableNav(true);
}

// True means the key has been dealt with: Tab (9) and Return (13) move the focus to next, while
// "^" and "|" are swallowed so that they cannot be typed into a field.
bool HotList::FieldKey(QWidget* next, const QString& key) {
  if (isKey(key, 9) || isKey(key, 13)) {
    next->setFocus(Qt::TabFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(next)) line->end(false);
    return true;
  }
  return key == QLatin1String("^") || key == QLatin1String("|");
}

bool HotList::efFMPages_KeyDown(const QString& key) {
  // While efLastPage is disabled, as Layout leaves it, the focus goes on to the default page.
  return FieldKey(efLastPage->isEnabled() ? static_cast<QWidget*>(efLastPage) : efDefaultPage, key);
}
bool HotList::efDefaultPage_KeyDown(const QString& key) { return FieldKey(pbReset, key); }
bool HotList::efLastPage_KeyDown(const QString& key) { return FieldKey(efDefaultPage, key); }
bool HotList::efLastPageDup_KeyDown(const QString& key) { return FieldKey(efDefaultPage, key); }

void HotList::efFMPages_LostFocus() {
  // Comes first so that the typed value is saved; UpdateVLFFile applies the same limit, but it
  // returns before doing so when the book is no VLF book. The lines below settle the field in that
  // case too.
  WriteBack();
  if (LastPageRead && LastPage < RuleN(efFMPages->text())) efFMPages->setText(QString::number(LastPage));
  if (efFMPages->text().isEmpty()) efFMPages->setText(QStringLiteral("0"));
  FMPages = std::max(0, RuleN(efFMPages->text()));
  if (LastPageRead) {
    // With LastPage 120 and 20 front-matter pages the field gets 100. The shown copy is derived
    // from this text, so it has to be refreshed after it.
    efLastPage->setText(QString::number(LastPage - FMPages));
    Set_efLastPageDup();
  }
}

void HotList::efDefaultPage_LostFocus() { WriteBack(); }
void HotList::cbAllowBookMarks_Action() { WriteBack(); }
void HotList::pbApply_Action() { WriteBack(); }
void HotList::lbChapters_LostFocus() { WriteBack(); }
void HotList::pbRevert_Action() { Reload(); }

// Overwrites the titles of the rows that exist, typed ones included, and saves at once. Ticks and
// first pages are not touched.
void HotList::pbReset_Action() {
  for (int r = 0; r < lbChapters->rowCount(); ++r)
    lbChapters->item(r, 3)->setText(QStringLiteral("Chapter ") + QString::number(r + 1));
  WriteBack();
}

bool HotList::lbChapters_CellClick(int row, int column) {
  auto ticked = [this](int r) { return lbChapters->item(r, 1)->data(Qt::CheckStateRole).toInt() == Qt::Checked; };
  auto tick = [this](int r, bool on) { lbChapters->item(r, 1)->setData(Qt::CheckStateRole, on ? Qt::Checked : Qt::Unchecked); };
  if (row < 0 || row >= lbChapters->rowCount()) return false;
  // With chapters 1 to 5 ticked, a click on 3 clears 3 to 5 and leaves 1 and 2; a click on 7 after
  // that ticks 1 to 7.
  if (column == 1) {
    // The ticked chapters always run unbroken from the first.
    if (ticked(row)) {
      for (int r = row; r < lbChapters->rowCount(); ++r) tick(r, false);
    } else {
      for (int r = 0; r <= row; ++r) tick(r, true);
    }
    return true;
  }
  if (column == 2 || column == 3) {
    lbChapters->editItem(lbChapters->item(row, column));
    return false;
  }
  return false;
}

bool HotList::lbChapters_CellKeyDown(int row, int column, const QString& key) {
  // Return opens the same column one row down, so that a column can be filled from top to bottom.
  // The answer is false, so the editor that had the key still handles it.
  if (isKey(key, 13)) {
    if (row < lbChapters->rowCount() - 1) {
      QTableWidgetItem* below = lbChapters->item(row + 1, column);
      lbChapters->setCurrentItem(below);
      lbChapters->editItem(below);
    }
    return false;
  }
  if (isKey(key, 8) || isKey(key, 9)) return false;
  if (key == QLatin1String("^") || key == QLatin1String("|")) return true;
  // Needs a key that is not empty; ChapterDelegate makes sure of that before it calls.
  const ushort code = key.at(0).unicode();
  if (code >= '0' && code <= '9') return false;
  // Arrows and Delete edit within the cell.
  if (code == 127 || (code >= 28 && code <= 31)) return false;
  // Characters other than digits are let through only in the title column, so the first-page
  // column takes digits alone.
  return column != 3;
}

void HotList::lbChapters_CellLostFocus(int, int) {}

// ---- In-place boxes ----

void HotList::UpdateIPVBox(int row, int left, int top, int width, int height) {
  Pages& p = pages_;
  const Settings& s = settings();
  p.update();
  const QString link = s.HotLinkText;
  const authoring::InPlaceLinkFile kind = authoring::InPlaceFileFor(link, p.CurPage);
  const platform::FolderItem folder = p.display().BookFolder();
  const QString shownPath = folder.Path() + QLatin1Char('/') + kind.fileName;
  if (kind.video) {
    // The fitted size goes both into the cells and into the record built below, so table and file
    // agree.
    authoring::ApplyIPSizing(s.IPSizingMode, width, height);
    lbHot->SetCell(row, 2, QString::number(left));
    lbHot->SetCell(row, 3, QString::number(top));
    lbHot->SetCell(row, 4, QString::number(width));
    lbHot->SetCell(row, 5, QString::number(height));
  }
  const QString record = authoring::InPlaceRecord(kind.tag, left, top, width, height, link);
  // Comes after the cells are set: a row without a link still gets its size but has no file to
  // write.
  if (link.isEmpty()) return;
  // The name comes from the row's link: it must name a file of the book folder itself.
  const std::optional<platform::FolderItem> file = platform::SafeChild(folder, kind.fileName);
  if (!file || hotspots::BreaksRecord(link)) {
    platform::host().MsgBox(kCouldNotWrite + shownPath);
    return;
  }
  if (file->Exists()) {
    // Adds the owner's write permission to whatever the file has, so that a read-only file can be
    // replaced.
    QFile f(file->Path());
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
  }
  if (!file->WriteAllAtomic(record.toUtf8())) platform::host().MsgBox(kCouldNotWrite + file->Path());
}

// Called from the toggled signal, so it also runs when code checks a button, as Layout and
// Event_Open do.
void HotList::rbIPSizing_MouseDown(int index) { settings().IPSizingMode = index; }

void HotList::RadioButton1_Action() {
  // 2 is the value of the Thick button and 1 that of Thin. It is set before the refresh so that
  // the outlines are redrawn with the new mode.
  settings().PermRectMode = 2;
  pages_.Page->update();
  pages_.hotspots().ARefreshAllRectangles();
  StopRedrawHotSpot();
}

void HotList::RadioButton2_Action() {
  settings().PermRectMode = 1;
  pages_.Page->update();
  pages_.hotspots().ARefreshAllRectangles();
  StopRedrawHotSpot();
}

// ---- Answers and drawing state ----

void HotList::ShowAnswersInTextBoxes() {
  Pages& p = pages_;
  const Settings& s = settings();
  for (int i = 0; i < PageAreaControls::kFieldCount; ++i)
    for (EditFieldTag* f : {p.txtAnswer[i], p.txtAnswerB[i], p.txtAnswerC[i], p.txtQCM[i]}) f->setVisible(false);
  // One running index for each answer kind; starting at -1 gives the first row of a kind box 0.
  int counters[4] = {-1, -1, -1, -1};
  const double Z = s.ZoomFactor;
  // Half of the zoomed top adjustment, cut to a whole number: 10 at a zoom of 1.5 gives 7.
  const int D = s.PageTopAdjust * s.ZoomFactor / 2;
  for (int r = 0; r < lbHot->ListCount(); ++r) {
    const RecordKind kind = hotspots::KindOf(lbHot->Cell(r, 1));
    if (!hotspots::IsAnswerField(kind)) continue;
    // The subtraction holds only while the four answer kinds stand side by side in RecordKind with
    // QCM first.
    const int k = ++counters[int(kind) - int(RecordKind::QCM)];
    // Rows beyond the last box stay in the table and are saved, but get no box on the page.
    if (k >= PageAreaControls::kFieldCount) continue;
    EditFieldTag* f = fieldsOf(p, kind)[k];
    f->setText(lbHot->Cell(r, 6));
    const double L = Val(lbHot->Cell(r, 2)), Y = Val(lbHot->Cell(r, 3)), W = Val(lbHot->Cell(r, 4)),
                 H = Val(lbHot->Cell(r, 5));
    // Scales the row's page coordinates by the zoom and shifts them into the window: a left of 100
    // at zoom 1.5 with a LeftOffset of 20 gives 170. The top also takes in D and the place of the
    // page in the window.
    SetWindowBounds(f, Trunc(L * Z + p.LeftOffset),
                    Trunc(Y * Z + p.TopOffset + D - 2 + WindowTop(p.Page) - p.PageOriginTop), Trunc(W * Z + 1),
                    Trunc(H * Z + 2));
    f->setVisible(true);
  }
}

// Also empties HotLinkText, so code that needs a link text there has to set it after this call, as
// lbHot_CellLostFocus does before UpdateIPVBox.
void HotList::StopRedrawHotSpot() {
  Settings& s = settings();
  s.HotListSelectedRow = -2;
  bbRedraw->setChecked(false);
  s.RedrawHotSpotRow = -2;
  s.DrawStartX = s.DrawStartY = s.DrawWidth = s.DrawHeight = 0;
  s.HotLinkText.clear();
  pages_.setCursor(Qt::ArrowCursor);
}
