#pragma once
// A reader window over a book folder of its own, without the open event: engines that only
// count, modal windows looked at instead of run.

#include "FakeMedia.h"
#include "ReaderFixture.h"
#include "display/PageDisplay.h"
#include "media/InPageMedia.h"
#include "media/MediaWindows.h"
#include "media/MoviePlayer.h"
#include "window/Controls.h"
#include "window/Timer.h"
#include "window/WebView.h"

class MediaFixture : public ReaderFixture {
 public:
  void SetUp() override {
    ReaderFixture::SetUp();
    fakemedia::Install();
    Settings& s = LocalBook(QStringLiteral("BK1"));
    s.WindowsVersion = QStringLiteral("Mac");
    s.VLFBookFile = platform::FolderItem(Path(QStringLiteral("Book.vlf")));
    OpenWindow().move(40, 20);
    pages->media().RunModal = [this](QDialog& d) { modal << d.objectName(); };
  }

  MediaWindows& media() { return pages->media(); }
  InPageMedia& inPage() { return pages->inPageMedia(); }

  // Writes a file of the test's own, making its folder, and gives it as an item.
  static platform::FolderItem WriteFile(const QString& path, const QByteArray& bytes = QByteArray("x")) {
    ReaderFixture::WriteFile(path, bytes);
    return platform::FolderItem(path);
  }
  static QRect Bounds(const QWidget* w) { return QRect(WindowLeft(w), WindowTop(w), w->width(), w->height()); }
  static fakemedia::FakePlayer& Engine(MoviePlayer& player) { return *fakemedia::EngineOf(player); }

  QStringList modal;  // object names of the modal windows shown
};
