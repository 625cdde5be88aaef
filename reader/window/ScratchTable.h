#pragma once
// The shared scratch table (lbDat and the other hidden lists): rows of text cells that
// widen as needed. Each reader clears it and fills it from the file it reads; the rows
// last only until the next reader runs.

#include <QString>
#include <QStringList>
#include <QVector>

class ScratchTable {
 public:
  void DeleteAllRows() { rows_.clear(); }
  int ListCount() const { return int(rows_.size()); }
  void AddRow(const QString& first) { rows_.push_back(QStringList{first}); }
  void AddRow(const QStringList& cells) { rows_.push_back(cells); }
  QString Cell(int row, int column) const {
    if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_[row].size()) return QString();
    return rows_[row][column];
  }
  void SetCell(int row, int column, const QString& text) {
    if (row < 0 || column < 0) return;
    while (rows_.size() <= row) rows_.push_back(QStringList{});
    QStringList& r = rows_[row];
    while (r.size() <= column) r.append(QString());
    r[column] = text;
  }
  int CellCount(int row) const { return row >= 0 && row < rows_.size() ? int(rows_[row].size()) : 0; }
  const QStringList& Row(int row) const { return rows_[row]; }

 private:
  QVector<QStringList> rows_;
};
