#pragma once
// A reader window over a book folder of its own, without the open event: settings reset,
// a scripted host with a 1280 x 1024 screen, and helpers that write page pictures and
// hotspot files. Tests set the running state they need and call the methods directly.

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "app/App.h"
#include "platform/ScriptedHost.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"

class DisplayFixture : public ::testing::Test {
 public:
  static QByteArray Png(const QSize& size, const QColor& colour) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
  }

 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    AppObject().settings = Settings();
    Settings& s = settings();
    s.ProgramFolder = platform::FolderItem(dir.path());
    s.BookFileName = QStringLiteral("Book");
    s.PageLoc = QStringLiteral("Local");
    s.VLFBookFlag = true;
    QDir(dir.path()).mkpath(QStringLiteral("Book"));
    pages = std::make_unique<Pages>();
    // No in-page movie is showing.
    pages->mp->setVisible(false);
  }
  void TearDown() override { pages.reset(); }

  Pages& p() { return *pages; }
  PageDisplay& d() { return pages->display(); }

  QString bookPath(const QString& name) const { return dir.path() + QStringLiteral("/Book/") + name; }

  void WriteBookFile(const QString& name, const QByteArray& bytes) {
    QFile f(bookPath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }

  // Page pictures page1.pag … pageN.pag, each of its own shade.
  void WritePages(int count, const QSize& size = QSize(300, 400)) {
    for (int n = 1; n <= count; ++n) WriteBookFile(QStringLiteral("page%1.pag").arg(n), Png(size, Shade(n)));
    p().LastPage = count;
  }
  static QColor Shade(int n) { return QColor(10 * n % 256, 100, 200); }

  // The colour the page canvas shows at a point of its picture.
  QColor PageColourAt(int x, int y) const { return pages->Page->Backdrop.toImage().pixelColor(x, y); }

  QTemporaryDir dir;
  platform::ScopedHost host;
  std::unique_ptr<Pages> pages;
};
