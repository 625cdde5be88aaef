#pragma once
// The hot list: a table view over the current page's records, one row per record with
// the cells "#", Type, Left, Top, Width, Height, Link and Stamp. Rows are read and
// written by row and column like the other lists; cells open their editor only when the
// window's click handler asks, and the editor's keys, the end of an edit and the editor
// leaving its cell go to the window's handlers.

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>

#include <functional>

class HotListModel : public QAbstractTableModel {
 public:
  static constexpr int kColumns = 8;
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int ListCount() const { return int(rows_.size()); }
  QString Cell(int row, int column) const;
  void SetCell(int row, int column, const QString& text);
  void AddRow(const QStringList& cells);
  void InsertRow(int row, const QStringList& cells);
  void RemoveRow(int row);
  void DeleteAllRows();
  QStringList Row(int row) const { return row >= 0 && row < rows_.size() ? rows_[row] : QStringList(); }
  void SwapRows(int a, int b);

  // Asked before an edited text goes into its cell; false keeps the cell as it was.
  std::function<bool(int row, int column, const QString& text)> AcceptEdit;

 private:
  QVector<QStringList> rows_;
};

class HotListTable : public QTableView {
 public:
  explicit HotListTable(QWidget* parent = nullptr);

  HotListModel& model() { return model_; }
  const HotListModel& model() const { return model_; }

  // The row operations of the list control.
  int ListCount() const { return model_.ListCount(); }
  QString Cell(int row, int column) const { return model_.Cell(row, column); }
  void SetCell(int row, int column, const QString& text) { model_.SetCell(row, column, text); }
  void AddRow(const QStringList& cells) { model_.AddRow(cells); }
  void RemoveRow(int row) { model_.RemoveRow(row); }
  void DeleteAllRows() { model_.DeleteAllRows(); }
  QStringList Row(int row) const { return model_.Row(row); }
  // Makes one row the selected row of the list (-1: none).
  void SelectRow(int row);
  int SelectedRow() const;
  // Opens the cell editor on a cell (only the editable columns have one).
  void EditCell(int row, int column);
  // The editor open now, if any, and its cell.
  class QLineEdit* OpenEditor() const { return editor_; }
  int EditRow() const { return editRow_; }
  int EditColumn() const { return editColumn_; }
  // Takes the open editor's text into its cell now (the editor stays open).
  void CommitEditor();

  // The window's handlers.
  std::function<void(int row, int column)> CellClick;
  std::function<bool(int row, int column, const QString& key)> CellKeyDown;  // true consumes
  std::function<void(int row, int column)> CellAction;                       // an edit ended
  std::function<void(int row, int column)> CellLostFocus;                    // the editor left

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  friend class HotListDelegate;
  HotListModel model_;
  class HotListDelegate* delegate_ = nullptr;
  class QLineEdit* editor_ = nullptr;
  int editRow_ = -1;
  int editColumn_ = -1;
};
