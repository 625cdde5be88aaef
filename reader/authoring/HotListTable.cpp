/*
 * Keeps the rows of the hot list as plain strings and runs their in-place editing. A click reaches
 * the window's CellClick handler, which can call EditCell; the delegate then makes a line edit,
 * notes it and its cell in the table, and offers its keys to CellKeyDown. When the editor loses
 * focus or is hidden, its text goes through setModelData to the model, where AcceptEdit can refuse
 * it. CellAction follows only a text that differed and was accepted, and CellLostFocus comes after
 * that commit.
 */
#include "HotListTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include "window/Controls.h"

namespace {
const char* const kHeadings[HotListModel::kColumns] = {"#", "Type", "Left", "Top", "Width", "Height", "Link", "Stamp"};

// Fills a short row up with empty cells, because SetCell indexes any column below kColumns without
// looking at the row's own length. InsertRow cuts off what is longer.
QStringList padded(QStringList cells) {
  while (cells.size() < HotListModel::kColumns) cells.append(QString());
  return cells;
}
}  // namespace

// ---- Model ----

int HotListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int HotListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant HotListModel::data(const QModelIndex& index, int role) const {
  // Both roles give the same text, so an editor's text can be compared directly with what the cell
  // shows.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
  return Cell(index.row(), index.column());
}

bool HotListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const QString text = value.toString();
  // Only edits that come through setData are put to AcceptEdit; a direct SetCell from the program
  // writes without asking.
  if (AcceptEdit && !AcceptEdit(index.row(), index.column(), text)) return false;
  SetCell(index.row(), index.column(), text);
  return true;
}

QVariant HotListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return QVariant();
  return QString::fromLatin1(kHeadings[section]);
}

Qt::ItemFlags HotListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // "#" and "Type" are never edited.
  if (index.column() >= 2) f |= Qt::ItemIsEditable;
  return f;
}

// A place outside the list reads as an empty string, which a caller cannot tell from an empty
// cell.
QString HotListModel::Cell(int row, int column) const {
  if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_[row].size()) return QString();
  return rows_[row][column];
}

void HotListModel::SetCell(int row, int column, const QString& text) {
  if (row < 0 || row >= rows_.size() || column < 0 || column >= kColumns) return;
  // An unchanged text sends no signal, so writing the same value again causes no repaint.
  if (rows_[row][column] == text) return;
  rows_[row][column] = text;
  emit dataChanged(index(row, column), index(row, column));
}

void HotListModel::AddRow(const QStringList& cells) { InsertRow(int(rows_.size()), cells); }

void HotListModel::InsertRow(int row, const QStringList& cells) {
  // With three rows, 9 becomes 3 (append) and -1 becomes 0. This must come before beginInsertRows,
  // which has to announce the row really used.
  row = std::clamp(row, 0, int(rows_.size()));
  beginInsertRows(QModelIndex(), row, row);
  rows_.insert(row, padded(cells).mid(0, kColumns));
  endInsertRows();
}

void HotListModel::RemoveRow(int row) {
  if (row < 0 || row >= rows_.size()) return;
  beginRemoveRows(QModelIndex(), row, row);
  rows_.remove(row);
  endRemoveRows();
}

void HotListModel::DeleteAllRows() {
  if (rows_.isEmpty()) return;
  // The reset also makes the view drop its selection and current cell, as the old indexes no
  // longer mean anything.
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void HotListModel::SwapRows(int a, int b) {
  if (a < 0 || b < 0 || a >= rows_.size() || b >= rows_.size() || a == b) return;
  std::swap(rows_[a], rows_[b]);
  // The range must run from top to bottom: swapping 4 and 1 reports rows 1 to 4. No row move is
  // announced, so the selection stays at its row number and does not follow the swapped content.
  emit dataChanged(index(std::min(a, b), 0), index(std::max(a, b), kColumns - 1));
}

// ---- Editor ----

class HotListDelegate : public QStyledItemDelegate {
 public:
  explicit HotListDelegate(HotListTable* table) : QStyledItemDelegate(table), table_(table) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The cell is stored on the widget because the event filter gets only the widget, and by then
    // the table may already record another editor.
    editor->setProperty("row", index.row());
    editor->setProperty("column", index.column());
    editor->installEventFilter(const_cast<HotListDelegate*>(this));
    table_->editor_ = editor;
    table_->editRow_ = index.row();
    table_->editColumn_ = index.column();
    return editor;
  }

  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    // Only the recorded editor clears the record; an older one destroyed after a new one has
    // opened must leave the new entry alone.
    if (table_->editor_ == editor) {
      table_->editor_ = nullptr;
      table_->editRow_ = table_->editColumn_ = -1;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* line = static_cast<QLineEdit*>(editor);
    // An untouched text asks no handler. This also keeps CommitEditor and the later commit on
    // leaving from reporting the same edit twice.
    if (line->text() == model->data(index, Qt::EditRole).toString()) return;
    if (!model->setData(index, line->text(), Qt::EditRole))
      // Refused: the editor shows what the cell holds again.
      line->setText(model->data(index, Qt::EditRole).toString());
    else if (table_->CellAction)
      table_->CellAction(index.row(), index.column());
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* line = qobject_cast<QLineEdit*>(object);
      const auto* key = static_cast<QKeyEvent*>(event);
      if (line && table_->CellKeyDown) {
        const int row = line->property("row").toInt();
        const int column = line->property("column").toInt();
        const QString text = KeyText(key);
        if (!text.isEmpty()) {
          // The handler may delete the editor. The guard is then null and the event ends here, so
          // the base filter is not run on a dead object.
          QPointer<QLineEdit> guard(line);
          const bool consumed = table_->CellKeyDown(row, column, text);
          if (consumed || !guard) return true;
          // Return and the arrows are the handler's: the editor never closes on them.
          const QChar c = text.at(0);
          // Codes 13, 3, 30 and 31 stop here even when the handler did not consume them; other
          // keys go on to the line edit.
          if (c.unicode() == 13 || c.unicode() == 3 || (c.unicode() >= 30 && c.unicode() <= 31)) return true;
        }
      }
    }
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide) {
      auto* line = qobject_cast<QLineEdit*>(object);
      // Focus loss and hiding can both arrive for one editor, so the mark lets the commit and
      // CellLostFocus happen once. It is set before the commit, whose handlers may themselves hide
      // the editor or move the focus.
      if (line && !line->property("left").toBool()) {
        line->setProperty("left", true);
        const int row = line->property("row").toInt();
        const int column = line->property("column").toInt();
        // The view answers this signal by calling setModelData, so CellLostFocus already finds the
        // accepted text in the cell.
        emit const_cast<HotListDelegate*>(this)->commitData(line);
        if (table_->CellLostFocus) table_->CellLostFocus(row, column);
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  HotListTable* table_;
};

// ---- View ----

HotListTable::HotListTable(QWidget* parent) : QTableView(parent) {
  setModel(&model_);
  delegate_ = new HotListDelegate(this);
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // With no triggers, neither clicks nor keys open an editor by themselves; EditCell does it
  // through edit(), which works regardless of them.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  verticalHeader()->setVisible(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setSortIndicatorShown(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void HotListTable::SelectRow(int row) {
  // Clearing first means that -1 or a row past the end leaves nothing selected.
  clearSelection();
  if (row >= 0 && row < ListCount()) selectRow(row);
}

int HotListTable::SelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void HotListTable::EditCell(int row, int column) {
  const QModelIndex index = model_.index(row, column);
  if (!index.isValid() || !(model_.flags(index) & Qt::ItemIsEditable)) return;
  // Opening the same cell again keeps the editor and the text typed so far.
  if (editor_ && editRow_ == row && editColumn_ == column) return;
  setCurrentIndex(index);
  edit(index);
}

void HotListTable::CommitEditor() {
  // Calls the delegate directly, so AcceptEdit and CellAction run as at the end of an edit but
  // CellLostFocus does not. A refused text is replaced in the editor by the cell's content.
  if (editor_) delegate_->setModelData(editor_, &model_, model_.index(editRow_, editColumn_));
}

void HotListTable::mousePressEvent(QMouseEvent* e) {
  const QModelIndex index = indexAt(e->position().toPoint());
  // The base class goes first, so the selection is up to date when CellClick runs and may open an
  // editor. A press beside the cells reports nothing.
  QTableView::mousePressEvent(e);
  if (index.isValid() && CellClick) CellClick(index.row(), index.column());
}
