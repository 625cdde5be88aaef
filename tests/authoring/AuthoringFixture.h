#pragma once
// A reader window over a single-file fixture book, with the settings the open event would
// have set (the book file, its folder, the page), for driving the hot-list window.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include <sys/resource.h>

#include "BookFixture.h"
#include "app/App.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "authoring/AuthoringMode.h"
#include "authoring/HotList.h"
#include "platform/Base64Forms.h"
#include "platform/ScriptedHost.h"
#include "window/Pages.h"

// While it lives, no file of this process may grow past limit bytes: a write beyond it
// fails part way, as on a full disk, inside the platform layer's atomic write.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = old_;
    l.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

class AuthoringFixture : public ::testing::Test {
 public:
  static QByteArray Png(const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
  }

 protected:
  void SetUp() override {
    AppObject().settings = Settings();
    Settings& s = settings();
    s.ProgramFolder = book.folder();
    s.BookFileName = QStringLiteral("Book");
    s.VLFBookFlag = true;
    s.VLFFileName = QStringLiteral("Book.vlf");
    s.VLFBookFile = book.folder().Child(QStringLiteral("Book.vlf"));
    s.PageLoc = QStringLiteral("Local");
    QDir(book.path()).mkpath(QStringLiteral("Book"));
    pages = std::make_unique<Pages>();
    pages->lbTitles.AddRow(QStringLiteral("Book.vlf"));
    pages->CurPage = 4;
  }
  void TearDown() override { pages.reset(); }

  Pages& p() { return *pages; }
  // The hot-list window of authoring mode (made, and its open event run, on first use).
  HotList& list() {
    settings().AuthoringMode = true;
    return p().authoring().HotListWindow();
  }

  QString bookPath(const QString& name) const { return book.path() + QStringLiteral("/Book/") + name; }
  QByteArray ReadBookFile(const QString& name) const {
    QFile f(bookPath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QByteArray BookBytes() const {
    QFile f(book.path() + QStringLiteral("/Book.vlf"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The deciphered text of the book file as it stands.
  QString BookText() const {
    return QString::fromUtf8(
        Decrypt(platform::DecodeBase64(BookBytes()), keys::SingleFileBookPassword(QStringLiteral("Book.vlf")), 0));
  }
  QStringList MessageTexts() const {
    QStringList texts;
    for (const auto& m : host.host.messages) texts << m.text;
    return texts;
  }

  platform::ScopedHost host;
  BookFixture book;
  std::unique_ptr<Pages> pages;
};
