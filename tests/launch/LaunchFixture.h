#pragma once
// A reader window over an empty program folder, with the home folder (and with it the
// preferences and documents folders) moved to a temporary one, a scripted host and
// folder rights that tests can refuse.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

#include "app/App.h"
#include "platform/FolderRights.h"
#include "platform/ScriptedHost.h"
#include "platform/SpecialFolders.h"
#include "window/Pages.h"

class ScopedHome {
 public:
  ScopedHome() : previous_(qgetenv("HOME")) { qputenv("HOME", dir_.path().toUtf8()); }
  ~ScopedHome() { qputenv("HOME", previous_); }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
};

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppObject().settings = Settings();
    settings().ProgramFolder = platform::FolderItem(program.path());
    settings().BookFileName = QStringLiteral("Book");
    settings().TitleID = QStringLiteral("BIO1");
    pages = std::make_unique<Pages>();
  }
  void TearDown() override { pages.reset(); }

  static void Write(const platform::FolderItem& file, const QByteArray& bytes) {
    QDir().mkpath(file.Parent().Path());
    QFile f(file.Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.Path().toStdString();
    f.write(bytes);
  }
  static QByteArray Read(const platform::FolderItem& file) { return file.ReadAll(); }

  platform::FolderItem Program(const QString& name) const { return settings().ProgramFolder.Child(name); }
  static platform::FolderItem Prefs(const QString& name) { return platform::PreferencesFolder().Child(name); }
  static platform::FolderItem Docs(const QString& name) { return platform::DocumentsFolder().Child(name); }

  ScopedHome home;
  platform::ScopedHost host;
  platform::ScopedFolderRights rights;
  QTemporaryDir program;
  std::unique_ptr<Pages> pages;
};
