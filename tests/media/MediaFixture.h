#pragma once
// A reader window over a book folder of its own, without the open event: settings reset,
// a scripted host, engines that only count, modal windows looked at instead of run.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "FakeMedia.h"
#include "app/App.h"
#include "display/PageDisplay.h"
#include "media/InPageMedia.h"
#include "media/MediaWindows.h"
#include "media/MoviePlayer.h"
#include "platform/ScriptedHost.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"
#include "window/WebView.h"

class MediaFixture : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    AppObject().settings = Settings();
    fakemedia::Install();
    Settings& s = settings();
    s.ProgramFolder = platform::FolderItem(dir.path());
    s.BookFileName = QStringLiteral("Book");
    s.PageLoc = QStringLiteral("Local");
    s.TitleID = QStringLiteral("BK1");
    s.WindowsVersion = QStringLiteral("Mac");
    s.VLFBookFile = platform::FolderItem(dir.path() + QStringLiteral("/Book.vlf"));
    QDir(dir.path()).mkpath(QStringLiteral("Book"));
    pages = std::make_unique<Pages>();
    pages->move(40, 20);
    pages->media().RunModal = [this](QDialog& d) { modal << d.objectName(); };
  }
  void TearDown() override { pages.reset(); }

  Pages& p() { return *pages; }
  MediaWindows& media() { return pages->media(); }
  InPageMedia& inPage() { return pages->inPageMedia(); }
  platform::ScriptedHost& h() { return host.host; }

  QString bookPath(const QString& name) const { return dir.path() + QStringLiteral("/Book/") + name; }
  platform::FolderItem WriteFile(const QString& path, const QByteArray& bytes = QByteArray("x")) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return platform::FolderItem(path);
  }
  platform::FolderItem WriteBookFile(const QString& name, const QByteArray& bytes = QByteArray("x")) {
    return WriteFile(bookPath(name), bytes);
  }
  static QRect Bounds(const QWidget* w) { return QRect(WindowLeft(w), WindowTop(w), w->width(), w->height()); }
  static fakemedia::FakePlayer& Engine(MoviePlayer& player) { return *fakemedia::EngineOf(player); }

  QTemporaryDir dir;
  platform::ScopedHost host;
  std::unique_ptr<Pages> pages;
  QStringList modal;  // object names of the modal windows shown
};
