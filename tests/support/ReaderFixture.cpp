/*
 * Prepares what a reader test runs on: settings bound to a temporary program folder, files in it,
 * a tracking file with its pointer, and the reader window. SetUp replaces the application's
 * settings and clears tracking state; after it a test calls the book helpers, which change those
 * same shared settings, and then opens the window. StudentBook and SingleFileBook both start from
 * LocalBook.
 */
#include "ReaderFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "tracking/TrackingStore.h"

// The timer has no parent and deletes itself when done. found is also called with null while
// nothing is modal, so it has to accept that. With 300 tries at 10 ms a test waits about 3
// seconds; the failure comes on the 301st miss, and closing the modal window lets the code that
// showed it go on.
void readerfixture::PollForModal(const std::function<bool(QWidget*)>& found, int tries) {
  auto* poll = new QTimer;
  auto polls = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, polls, found, tries] {
    QWidget* modal = QApplication::activeModalWidget();
    if (found(modal)) {
      poll->stop();
      poll->deleteLater();
    } else if (++*polls > tries) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "the expected window was not shown";
      if (modal) modal->close();
    }
  });
  poll->start(10);
}

void ReaderFixture::UsePrivateHome() {
  static QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
}

QByteArray ReaderFixture::Png(const QSize& size, const QColor& colour) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return bytes;
}

QByteArray ReaderFixture::Bytes(const QString& path, const QByteArray& missing) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : missing;
}

// A failed ASSERT leaves only this function: the caller goes on, and WriteBookFile still returns
// its item.
void ReaderFixture::WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size());
}

void ReaderFixture::ForgetTracking() {
  tracking::SetWriteCheck(nullptr);
  tracking::PointerFile().Delete();
  tracking::InstructorFile().Delete();
}

QStringList ReaderFixture::Texts() const {
  QStringList texts;
  for (const auto& m : host.host.messages) texts << m.text;
  return texts;
}

platform::FolderItem ReaderFixture::WriteBookFile(const QString& name, const QByteArray& bytes) {
  WriteFile(BookPath(name), bytes);
  return platform::FolderItem(BookPath(name));
}

// The file is written before the pointer names it. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
QString ReaderFixture::CurrentFile(const QString& name, const QString& text) {
  const QString path = Path(name);
  WriteTrackingFile(text, path);
  EXPECT_TRUE(tracking::WritePointer(path));
  settings().TrackingFilePath = path;
  return path;
}

void ReaderFixture::SetUp() {
  ASSERT_TRUE(dir.isValid());
  AppObject().settings = Settings();
  settings().ProgramFolder = platform::FolderItem(dir.path());
  ForgetTracking();
}

void ReaderFixture::TearDown() {
  pages.reset();
  ForgetTracking();
}

// An empty titleId leaves the TitleID that the settings already have.
Settings& ReaderFixture::LocalBook(const QString& titleId) {
  Settings& s = settings();
  s.BookFileName = QStringLiteral("Book");
  s.PageLoc = QStringLiteral("Local");
  if (!titleId.isEmpty()) s.TitleID = titleId;
  QDir(dir.path()).mkpath(QStringLiteral("Book"));
  return s;
}

Settings& ReaderFixture::StudentBook(const QString& titleId, const QString& header) {
  Settings& s = LocalBook(titleId);
  s.StudentHeader = header;
  return s;
}

// Only names Book.vlf; a test that reads it has to write it first.
Settings& ReaderFixture::SingleFileBook(const QString& titleId) {
  Settings& s = LocalBook(titleId);
  s.VLFBookFlag = true;
  s.VLFFileName = QStringLiteral("Book.vlf");
  s.VLFBookFile = platform::FolderItem(dir.filePath(QStringLiteral("Book.vlf")));
  return s;
}

Settings& ReaderFixture::UserFoldersWritable() {
  Settings& s = settings();
  s.PrefsFolderWritable = true;
  s.DocsFolderWritable = true;
  s.FolderRightsChecked = true;
  return s;
}

void ReaderFixture::NewProgramFolder() {
  pages.reset();
  QTemporaryDir fresh;
  // After the swap fresh owns the old folder and removes it on return.
  dir.swap(fresh);
  // Named with its class, so a derived fixture's SetUp does not run. The settings start afresh, so
  // the book has to be set up again for each case.
  ReaderFixture::SetUp();
}

// The reference holds until the window is replaced or the test ends.
Pages& ReaderFixture::OpenWindow() {
  pages = std::make_unique<Pages>();
  return *pages;
}
