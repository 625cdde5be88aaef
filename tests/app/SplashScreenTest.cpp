/*
 * Drives the splash window against a temporary program folder and checks what its opening leaves
 * in the application settings, in its labels and in the messages the scripted host records. Tests
 * of a book write the title list and an enciphered configuration first and open the window
 * afterwards, because the opening reads both. The settings, the window and the current cipher
 * table are shared by the whole process, so the fixture renews the first two around each test and
 * loads the table once. Table-driven tests renew them between rows as well.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

#include "app/App.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "app/SplashScreen.h"
#include "platform/Base64Forms.h"
#include "platform/FolderItem.h"
#include "platform/ScriptedHost.h"

namespace {

using platform::FolderItem;

// The program folder lies one level below the temporary one, which leaves room for a file outside
// it, as the "../Outside.vlf" row needs.
class SplashScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CipherTable t;
    QString e;
    // Encrypt gets no table from its callers here, so the current one has to be set before the
    // first configuration is written.
    ASSERT_TRUE(CipherTable::Load(VELMORA_BIN_DIR "/libcipher.so", &t, &e)) << e.toStdString();
    CipherTable::SetCurrent(t);
  }

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // mkdir fails when the folder is already there, so reset has to remove it before it runs SetUp
    // again.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("program")));
    AppObject().settings = Settings();
    settings().ProgramFolder = FolderItem(programPath());
    // Keeps the window from putting the application's folder in place of this one.
    settings().ProgramFolderFromArgument = true;
  }

  void TearDown() override {
    // A closed splash window still exists, so without this the next opening would get the same
    // object back.
    ReleaseSplashScreenWindow();
    AppObject().settings = Settings();
  }

  // A fresh program folder and settings for the next case of a table.
  void reset() {
    TearDown();
    // The host lives for the whole test, so the messages of one row would otherwise count in the
    // next.
    scoped.host.messages.clear();
    QDir(programPath()).removeRecursively();
    SetUp();
  }

  QString programPath() const { return dir.path() + QStringLiteral("/program"); }

  static void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  void writeTitles(const QByteArray& bytes) { writeFile(programPath() + QStringLiteral("/titles.dat"), bytes); }
  // A book configuration as the authoring tool writes it: one line of Base64 of the
  // enciphered text.
  static void writeConfig(const QString& path, const QString& text, const QByteArray& password) {
    writeFile(path, platform::EncodeBase64Line(Encrypt(text.toUtf8(), password)));
  }
  void writeBook(const QString& fileName, const QString& text, const QByteArray& password) {
    writeConfig(programPath() + QLatin1Char('/') + fileName, text, password);
  }

  // Opens the splash as start-up does, with a stand-in for the reader window.
  SplashScreen& open() {
    SplashScreen& w = SplashScreenWindow();
    // The opening has already run when this is set. That is in time, because the timer acts only
    // once events are processed.
    w.showReaderWindow = [this] { ++readerShown; };
    return w;
  }

  QStringList messageTexts() const {
    QStringList texts;
    for (const auto& m : scoped.host.messages) texts << m.text;
    return texts;
  }

  platform::ScopedHost scoped;
  QTemporaryDir dir;
  int readerShown = 0;
};

TEST_F(SplashScreenTest, SingleFileBookGivesTheFiveKeysAndTheTexts) {
  writeTitles("Book.vlf\tSecond field\n");
  writeBook(QStringLiteral("Book.vlf"),
            QStringLiteral("TITLE|Old Title\r\n"
                           "title|Algebra Basics\r\n"
                           "TITLEID|ALG1\r\n"
                           "TITLEINFO|i1|i2|i3|i4|i5|i6|i7|i8|i9\r\n"
                           "COPYRIGHTS|A||B\r\n"
                           "Copyrights|C\r\n"
                           "CREDITS|\x01"
                           "Ann|\t\tBob\r\n"
                           "PAGELOC|Local\r\n"),
            keys::SingleFileBookPassword(QStringLiteral("Book.vlf")));

  SplashScreen& w = open();
  const Settings& s = settings();
  EXPECT_EQ(s.BookFileName, QStringLiteral("Book.vlf"));
  EXPECT_TRUE(s.VLFBookFlag);
  EXPECT_EQ(s.BookTitle, QStringLiteral("Algebra Basics"));
  EXPECT_EQ(s.TitleID, QStringLiteral("ALG1"));
  EXPECT_EQ(s.TitleInfo, QStringLiteral("i1\ni2\ni3\ni4\ni5\ni6\ni7\n"));
  EXPECT_EQ(s.Copyrights, QStringLiteral("A\nB\nC\n"));
  EXPECT_EQ(s.Credits, QStringLiteral("Ann\n\tBob\n"));
  EXPECT_EQ(w.lbTitlesColumnCount, 2);

  EXPECT_EQ(w.stTitle->text(), QStringLiteral("Algebra Basics"));
  // "Algebra Basics" has 14 characters, which falls in the band of 13 to 24.
  EXPECT_EQ(w.stTitle->font().pixelSize(), 22);
  // The label joins the stored lines with spaces and drops the last line end.
  EXPECT_EQ(w.stCopyright->text(), QStringLiteral("A B C"));
  EXPECT_EQ(w.stStatus->text(), QStringLiteral("Loading..."));
  EXPECT_FALSE(s.DebugMode);
  EXPECT_EQ(s.WindowsVersion, QStringLiteral("Mac"));
  EXPECT_TRUE(scoped.host.messages.isEmpty());
}

// A name ending in .vlf, in either letter case and with or without a digit behind it, is the book
// file itself. Other names get .inx added, even after an extension of their own, as book.txt does.
TEST_F(SplashScreenTest, BookNameChoosesFileAndPasswordForm) {
  struct Case {
    const char* titleLine;
    const char* file;
    bool singleFile;
  };
  const Case cases[] = {
      {"BOOK.VLF2\tx", "BOOK.VLF2", true},
      {"Book.vlf3", "Book.vlf3", true},
      {"book", "book.inx", false},
      {"book.txt", "book.txt.inx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titleLine);
    reset();
    writeTitles(QByteArray(c.titleLine) + "\r\n");
    const QString bookName = QString::fromLatin1(c.titleLine).section(QLatin1Char('\t'), 0, 0);
    // The password comes from the name in the title list, not from the file on disk: book.inx
    // takes the one for "book".
    const QByteArray password =
        c.singleFile ? keys::SingleFileBookPassword(bookName) : keys::IndexBookPassword(bookName);
    writeBook(QString::fromLatin1(c.file), QStringLiteral("TITLEID|X1\r\n"), password);

    open();
    EXPECT_EQ(settings().VLFBookFlag, c.singleFile);
    EXPECT_EQ(settings().TitleID, QStringLiteral("X1"));
    EXPECT_TRUE(scoped.host.messages.isEmpty());
  }
}

// A missing titles.dat is reported but an empty one is not, and neither names a book. With two
// lines the message comes up and the first line is used.
TEST_F(SplashScreenTest, TitleListMessages) {
  struct Case {
    std::optional<QByteArray> titles;
    QString message;  // empty: none
    QString bookFileName;
  };
  const Case cases[] = {
      {std::nullopt, QStringLiteral("No titles found"), QString()},
      {QByteArray(), QString(), QString()},
      {QByteArray("First.vlf\r\nSecond.vlf\r\n"), QStringLiteral("Multiple titles found"),
       QStringLiteral("First.vlf")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    reset();
    if (c.titles) writeTitles(*c.titles);
    // Written for every row, so the empty TitleID expected without a title list does not come from
    // a missing book.
    writeBook(QStringLiteral("First.vlf"), QStringLiteral("TITLEID|F\r\n"),
              keys::SingleFileBookPassword(QStringLiteral("First.vlf")));

    open();
    EXPECT_EQ(settings().BookFileName, c.bookFileName);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(scoped.host.messages.isEmpty());
      continue;
    }
    ASSERT_EQ(scoped.host.messages.size(), 1);
    EXPECT_EQ(scoped.host.messages[0].text, c.message);
    EXPECT_EQ(scoped.host.messages[0].caption, QStringLiteral("Title List"));
    EXPECT_EQ(scoped.host.messages[0].buttons, platform::Buttons::Ok);
    // The reading goes on with the first line's book.
    EXPECT_EQ(settings().TitleID, c.bookFileName.isEmpty() ? QString() : QStringLiteral("F"));
  }
}

TEST_F(SplashScreenTest, UnreadableConfigurationGivesNoMessageAndNoKeys) {
  const QString config = QStringLiteral("TITLE|T\r\nTITLEID|ID\r\nCOPYRIGHTS|C\r\n");
  struct Case {
    const char* what;
    const char* titleLine;
  };
  const Case cases[] = {
      {"wrong password", "Book.vlf"},
      {"missing file", "Absent.vlf"},
      {"name leaving the program folder", "../Outside.vlf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    writeTitles(c.titleLine);
    // Enciphered for another name, as after the book file was renamed.
    writeBook(QStringLiteral("Book.vlf"), config, keys::SingleFileBookPassword(QStringLiteral("Renamed.vlf")));
    // The password fits the name in the list, so this file could be deciphered if the path were
    // followed; the empty keys show that it was not.
    writeConfig(dir.path() + QStringLiteral("/Outside.vlf"), config,
                keys::SingleFileBookPassword(QStringLiteral("../Outside.vlf")));

    SplashScreen& w = open();
    EXPECT_TRUE(scoped.host.messages.isEmpty());
    EXPECT_TRUE(settings().BookTitle.isEmpty());
    EXPECT_TRUE(settings().TitleID.isEmpty());
    EXPECT_TRUE(settings().Copyrights.isEmpty());
    EXPECT_EQ(w.stTitle->text(), QStringLiteral("VelmoraReader"));
    EXPECT_EQ(w.stCopyright->text(), settings().conf_Copyright);
  }
}

TEST_F(SplashScreenTest, TitleTextPrefersTitleThenIdThenProductName) {
  struct Case {
    const char* config;
    const char* shown;
  };
  // An empty TITLE gives way to the id, and a TITLE line without a bar counts as no title, which
  // leaves the product name when there is no id either.
  const Case cases[] = {
      {"TITLE|\r\nTITLEID|ID7\r\n", "ID7"},
      {"TITLE|The Title\r\nTITLEID|ID7\r\n", "The Title"},
      {"TITLE\r\nPAGELOC|Local\r\n", "VelmoraReader"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    reset();
    writeTitles("Book.vlf");
    writeBook(QStringLiteral("Book.vlf"), QString::fromLatin1(c.config),
              keys::SingleFileBookPassword(QStringLiteral("Book.vlf")));
    EXPECT_EQ(open().stTitle->text(), QString::fromLatin1(c.shown));
  }
}

TEST(SplashTitleFontSize, ByTitleLength) {
  // The pairs stand on both sides of each band's edge: 13 to 24 gives 22, to 32 gives 20, to 48
  // gives 14 and to 80 gives 8. Lengths outside the bands return the second argument unchanged, as
  // 12 and 81 do with 32.
  const std::pair<int, int> cases[] = {{12, 32}, {13, 22}, {24, 22}, {25, 20}, {32, 20},
                                       {33, 14}, {48, 14}, {49, 8},  {80, 8},  {81, 32}};
  for (const auto& [n, points] : cases) EXPECT_EQ(SplashScreen::TitleFontSize(n, 32), points) << n;
  EXPECT_EQ(SplashScreen::TitleFontSize(200, 17), 17);
}

TEST_F(SplashScreenTest, ControlKeyHeldGivesTheDebugTracesInOrder) {
  writeTitles("Book.vlf");
  writeBook(QStringLiteral("Book.vlf"), QStringLiteral("TITLEID|ALG1\r\n"),
            keys::SingleFileBookPassword(QStringLiteral("Book.vlf")));
  // Has to be down before the window opens, since the opening decides on debug mode.
  scoped.host.setKeyDown(platform::Key::Control);

  open();
  EXPECT_TRUE(settings().DebugMode);
  // The whole list is compared, so an extra trace fails the test as much as a missing one.
  EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("1. Starting in DebugMode.\nRelease the Ctrl key, then click OK."),
                                         QStringLiteral("3. Loaded project: ALG1"),
                                         QStringLiteral("4. OSVersion: Mac")}));
}

TEST_F(SplashScreenTest, TimerOpensTheReaderOnceAndTheReaderClosesTheSplash) {
  // Without a folder from the command line the program folder is the application's.
  settings().ProgramFolderFromArgument = false;
  SplashScreen& w = SplashScreenWindow();
  EXPECT_EQ(settings().ProgramFolder, FolderItem::ApplicationFolder());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(settings().SplashOpen);
  ASSERT_TRUE(w.Timer1->isActive());

  EXPECT_EQ(w.Timer1->interval(), 1000);
  QElapsedTimer clock;
  clock.start();
  // Measured from here, not from when the timer started: on a loaded machine part of the
  // second may already have gone by.
  const int remaining = w.Timer1->remainingTime();
  qint64 firedAfter = -1;
  // The reader window's start-up closes the splash from inside the timer's action.
  w.showReaderWindow = [&] {
    ++readerShown;
    firedAfter = clock.elapsed();
    CloseSplashScreen();
  };
  // Gives up at fifteen times the timer's second, so that a busy machine still sees it fire.
  while (readerShown == 0 && clock.elapsed() < 15000) App::DoEvents(10);
  // Another turn of events, so that a second opening already waiting would still be counted.
  App::DoEvents(100);

  EXPECT_EQ(readerShown, 1);
  // Qt lets a coarse timer be off by 5 percent, which is 50 ms of this interval.
  EXPECT_GE(firedAfter, remaining - 50);
  EXPECT_FALSE(settings().SplashOpen);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.Timer1->isActive());
  // Closing hides the window and stops its timer but keeps the object, so asking for it again
  // gives the same address.
  EXPECT_TRUE(SplashScreenWindowExists());
  EXPECT_EQ(&SplashScreenWindow(), &w);
}

}  // namespace
