// File copies out of the book folder, second books beside it, and pictures.

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "ActivationFixture.h"
#include "LoopbackServer.h"
#include "app/SecondaryLaunch.h"
#include "app/FolderRightsCheck.h"
#include "platform/SpecialFolders.h"

namespace {

using platform::Answer;

class Files : public ActivationFixture {
 public:
  void SetUp() override {
    ActivationFixture::SetUp();
    WriteBookFile(QStringLiteral("notes.txt"), "from the book");
    target = dir.path() + QStringLiteral("/target");
    QDir().mkpath(target);
  }
  QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  void Copy() {
    h().folderAnswers = QStringList{target};
    Click(QStringLiteral("notes.txt.cpy"));
  }
  QString target;
};

TEST_F(Files, CopiesAskFirstAndSayWhatHappened) {
  // Cancel at the question: no dialog, no message after it.
  h().msgBoxAnswers = {Answer::Cancel};
  Copy();
  EXPECT_EQ(h().messages.size(), 1);
  EXPECT_EQ(h().messages[0].text, QStringLiteral("Click OK to copy the file notes.txt to a new location.\n"));
  EXPECT_EQ(h().messages[0].caption, QStringLiteral("Copy File"));
  EXPECT_TRUE(h().fileDialogs.isEmpty());

  // Cancel in the folder dialog: silent.
  h().messages.clear();
  h().folderAnswers.clear();
  Click(QStringLiteral("notes.txt.cpy"));
  EXPECT_EQ(h().messages.size(), 1);
  ASSERT_EQ(h().fileDialogs.size(), 1);
  const auto& dialog = h().fileDialogs[0];
  const struct {
    const char* what;
    QString shown, expected;
  } captions[] = {{"title", dialog.caption, QStringLiteral("Copy File")},
                  {"prompt", dialog.prompt, QStringLiteral("Select the Destionation Folder")},
                  {"button", dialog.acceptCaption, QStringLiteral("Select")},
                  {"start", dialog.startFolder, platform::DocumentsFolder().AbsolutePath()}};
  for (const auto& c : captions) EXPECT_EQ(c.shown, c.expected) << c.what;

  // A copy into the chosen folder, unlocked there.
  QFile::setPermissions(BookPath(QStringLiteral("notes.txt")), QFile::ReadOwner);
  h().messages.clear();
  Copy();
  const QString copy = target + QStringLiteral("/notes.txt");
  EXPECT_EQ(Read(copy), QByteArray("from the book"));
  EXPECT_TRUE(QFileInfo(copy).permissions() & QFile::WriteOwner);
  EXPECT_EQ(Texts().last(), copy + QStringLiteral(" was successfully copied."));
  EXPECT_EQ(Activities().last(), QStringLiteral("notes.txt|"));

  // An existing copy, No: untouched.
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  QFile f(copy);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("mine");
  f.close();
  h().messages.clear();
  h().msgBoxAnswers = {Answer::Ok, Answer::No};
  Copy();
  EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Click OK to copy the file notes.txt to a new location.\n"),
                                     QStringLiteral("Do you want to over-write the existing copy of ") + copy +
                                         QStringLiteral("."),
                                     QStringLiteral("The existing copy  of the file ") + copy +
                                         QStringLiteral(" was not over-written.")}));
  EXPECT_EQ(Read(copy), QByteArray("mine"));

  // Yes replaces it.
  h().messages.clear();
  Copy();
  EXPECT_EQ(Read(copy), QByteArray("from the book"));
}

TEST_F(Files, ACopyThatCannotBeMadeSaysSoAndLosesNothing) {
  // A folder that cannot be written.
  h().folderAnswers = QStringList{dir.path() + QStringLiteral("/nowhere")};
  Click(QStringLiteral("notes.txt.cpy"));
  EXPECT_EQ(Texts().last(), QStringLiteral("Could not write to ") + dir.path() + QStringLiteral("/nowhere."));

  // The book's own folder: the copy would be the source itself.
  h().messages.clear();
  h().folderAnswers = QStringList{dir.path() + QStringLiteral("/Book")};
  Click(QStringLiteral("notes.txt.cpy"));
  EXPECT_TRUE(Texts().last().startsWith(QStringLiteral("Could not copy notes.txt"))) << Texts().last().toStdString();
  EXPECT_EQ(Read(BookPath(QStringLiteral("notes.txt"))), QByteArray("from the book"));

  // A source that is missing while the destination holds a file: the file stays.
  QFile f(target + QStringLiteral("/gone.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("mine");
  f.close();
  h().messages.clear();
  h().folderAnswers = QStringList{target};
  Click(QStringLiteral("gone.txt.cpy"));
  EXPECT_EQ(Texts().last(), QStringLiteral("Could not copy gone.txt to ") + target + QStringLiteral("/gone.txt."));
  EXPECT_EQ(Read(target + QStringLiteral("/gone.txt")), QByteArray("mine"));
}

TEST_F(Files, ASecondBookOpensInThisProgramWithItsLaunchOptions) {
  const QString second = dir.path() + QStringLiteral("/Volume2");
  QDir().mkpath(second);
  Click(QStringLiteral("Volume2^RIGHT.vlp"));
  ASSERT_EQ(h().startedPrograms.size(), 1);
  const auto& started = h().startedPrograms[0];
  EXPECT_EQ(started.program, QCoreApplication::applicationFilePath());
  EXPECT_EQ(started.arguments, QStringList{second});
  EXPECT_EQ(started.workingFolder, second);
  // The options were written before the start, with the position word.
  const platform::FolderItem options =
      FolderRightsCheck::PerUserFolder(settings()).Child(QLatin1String(SecondaryLaunch::kFileName));
  const QString text = QString::fromUtf8(options.ReadAll());
  EXPECT_EQ(text.split(QLatin1Char('|')).size(), 5);
  EXPECT_TRUE(text.contains(QStringLiteral("|RIGHT|")));
  EXPECT_EQ(Activities(), QStringList{QStringLiteral("Volume2|")});

  // A folder that is not there, or not beside this book: nothing starts.
  h().startedPrograms.clear();
  Click(QStringLiteral("Volume3^LEFT.vlp"));
  Click(QStringLiteral("Book/..^LEFT.vlp"));
  EXPECT_TRUE(h().startedPrograms.isEmpty());
  EXPECT_EQ(Texts().size(), 2);
}

TEST_F(Files, PicturesTakeTheirSizeWithinTheWindowsLimitsAndAreNeverEnlarged) {
  WriteBookFile(QStringLiteral("big.png"), Png(QSize(640, 480)));
  WriteBookFile(QStringLiteral("tiny.PNG"), Png(QSize(32, 32)));
  WriteBookFile(QStringLiteral("fake.png"), "not a picture");
  p().resize(1000, 700);
  const Picture& w = picture;

  Click(QStringLiteral("big.png.img"));
  EXPECT_EQ(w.title, QStringLiteral("big.png"));
  EXPECT_EQ(p().curPagename, QStringLiteral("big.png"));
  EXPECT_EQ(w.backdrop, QSize(640, 480));
  EXPECT_EQ(w.bounds.left(), ReaderLeft() + (p().display().WindowWidth() - 640) / 2);
  EXPECT_EQ(w.bounds.top(), 100);
  EXPECT_EQ(Activities(), QStringList{QStringLiteral("big.png.img|")});

  Click(QStringLiteral("tiny.PNG.img"));
  EXPECT_EQ(w.bounds.size(), QSize(64, 64));
  EXPECT_EQ(w.backdrop, QSize(32, 32));

  // Left and right edges follow the reader window where the window system put it.
  struct Case {
    const char* position;
    int readerLeft;
    int fromReader;  // the window's left, from the reader's left unless fromScreen
    bool fromScreen;
  } cases[] = {
      {"LEFT", 40, 10, false},
      {"RIGHT", 40, 1000 - 640 - 10, false},
      {"CENTER", -400, 10, true},         // would start left of 10
      {"", 1000, 1280 - 640 - 10, true},  // would reach past the screen's edge
  };
  for (const Case& c : cases) {
    settings().PagePosition = QString::fromLatin1(c.position);
    p().move(c.readerLeft, 20);
    Click(QStringLiteral("big.png.img"));
    EXPECT_EQ(w.bounds.left(), c.fromScreen ? c.fromReader : ReaderLeft() + c.fromReader) << c.position;
  }

  // No picture, no window and no message.
  h().messages.clear();
  Click(QStringLiteral("fake.png.img"));
  Click(QStringLiteral("absent.png.img"));
  EXPECT_TRUE(h().messages.isEmpty());
}

TEST_F(Files, AWebBookFetchesAPictureTheCacheLacks) {
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  settings().PageLoc = server.Url(QStringLiteral("/book/"));
  server.Serve(QStringLiteral("/book/basalt.png"), Png(QSize(200, 100)));
  Click(QStringLiteral("basalt.png.img"));
  EXPECT_EQ(server.Requests(QStringLiteral("/book/basalt.png")), 1);
  EXPECT_EQ(picture.title, QStringLiteral("basalt.png"));
  EXPECT_EQ(picture.backdrop, QSize(200, 100));
  // Once in the cache it is not fetched again.
  Click(QStringLiteral("basalt.png.img"));
  EXPECT_EQ(server.Requests(QStringLiteral("/book/basalt.png")), 1);

  // A local web page of the book is fetched the same way before it is opened.
  server.Serve(QStringLiteral("/book/rocks.htm"), "<p>rocks</p>");
  Click(QStringLiteral("rocks.htm.web"));
  EXPECT_EQ(server.Requests(QStringLiteral("/book/rocks.htm")), 1);
  EXPECT_EQ(Read(BookPath(QStringLiteral("rocks.htm"))), QByteArray("<p>rocks</p>"));
  EXPECT_EQ(h().openedUrls.value(0), QUrl::fromLocalFile(BookPath(QStringLiteral("rocks.htm"))));
}

}  // namespace
