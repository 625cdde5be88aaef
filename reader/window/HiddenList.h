#pragma once
// A list control that is never shown: rows of text cells read and written by row and
// column. It keeps a place in the window (other code parks it by its Top) but draws nothing.

#include <QWidget>

#include "window/ScratchTable.h"

class HiddenList : public QWidget, public ScratchTable {
 public:
  HiddenList(int columnCount, QWidget* parent = nullptr) : QWidget(parent), ColumnCount(columnCount) {
    setVisible(false);
  }

  int ColumnCount;
};
