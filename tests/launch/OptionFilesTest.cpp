// The per-user files read and written around start-up and shutdown: the options file, the
// author settings and the secondary-book launch options.

#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "app/AuthorSettings.h"
#include "app/LaunchOptions.h"
#include "app/SecondaryLaunch.h"
#include "platform/Base64Forms.h"

namespace {

// Checks the small per-user text files that carry settings from one run or one reader to the next.
// The parsing tests pass text straight in; the others put a file in place or let LaunchOptions
// write it, then compare the settings or the stored bytes. Option rows are added to lbDat behind
// the book configuration and walked together with it, author settings are written back only after
// a read, and the secondary launch file is deleted by the reader that takes it. Names that lead
// out of the per-user folder must reach no file.
class OptionsFileTest : public LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    settings().OptionalConfigName = QStringLiteral("Book.conf");
    settings().CloseModal = true;
  }
  // The configuration reader leaves its rows in lbDat before the options file is read.
  void ConfigRows(const QList<QStringList>& rows) {
    for (const QStringList& r : rows) pages->lbDat.AddRow(r);
  }
  void Options(const QByteArray& content) { Write(Prefs(QStringLiteral("Book.conf")), content); }
};

// Key and value are matched in any letter case but otherwise exactly: "FALSE " with a trailing
// space, "0" and a missing value leave the setting alone. When a key is repeated the later row
// wins, and fields after the value are ignored.
TEST_F(OptionsFileTest, BooleanValuesAreTakenOnlyAsTrueOrFalse) {
  struct Case {
    QByteArray content;
    bool closeModal;
  };
  const Case cases[] = {
      {"closemodal|false", false},      {"CLOSEMODAL|FALSE ", true}, {"CLOSEMODAL", true},
      {"CLOSEMODAL|0", true},           {"CLOSEMODAL|FALSE\r\nCLOSEMODAL|TRUE", true},
      {"CLOSEMODAL|TRUE\nclosemodal|False|x", false},
  };
  for (const Case& c : cases) {
    // A value that is not recognised changes nothing, so the setting must start from a known state
    // in each case.
    settings().CloseModal = true;
    // Reading adds rows and does not clear the old ones. Without this the second case would walk
    // the "false" row of the first again and end as false instead of true.
    pages->lbDat.DeleteAllRows();
    Options(c.content);
    pages->launch().ReadOptionalConfigFile();
    EXPECT_EQ(settings().CloseModal, c.closeModal) << c.content.constData();
  }
}

// File rows come after the configuration rows and the walk goes from top to bottom, so the file's
// SHOWTRACKING and AMBRELSUBMIT replace the book's. Text values keep their letter case, and a key
// has to match as a whole, so AMBRELSUBMITX sets nothing.
TEST_F(OptionsFileTest, TheOptionsFileComesOverTheBookConfiguration) {
  ConfigRows({{"SHOWTRACKING", "FALSE"}, {"AMBRELSUBMIT", "https://book/submit"}, {"RUNVIDEOFROMHD", "TRUE"}});
  Options("SHOWTRACKING|TRUE\r\nAMBRELSUBMIT|https://User/Submit\r\nAMBRELSUBMITX|ignored\r\nPLAYVIDEOEXTERNAL|true");
  pages->launch().ReadOptionalConfigFile();
  const Settings& s = settings();
  EXPECT_TRUE(s.ShowTrackingDialog);
  EXPECT_EQ(s.AmbrelSubmit, QStringLiteral("https://User/Submit"));
  EXPECT_TRUE(s.RunVideoFromHD);  // a configuration row, applied once a file is read
  EXPECT_TRUE(s.PlayVideoExternal);
  // Three configuration rows and four file rows. Rows with unknown keys stay in the list too:
  // index 5 is the third row of the file, 3 + 2.
  EXPECT_EQ(pages->lbDat.ListCount(), 7);
  EXPECT_EQ(pages->lbDat.Cell(5, 0), QStringLiteral("AMBRELSUBMITX"));
}

// The configuration rows take effect only in the walk, and the walk needs a file to exist. An
// empty file is enough: it adds one blank row, after which RUNVIDEOFROMHD applies and the empty
// AMBRELSUBMIT value wipes "kept".
TEST_F(OptionsFileTest, WithoutAFileNothingIsWalkedAndAnEmptyFileIsOneRow) {
  ConfigRows({{"RUNVIDEOFROMHD", "TRUE"}, {"AMBRELSUBMIT", ""}});
  settings().AmbrelSubmit = QStringLiteral("kept");
  pages->launch().ReadOptionalConfigFile();
  EXPECT_FALSE(settings().RunVideoFromHD);
  EXPECT_EQ(settings().AmbrelSubmit, QStringLiteral("kept"));
  EXPECT_EQ(pages->lbDat.ListCount(), 2);

  Options("");
  pages->launch().ReadOptionalConfigFile();
  EXPECT_TRUE(settings().RunVideoFromHD);
  EXPECT_EQ(settings().AmbrelSubmit, QString());
  EXPECT_EQ(pages->lbDat.ListCount(), 3);
}

// Nothing here runs the rights check or sets FolderRightsChecked, so the reader has to find the
// right folder without the stored flags.
TEST_F(OptionsFileTest, BeforeTheRightsCheckTheFileIsFoundWhereTheOptionsWindowWritesIt) {
  // Preferences cannot be written, so the options live in Documents.
  rights.rights.DenyWrite(platform::PreferencesFolder());
  Write(Docs(QStringLiteral("Book.conf")), "CLOSEMODAL|FALSE");
  pages->launch().ReadOptionalConfigFile();
  EXPECT_FALSE(settings().CloseModal);
}

TEST_F(OptionsFileTest, ANameLeadingOutOfTheFolderIsNotRead) {
  // This file would turn CloseModal off, so a value that is still true at the end shows that it
  // was not applied.
  Write(platform::FolderItem(home.path()).Child(QStringLiteral("evil.conf")), "CLOSEMODAL|FALSE");
  settings().OptionalConfigName = QStringLiteral("../../../evil.conf");
  pages->launch().ReadOptionalConfigFile();
  EXPECT_TRUE(settings().CloseModal);
}

// Fields count by position and the first one is not checked, so "Other|2|1" reads like the real
// name. A number is taken from the start of a field, "2px" giving 2, and a sizing field without
// one gives 0. No range is enforced here.
TEST(AuthorSettingsParse, ReadsModesFromTheFieldsThatArePresent) {
  struct Case {
    QString text;
    int sizing;
    int outline;
  };
  const Case cases[] = {
      {"", 0, 2},
      {"IPSizingMode|3\n", 3, 2},
      {"|1|1", 1, 1},
      {"Other|2|1\n", 2, 1},
      {"IPSizingMode|abc|1", 0, 1},
      {"abc", 0, 2},
      {"IPSizingMode|7|9", 7, 9},  // taken as written
      {"IPSizingMode|-1|0", -1, 0},
      {"IPSizingMode|2px|3 wide\n", 2, 3},
  };
  for (const Case& c : cases) {
    // Sizing starts at a value that no case expects, so a 0 in the result must have been set by
    // Parse.
    int sizing = 5, outline = 2;
    AuthorSettings::Parse(c.text, &sizing, &outline);
    EXPECT_EQ(sizing, c.sizing) << c.text.toStdString();
    EXPECT_EQ(outline, c.outline) << c.text.toStdString();
  }
  // The range is applied only here: 0 to 3 pass through, and everything else tried, such as 4 or
  // -1, falls back to 0.
  const struct {
    int mode, choice;
  } choices[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {7, 0}, {-1, 0}};
  for (const auto& c : choices) EXPECT_EQ(AuthorSettings::SizingModeChoice(c.mode), c.choice) << c.mode;
}

class AuthorSettingsTest : public LaunchTest {};

TEST_F(AuthorSettingsTest, WritesOneLineAndReadsItBack) {
  // With no file stored yet the read gives the defaults 0 and 2. It is also needed for the write
  // that follows, which does nothing unless this run has read the settings.
  pages->launch().ReadAuthorSettings();
  EXPECT_EQ(settings().IPSizingMode, 0);
  EXPECT_EQ(settings().PermRectMode, 2);
  pages->launch().WriteAuthorSettings();
  EXPECT_EQ(Read(Prefs(QStringLiteral("BIO1-options.dat"))), QByteArray("IPSizingMode|0|2\n"));

  settings().IPSizingMode = 3;
  settings().PermRectMode = 1;
  pages->launch().WriteAuthorSettings();
  // Both settings are moved away from the stored 3 and 1, so getting those back proves that they
  // came from the file.
  settings().IPSizingMode = 0;
  settings().PermRectMode = 2;
  pages->launch().ReadAuthorSettings();
  EXPECT_EQ(settings().IPSizingMode, 3);
  EXPECT_EQ(settings().PermRectMode, 1);
}

TEST_F(AuthorSettingsTest, NothingIsWrittenBackUnlessThisRunReadThem) {
  const QByteArray stored("IPSizingMode|3|1\n");
  Write(Prefs(QStringLiteral("BIO1-options.dat")), stored);
  // An exit during start-up, before the settings were read, keeps the stored file.
  pages->launch().WriteAuthorSettings();
  EXPECT_EQ(Read(Prefs(QStringLiteral("BIO1-options.dat"))), stored);
  pages->launch().ReadAuthorSettings();
  // Just one of the two values changes after the read. The 3 in the line written next is the one
  // taken over from the stored file.
  settings().PermRectMode = 2;
  pages->launch().WriteAuthorSettings();
  EXPECT_EQ(Read(Prefs(QStringLiteral("BIO1-options.dat"))), QByteArray("IPSizingMode|3|2\n"));
}

TEST_F(AuthorSettingsTest, ATitleIdLeadingOutOfTheFolderWritesNothing) {
  settings().TitleID = QStringLiteral("../BIO1");
  // The read comes first because a write without one does nothing for a good title either, and the
  // test would then show nothing.
  pages->launch().ReadAuthorSettings();
  pages->launch().WriteAuthorSettings();
  EXPECT_FALSE(platform::PreferencesFolder().Parent().Child(QStringLiteral("BIO1-options.dat")).Exists());
}

class SecondaryLaunchTest : public LaunchTest {
 protected:
  platform::FolderItem LaunchFile() { return Prefs(QLatin1String(SecondaryLaunch::kFileName)); }
  qint64 Now() { return host.host.Now().toSecsSinceEpoch(); }
};

// Each field that is present replaces its setting, and missing ones leave theirs as it was. Empty
// text is the exception: it changes nothing, although "|left|" with its empty first field does
// clear the tracking path. The position is turned into upper case, and fields after the fourth are
// ignored.
TEST(SecondaryLaunchText, FieldsAreTakenAsFarAsTheyGo) {
  struct Case {
    QString text;
    QString tracking, position;
    int left, width;
  };
  const Case cases[] = {
      {"", "keep", "CENTER", 7, 8},
      {"|left|", "", "LEFT", 0, 8},  // an empty third field reads as 0
      {"x|LEFT|abc|-5|", "x", "LEFT", 0, -5},
      {"/a/b.tk4|right|120|800|token|1|\n", "/a/b.tk4", "RIGHT", 120, 800},
  };
  for (const Case& c : cases) {
    Settings s;
    s.TrackingFilePath = QStringLiteral("keep");
    s.PagePosition = QStringLiteral("CENTER");
    s.VLPWindowLeft = 7;
    s.VLPWindowWidth = 8;
    SecondaryLaunch::Apply(c.text, s);
    EXPECT_EQ(s.TrackingFilePath, c.tracking) << c.text.toStdString();
    EXPECT_EQ(s.PagePosition, c.position) << c.text.toStdString();
    EXPECT_EQ(s.VLPWindowLeft, c.left) << c.text.toStdString();
    EXPECT_EQ(s.VLPWindowWidth, c.width) << c.text.toStdString();
  }
}

// Compose writes the position as given, since upper case is made on reading. A path that contains
// a bar is left out altogether, so the other three fields keep their places.
TEST(SecondaryLaunchText, FourFieldsAndALineEnd) {
  EXPECT_EQ(SecondaryLaunch::Compose(QStringLiteral("/t.tk4"), QStringLiteral("LEFT"), 1, 2),
            QStringLiteral("/t.tk4|LEFT|1|2|\n"));
  EXPECT_EQ(SecondaryLaunch::Compose(QString(), QStringLiteral("center"), -30, 0), QStringLiteral("|center|-30|0|\n"));
  // A path with a bar would shift every field after it.
  EXPECT_EQ(SecondaryLaunch::Compose(QStringLiteral("/a|b.tk4"), QStringLiteral("RIGHT"), -3, 2),
            QStringLiteral("|RIGHT|-3|2|\n"));
  // The limit is inclusive: 60 seconds is still fresh and 61 is stale. A file that seems to come
  // from the future, as after a clock change, counts as fresh.
  const QDateTime written(QDate(2024, 3, 15), QTime(10, 30, 0));
  const struct {
    int after;  // seconds after writing
    bool stale;
  } ages[] = {{0, false}, {59, false}, {60, false}, {61, true}, {3600, true}, {-5, false}};
  for (const auto& a : ages) EXPECT_EQ(SecondaryLaunch::IsStale(written, written.addSecs(a.after)), a.stale) << a.after;
}

TEST_F(SecondaryLaunchTest, TheNextReaderToStartTakesOverTheTrackingFileAndThePlace) {
  const QString tracking = QDir(home.path()).filePath(QStringLiteral("Student.tk4"));
  // TrackingFilePath is not set in this test. While the selection is pending, the path can only
  // come from this saved file, which holds it in Base64.
  Write(Prefs(QStringLiteral("ZRV-savedfolder.dat")), platform::EncodeBase64Line(tracking.toUtf8()));
  settings().TrackingSelectPending = true;
  pages->setGeometry(300, 40, 640, 480);
  pages->launch().WriteSecondaryVLPLaunchFile(QStringLiteral("right"));
  pages->launch().WriteSecondaryVLPLaunchFile(QStringLiteral("left"));
  const QStringList fields = QString::fromUtf8(Read(LaunchFile())).split(QLatin1Char('|'));
  ASSERT_EQ(fields.size(), 5);
  EXPECT_EQ(fields[0], tracking);
  EXPECT_EQ(fields[1], QStringLiteral("left"));  // only the latest click survives
  // The window system may place the window elsewhere than asked, so the position is compared with
  // the actual one and not with 300.
  EXPECT_EQ(fields[2], QString::number(pages->x()));
  EXPECT_EQ(fields[3], QStringLiteral("640"));
  EXPECT_EQ(fields[4], QStringLiteral("\n"));

  // Any reader that starts takes it, whatever its command line.
  AppObject().settings = Settings();
  // The file has a real modification time while the host clock is scripted. The two must agree, or
  // the age would come out wrong.
  host.host.setNow(QDateTime::currentDateTime());
  pages->launch().ReadSecondaryVLPLaunchFile();
  EXPECT_FALSE(LaunchFile().Exists());
  EXPECT_EQ(settings().TrackingFilePath, tracking);
  EXPECT_EQ(settings().PagePosition, QStringLiteral("LEFT"));
  EXPECT_EQ(settings().VLPWindowWidth, 640);
}

// A stale file is deleted like any other but its fields are not applied, so an old click cannot
// affect a later start.
TEST_F(SecondaryLaunchTest, WhatAStartingReaderTakesFromTheFile) {
  const QDateTime now(QDate(2024, 3, 15), QTime(10, 30, 0));
  const struct {
    const char* name;
    QByteArray content;
    int age;  // seconds since the file was written
    QString tracking, position;
    int left;
  } cases[] = {
      {"as written", "/x/S.tk4|right|-40|800|\n", 5, QStringLiteral("/x/S.tk4"), QStringLiteral("RIGHT"), -40},
      {"a minute old", "/x/S.tk4|left|12|800|\n", 60, QStringLiteral("/x/S.tk4"), QStringLiteral("LEFT"), 12},
      {"stale: deleted unread", "/x/S.tk4|left|12|800|\n", 61, QStringLiteral("keep"), QStringLiteral("CENTER"), 7},
      {"a bar and a word", "|left|", 0, QString(), QStringLiteral("LEFT"), 0},
      {"letters for the left", "|RIGHT|abc|", 0, QString(), QStringLiteral("RIGHT"), 0},
      {"empty file", "", 0, QStringLiteral("keep"), QStringLiteral("CENTER"), 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings& s = settings();
    s.TrackingFilePath = QStringLiteral("keep");
    s.PagePosition = QStringLiteral("CENTER");
    s.VLPWindowLeft = 7;
    Write(LaunchFile(), c.content);
    QFile f(LaunchFile().Path());
    // The file time can be set only on an open file, and ReadWrite opens it without cutting off
    // the content just written.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(now.addSecs(-c.age), QFileDevice::FileModificationTime));
    f.close();
    host.host.setNow(now);
    pages->launch().ReadSecondaryVLPLaunchFile();
    EXPECT_FALSE(LaunchFile().Exists());
    EXPECT_EQ(s.TrackingFilePath, c.tracking);
    EXPECT_EQ(s.PagePosition, c.position);
    EXPECT_EQ(s.VLPWindowLeft, c.left);
  }
}

TEST_F(SecondaryLaunchTest, DocumentsIsUsedWhenPreferencesCannotBeWritten) {
  rights.rights.DenyWrite(platform::PreferencesFolder());
  settings().FolderRightsChecked = true;
  settings().PrefsFolderWritable = false;
  settings().DocsFolderWritable = true;
  pages->launch().WriteSecondaryVLPLaunchFile(QStringLiteral("CENTER"));
  EXPECT_FALSE(LaunchFile().Exists());
  EXPECT_TRUE(Docs(QLatin1String(SecondaryLaunch::kFileName)).Exists());
  host.host.setNow(QDateTime::currentDateTime());
  // The position is changed first, so that CENTER can only come from the file in Documents.
  settings().PagePosition = QStringLiteral("LEFT");
  pages->launch().ReadSecondaryVLPLaunchFile();
  EXPECT_EQ(settings().PagePosition, QStringLiteral("CENTER"));
  EXPECT_FALSE(Docs(QLatin1String(SecondaryLaunch::kFileName)).Exists());
}

}  // namespace

namespace {

// Each title gets "-options.dat" added, so home.path() + "/x" would name exactly the file outside.
// That file holds 3, which makes the result telling: 3 would mean it was read, 2 that the setting
// was left alone, and 0 is the default expected for a title without a file.
TEST_F(OptionsFileTest, ATitleIdThatIsNoBareNameNamesNoPerUserFile) {
  const platform::FolderItem outside = platform::FolderItem(home.path()).Child(QStringLiteral("x-options.dat"));
  Write(outside, "IPSizingMode|3|1");
  const QByteArray before = outside.ReadAll();
  const QString hostile[] = {QStringLiteral("../x"), QStringLiteral("../../x"), QStringLiteral("a/../../x"),
                             home.path() + QStringLiteral("/x"), QStringLiteral("..\\x"),
                             QStringLiteral("x") + QChar(0)};
  for (const QString& id : hostile) {
    settings().TitleID = id;
    settings().IPSizingMode = 2;
    pages->launch().ReadAuthorSettings();
    EXPECT_EQ(settings().IPSizingMode, 0) << qPrintable(id);
    // A value unlike the stored one, so that a write to the outside file would change its bytes.
    settings().IPSizingMode = 1;
    pages->launch().WriteAuthorSettings();
    EXPECT_EQ(outside.ReadAll(), before) << qPrintable(id);
  }
}

}  // namespace
