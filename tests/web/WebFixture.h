#pragma once
// A reader window over a book folder of its own, without the open event, a scripted host
// and a loopback server; tests set the state they need and call the methods directly.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "LoopbackServer.h"
#include "app/App.h"
#include "platform/ScriptedHost.h"
#include "web/WebEdition.h"
#include "window/Pages.h"
#include "window/Timer.h"

class WebFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(server.IsListening());
    AppObject().settings = Settings();
    Settings& s = settings();
    s.ProgramFolder = platform::FolderItem(dir.path());
    s.BookFileName = QStringLiteral("Book");
    s.PageLoc = server.Url(QStringLiteral("/book/"));
    s.TempFolderWritable = true;
    s.VLFBookFlag = true;
    QDir(dir.path()).mkpath(QStringLiteral("Book"));
    pages = std::make_unique<Pages>();
  }
  void TearDown() override { pages.reset(); }

  Pages& p() { return *pages; }
  WebEdition& web() { return pages->web(); }
  QString bookPath(const QString& name) const { return dir.path() + QStringLiteral("/Book/") + name; }
  QStringList Texts() const {
    QStringList t;
    for (const auto& m : host.host.messages) t << m.text;
    return t;
  }

  QTemporaryDir dir;
  platform::ScopedHost host;
  LoopbackServer server;
  std::unique_ptr<Pages> pages;
};
