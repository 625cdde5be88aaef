#pragma once
// A reader window over a book folder of its own, without the open event, on the scripted
// host's 1280 x 1024 screen, and helpers that write page pictures. Tests set the running
// state they need and call the methods directly.

#include <QBuffer>
#include <QColor>
#include <QImage>

#include "ReaderFixture.h"
#include "display/PageDisplay.h"

class DisplayFixture : public ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    LocalBook().VLFBookFlag = true;
    // No in-page movie is showing.
    OpenWindow().mp->setVisible(false);
  }

  PageDisplay& d() { return pages->display(); }

  // Page pictures page1.pag … pageN.pag, each of its own shade.
  void WritePages(int count, const QSize& size = QSize(300, 400)) {
    for (int n = 1; n <= count; ++n) WriteBookFile(QStringLiteral("page%1.pag").arg(n), Png(size, Shade(n)));
    p().LastPage = count;
  }
  static QColor Shade(int n) { return QColor(10 * n % 256, 100, 200); }

  // The colour the page canvas shows at a point of its picture.
  QColor PageColourAt(int x, int y) const { return pages->Page->Backdrop.toImage().pixelColor(x, y); }
};
