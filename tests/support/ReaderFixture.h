#pragma once
// What the folder fixtures share: the book (a temporary program folder, the cipher bound),
// fresh settings over it, a scripted host, and the reader window when a fixture opens one.
// Each folder's fixture builds on it and adds only what its own tests need.

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "BookFixture.h"
#include "app/App.h"
#include "platform/ScriptedHost.h"
#include "window/Pages.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace readerfixture {
// Polls every 10 ms for a modal window of the given type: calls found with it once it is
// there, or gives up after tries polls, closing whatever is modal, so that a test cannot hang.
void PollForModal(const std::function<bool(QWidget*)>& found, int tries);
}  // namespace readerfixture

// Runs step once on the modal window of type T as soon as it is shown (the code under test
// shows it modally, so the test acts on it from the event loop).
template <class T>
void WhenModal(std::function<void(T&)> step, int tries = 300) {
  readerfixture::PollForModal(
      [step](QWidget* modal) {
        auto* d = dynamic_cast<T*>(modal);
        if (d) step(*d);
        return d != nullptr;
      },
      tries);
}

class ReaderFixture : public ::testing::Test {
 public:
  // Points HOME at a temporary folder made once for this test program, for the rest of its
  // run (the pointer file of one test process never meets another's).
  static void UsePrivateHome();

  // A picture of the given size, as the bytes of a PNG file.
  static QByteArray Png(const QSize& size, const QColor& colour = Qt::darkCyan);
  // What the file at path holds; missing when it cannot be read.
  static QByteArray Bytes(const QString& path, const QByteArray& missing = QByteArray());
  // Writes the file whole, making its folder first.
  static void WriteFile(const QString& path, const QByteArray& bytes);
  // Takes back the tracking pointer, the saved instructor and any write check a test set.
  static void ForgetTracking();

  Pages& p() { return *pages; }
  platform::ScriptedHost& h() { return host.host; }
  // The text of every message shown so far.
  QStringList Texts() const;

  // A file of the program folder, and one of the book folder "Book" in it; WriteBookFile
  // writes one there.
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString BookPath(const QString& name) const { return dir.filePath(QStringLiteral("Book/") + name); }
  platform::FolderItem WriteBookFile(const QString& name, const QByteArray& bytes = QByteArray("x"));

  // A tracking file of the program folder holding text, named by the pointer file and
  // current in the settings.
  QString CurrentFile(const QString& name, const QString& text);

 protected:
  // Settings as a fresh start leaves them, over the program folder; no tracking pointer,
  // saved instructor or write check is left from before.
  void SetUp() override;
  void TearDown() override;

  // A book "Book" under titleId, read from its folder in the program folder, which is made.
  Settings& LocalBook(const QString& titleId = QString());
  // The same book read by a student whose tracking file starts with header.
  Settings& StudentBook(const QString& titleId, const QString& header);
  // The same book given as the single file "Book.vlf" beside its folder.
  Settings& SingleFileBook(const QString& titleId = QString());
  // The per-user folders (preferences, documents) checked and found writable.
  static Settings& UserFoldersWritable();
  // A program folder of its own for the next case of a table (the window goes first).
  void NewProgramFolder();
  // The reader window, without its open event.
  Pages& OpenWindow();

 public:
  platform::ScopedHost host;
  BookFixture book;
  // The program folder: the book's temporary folder.
  QTemporaryDir& dir = book.dir;
  std::unique_ptr<Pages> pages;
};
