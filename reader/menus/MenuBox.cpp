/*
 * Gives the menus' modal boxes one look and keeps their buttons from answering Return.
 */
#include "MenuBox.h"

#include <QDialog>
#include <QPalette>
#include <QPushButton>

namespace menus {

void SetUpMenuBox(QDialog& box, const QString& title, int width, int height) {
  box.setWindowTitle(title);
  box.setFixedSize(width, height);
  box.setModal(true);
  // CustomizeWindowHint drops the default title bar, so the title hint has to be named again to
  // keep one.
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  QPalette pal = box.palette();
  pal.setColor(QPalette::Window, Qt::white);
  box.setPalette(pal);
  box.setAutoFillBackground(true);
}

void NoDefaultButtons(std::initializer_list<QPushButton*> buttons) {
  for (QPushButton* b : buttons) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
}

}  // namespace menus
