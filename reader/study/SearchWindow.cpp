/*
 * Shows the hits for the term in the toolbar's search field and lets the reader choose a page.
 * Event_Open has the book's search text find the hit lines and hands them to the model, which
 * works out labels and line text as the view asks for them. Clicks and keys reach the handlers
 * through signals and an event filter. A choice goes into the shared settings as SearchPage or
 * SearchRomanPage, and Continue, Cancel, a double click and an empty list all end in CloseWindow.
 * The dialog's result is the same each way, so the outcome is read from those settings.
 */
#include "SearchWindow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeView>

#include "app/App.h"
#include "study/StudyAids.h"
#include "tracking/TrackingDialog.h"
#include "window/Controls.h"
#include "window/Pages.h"

// The model takes over the hit list but keeps only a pointer to the text. The swap sits between
// begin and end of a reset, so the view drops its old indexes before it asks for new rows.
void SearchHitModel::SetHits(const study::SearchText* text, QVector<study::SearchText::HitLine> hits, int fmPages) {
  beginResetModel();
  text_ = text;
  hits_ = std::move(hits);
  fmPages_ = fmPages;
  endResetModel();
}

// Works out label and line from the stored hit at each call; a row out of range, or a model not
// yet filled, gives a default hit.
study::SearchHit SearchHitModel::Hit(int row) const {
  if (!text_ || row < 0 || row >= hits_.size()) return {};
  return text_->HitOf(hits_[row], fmPages_);
}

// A valid parent has no rows: the tree view shows a flat table, and without this each row would
// appear to have children.
int SearchHitModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(hits_.size()); }
int SearchHitModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant SearchHitModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= hits_.size() || role != Qt::DisplayRole) return QVariant();
  // The label needs only the page number, so the first column is drawn without fetching the line's
  // text.
  if (index.column() == 0) return study::SearchText::PageLabel(hits_[index.row()].page, fmPages_);
  return Hit(index.row()).line;
}

QVariant SearchHitModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  return section == 0 ? QStringLiteral("Page") : QStringLiteral("Text");
}

Search::Search(Pages& pages)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      pages_(pages) {
  // The window is deleted once closed, so a caller must not use its pointer after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Search"));
  setModal(true);
  setFixedSize(800, 400);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);

  auto button = [this](const QString& caption, int left) {
    auto* b = new PushButton(this);
    b->setText(caption);
    b->setGeometry(left, 358, 100, 22);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
  };
  pbCancel = button(QStringLiteral("Ca&ncel"), 680);
  pbContinue = button(QStringLiteral("&Continue"), 561);
  pbContinue->setEnabled(false);
  lbPages = new QTreeView(this);
  lbPages->setGeometry(5, 1, 790, 346);
  lbPages->setRootIsDecorated(false);
  lbPages->setItemsExpandable(false);
  // Lets the view take one row's height for all, without measuring every hit in a long list.
  lbPages->setUniformRowHeights(true);
  lbPages->setSortingEnabled(false);
  lbPages->setSelectionMode(QAbstractItemView::SingleSelection);
  lbPages->setSelectionBehavior(QAbstractItemView::SelectRows);
  lbPages->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lbPages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbPages->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lbPages->setTextElideMode(Qt::ElideRight);
  model_ = new SearchHitModel(this);
  lbPages->setModel(model_);
  setTabOrder(pbCancel, pbContinue);
  setTabOrder(pbContinue, lbPages);

  QObject::connect(pbCancel, &QPushButton::clicked, this, [this] { pbCancel_Action(); });
  QObject::connect(pbContinue, &QPushButton::clicked, this, [this] { pbContinue_Action(); });
  QObject::connect(lbPages, &QAbstractItemView::clicked, this,
                   [this](const QModelIndex& index) { lbPages_CellClick(index.row(), index.column()); });
  // Keys arrive at the view itself but mouse events at its viewport, so both need the filter.
  lbPages->installEventFilter(this);
  lbPages->viewport()->installEventFilter(this);
}

void Search::Event_Open() {
  Pages& p = pages_;
  const Settings& s = settings();
  move(PlaceOverReader(ReaderFrame(&p), size(), s.CenterDialogBoxes));
  if (s.PlatformName == QLatin1String("Mac")) SwapLeft(pbContinue, pbCancel);
  const QString term = p.tfSearch->text();
  const study::SearchText& text = p.study().SearchIndexText();
  model_->SetHits(&text, text.HitLines(term, study::SearchPageMarker(s.VLFFileName), p.DeductCoverFromLastPage),
                  p.FMPages);
  lbPages->header()->setVisible(true);
  lbPages->header()->setSectionsClickable(false);
  lbPages->header()->setStretchLastSection(true);
  // Five per cent in whole numbers: 790 * 5 / 100 gives 39 pixels, and the stretched last column
  // takes the rest.
  lbPages->setColumnWidth(0, lbPages->width() * 5 / 100);
}

QString Search::Cell(int row, int column) const {
  if (row < 0 || row >= model_->rowCount()) return QString();
  const study::SearchHit h = model_->Hit(row);
  return column == 0 ? h.label : h.line;
}

// With no hits there is nothing to choose, so the window closes itself. Both activation and the
// timer in showEvent lead here; closing_ makes the later call harmless.
void Search::Event_Activate() {
  if (closing_ || model_->rowCount() > 0) return;
  CloseWindow();
  DoEventsTwice();
}

bool Search::lbPages_CellClick(int row, int) {
  if (row < 0 || row >= model_->rowCount()) return false;
  Settings& s = settings();
  // The choice is read back from the label shown in the row. A plain page number also clears any
  // roman label left by an earlier click.
  const study::SearchChoice c = study::ChoiceForLabel(Cell(row, 0));
  if (!c.roman) {
    s.SearchPage = c.page;
    s.SearchRomanPage.clear();
  } else if (!c.romanLabel.isEmpty()) {
    s.SearchRomanPage = c.romanLabel;
  } else {
    // A front-matter row beyond the labels the page field reads chooses nothing, and so
    // no earlier click's page either.
    s.SearchPage = 0;
    s.SearchRomanPage.clear();
  }
  pbContinue->setEnabled(true);
  return false;
}

void Search::lbPages_DoubleClick(int row) {
  if (row >= 0 && row < model_->rowCount()) settings().SearchPage = study::ChoiceForLabel(Cell(row, 0)).page;
  CloseWindow();
  DoEventsTwice();
}

bool Search::lbPages_KeyDown(const QString& key) {
  // The button is enabled by the first click on a row, so Return does nothing until then.
  if (key.size() == 1 && (key[0].unicode() == 13 || key[0].unicode() == 3) && pbContinue->isEnabled())
    pbContinue->click();
  return false;
}

void Search::pbContinue_Action() {
  CloseWindow();
  DoEventsTwice();
}

void Search::pbCancel_Action() {
  Settings& s = settings();
  // Wipes what earlier clicks stored; closing alone would leave that choice standing.
  s.SearchPage = 0;
  s.SearchRomanPage.clear();
  CloseWindow();
  DoEventsTwice();
}

void Search::CloseWindow() {
  if (closing_) return;
  // Set before done, so that an activation arriving while the window closes cannot close it again.
  closing_ = true;
  done(QDialog::Accepted);
}

bool Search::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QDialog::event(e);
}

void Search::showEvent(QShowEvent* e) {
  // The timer fires from the event loop, after the show is complete, and is dropped if the window
  // is destroyed first.
  QDialog::showEvent(e);
  // Not every desktop activates a new window: an empty list closes itself all the same.
  QTimer::singleShot(0, this, [this] { Event_Activate(); });
}

bool Search::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lbPages && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      lbPages_KeyDown(KeyText(k));
      // Return stops here, so neither the view nor the dialog handles it as well.
      return true;
    }
  }
  if (watched == lbPages->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    const QModelIndex index = lbPages->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
    // A double click on the empty area below the rows passes -1, which stores no page.
    lbPages_DoubleClick(index.isValid() ? index.row() : -1);
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void Search::keyPressEvent(QKeyEvent* e) {
  // Return presses neither button, and Escape closes nothing: closing would keep the row
  // last clicked and turn the page to it.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

Search* NewSearchWindow(Pages& pages) {
  auto* w = new Search(pages);
  w->Event_Open();
  return w;
}
