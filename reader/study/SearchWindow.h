#pragma once
// The search result window: every line of the book's text that holds the term typed into
// the toolbar's search field, with its page. A click chooses a row's page; Continue, Return
// or a double click closes the window with that choice, Cancel without one. Rows are shown
// by a model over the hits, so a search with many hits fills the list at once.

#include <QAbstractTableModel>
#include <QDialog>
#include <QVector>

#include "study/StudyFormats.h"

class Pages;
class PushButton;
class QTreeView;

class SearchHitModel : public QAbstractTableModel {
 public:
  explicit SearchHitModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  // The hits of a search text, which must outlive the model; rows are made as shown.
  void SetHits(const study::SearchText* text, QVector<study::SearchText::HitLine> hits, int fmPages);
  study::SearchHit Hit(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const study::SearchText* text_ = nullptr;
  QVector<study::SearchText::HitLine> hits_;
  int fmPages_ = 0;
};

class Search : public QDialog {
 public:
  explicit Search(Pages& pages);

  void Event_Open();
  void Event_Activate();
  bool lbPages_CellClick(int row, int column);
  void lbPages_DoubleClick(int row);
  bool lbPages_KeyDown(const QString& key);
  void pbContinue_Action();
  void pbCancel_Action();

  // The label (column 0) and line (column 1) of a row.
  QString Cell(int row, int column) const;
  int RowCount() const { return model_->rowCount(); }

  PushButton* pbCancel = nullptr;
  PushButton* pbContinue = nullptr;
  QTreeView* lbPages = nullptr;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void CloseWindow();

  Pages& pages_;
  SearchHitModel* model_ = nullptr;
  bool closing_ = false;
};

// A new search window over the term in the toolbar's field; the caller shows it modally.
Search* NewSearchWindow(Pages& pages);
