#pragma once
// A reader window over a book folder of its own, for the study aids: settings reset, a
// scripted host, helpers that write book and per-user files, and a way to act on the modal
// windows the aids show.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "BookFixture.h"
#include "app/App.h"
#include "platform/ScriptedHost.h"
#include "platform/SpecialFolders.h"
#include "study/Defbox.h"
#include "study/StudyAids.h"
#include "study/Notes.h"
#include "window/Pages.h"

// Runs step once on the modal window of type T as soon as it is shown; gives up after a
// few seconds, closing whatever is modal, so that a test cannot hang.
template <class T>
void WhenModal(std::function<void(T&)> step) {
  auto* poll = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, step] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* d = dynamic_cast<T*>(modal)) {
      poll->stop();
      poll->deleteLater();
      step(*d);
    } else if (++*tries > 300) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "the expected window was not shown";
      if (modal) modal->close();
    }
  });
  poll->start(10);
}

class StudyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    AppObject().settings = Settings();
    Settings& s = settings();
    s.ProgramFolder = platform::FolderItem(dir.path());
    s.BookFileName = QStringLiteral("Book");
    s.VLFFileName = QStringLiteral("Book.vlf");
    s.VLFBookFile = platform::FolderItem(dir.path() + QStringLiteral("/Book.vlf"));
    s.PageLoc = QStringLiteral("Local");
    s.VLFBookFlag = true;
    s.TitleID = QStringLiteral("GEO");
    s.PrefsFolderWritable = true;
    s.DocsFolderWritable = true;
    s.FolderRightsChecked = true;
    QDir(dir.path()).mkpath(QStringLiteral("Book"));
    pages = std::make_unique<Pages>();
    pages->mp->setVisible(false);
  }
  void TearDown() override {
    CloseDefbox();
    if (Notes* n = OpenNotesWindow()) n->CloseForShutdown();
    pages.reset();
  }

  Pages& p() { return *pages; }
  StudyAids& study() { return pages->study(); }
  platform::ScriptedHost& h() { return host.host; }

  void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  void WriteBookFile(const QString& name, const QByteArray& bytes) {
    WriteFile(dir.path() + QStringLiteral("/Book/") + name, bytes);
  }
  static QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

  QTemporaryDir dir;
  platform::ScopedHost host;
  std::unique_ptr<Pages> pages;
};
