// The options window with its file, written and read back by the start-up reader, and the
// about box with its More Info text.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/FolderRightsCheck.h"
#include "app/LaunchOptions.h"
#include "app/OptionsFile.h"
#include "menus/AboutWindow.h"
#include "menus/OptionsWindow.h"
#include "platform/FolderRights.h"
#include "platform/ScriptedHost.h"
#include "platform/SpecialFolders.h"
#include "window/Controls.h"
#include "window/Pages.h"

namespace {

// Checks that choices made in the options window reach its file, that the start-up reader takes
// them back from there, and that the about box shows the book's details and the folder rights. The
// fixture gives each test fresh program-wide settings and no options file. A test sets what it
// needs, then builds a window and calls Event_Open to bring the settings and the file into the
// controls. The file's path follows OptionalConfigName, so that name must be set before the file
// is written or looked up. A scripted host records opened links and messages, and outlives the
// pages.
class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings belong to the whole program, so without this a value set by one test would
    // reach the next.
    AppObject().settings = Settings();
    Settings& s = settings();
    s.BookFileName = QStringLiteral("Book");
    s.OptionalConfigName = QStringLiteral("Book.conf");
    s.CloseModal = true;
    s.ShowTrackingDialog = true;
    // The address equals its default here, which keeps the AMBRELSUBMIT line out of the file until
    // a test changes the address.
    s.AmbrelSubmit = s.AmbrelSubmitDefault = QStringLiteral("http://tracking.example/submit");
    s.OptionsWindowTitle = QStringLiteral("Options");
    pages = std::make_unique<Pages>();
    QFile::remove(path());
  }
  void TearDown() override {
    // The path is worked out again from the current OptionalConfigName, so a test that changed the
    // name has its own file removed.
    QFile::remove(path());
    pages.reset();
  }
  QString path() const { return wOptions::OptionsFileItem()->Path(); }
  QByteArray File() const {
    QFile f(path());
    // A file that cannot be opened gives a marker, so a missing file cannot pass for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
  }
  void WriteFile(const QByteArray& text) {
    QFile f(path());
    // A failed ASSERT leaves only this helper, not the test that called it. WriteOnly also drops
    // whatever the file held before.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  platform::ScopedHost host;
  std::unique_ptr<Pages> pages;
};

TEST_F(Options, ALongConfigPathGivesWayInTheMiddleAndShowsWholeAsItsTooltip) {
  settings().OptionalConfigName = QString(180, QLatin1Char('a')) + QStringLiteral(".conf");
  // The file has to exist before the window opens, because the label with its path is hidden
  // otherwise.
  WriteFile("RunVideoFromHD|True\n");
  const QString whole = QFileInfo(path()).absoluteFilePath();
  wOptions w(*pages);
  w.Event_Open();
  const QString text = w.stInfo1->text();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Config file: ") + whole.left(5)));
  EXPECT_TRUE(text.endsWith(QStringLiteral("a.conf")));
  EXPECT_TRUE(text.contains(QChar(0x2026)));
  EXPECT_EQ(w.stInfo1->font().pixelSize(), 11);  // the design size, not shrunk
  EXPECT_LE(w.stInfo1->fontMetrics().horizontalAdvance(text), w.stInfo1->contentsRect().width());
  EXPECT_EQ(w.stInfo1->toolTip(), whole);
}

TEST_F(Options, ContinueWritesWhatTheStartUpReaderReadsBack) {
  {
    wOptions w(*pages);
    w.Event_Open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Options"));
    // There is no file yet, so there is no path to show. isVisibleTo judges the label relative to
    // its window, whether or not the window itself is on screen.
    EXPECT_FALSE(w.stInfo1->isVisibleTo(&w));
    w.cbCopyVideo->setChecked(true);
    w.cbExtVideo->setChecked(true);
    w.pbContinue->click();
  }
  // The first Continue makes the file.
  EXPECT_EQ(File(), QByteArray("RunVideoFromHD|True\nPlayVideoExternal|True\n\n"));

  // Every other line the writer can write, then the start-up reader.
  Settings& s = settings();
  // At the first Continue these two were true and the address was its default, and none of the
  // three was written. With the values changed, each gets its own line.
  s.CloseModal = false;
  s.ShowTrackingDialog = false;
  s.AmbrelSubmit = QStringLiteral("http://backup.example/submit");
  {
    wOptions w(*pages);
    w.Event_Open();
    EXPECT_TRUE(w.cbCopyVideo->isChecked());
    EXPECT_TRUE(w.stInfo1->isVisibleTo(&w));
    EXPECT_EQ(w.stInfo1->text(), QStringLiteral("Config file: ") + QFileInfo(path()).absoluteFilePath());
    w.cbCopyVideo->setChecked(false);
    w.pbContinue->click();
  }
  EXPECT_EQ(File(), QByteArray("RunVideoFromHD|False\nPlayVideoExternal|True\nCloseModal|False\nShowTracking|False\n"
                               "AMBRELSUBMIT|http://backup.example/submit\n\n"));
  // The settings are wiped as at a new start, then set against the file: true where it says False,
  // and a different address. A line the reader skipped would leave the preset value and fail
  // below. OptionalConfigName must be set again, since the wipe cleared the name the path is built
  // from.
  AppObject().settings = Settings();
  settings().OptionalConfigName = QStringLiteral("Book.conf");
  settings().RunVideoFromHD = true;
  settings().CloseModal = true;
  settings().ShowTrackingDialog = true;
  settings().AmbrelSubmit = QStringLiteral("http://book.example/submit");
  pages->launch().ReadOptionalConfigFile();
  EXPECT_FALSE(settings().RunVideoFromHD);
  EXPECT_TRUE(settings().PlayVideoExternal);
  EXPECT_FALSE(settings().CloseModal);
  EXPECT_FALSE(settings().ShowTrackingDialog);
  // The address written is the one the next start reads.
  EXPECT_EQ(settings().AmbrelSubmit, QStringLiteral("http://backup.example/submit"));
}

TEST_F(Options, OpeningReadsTheFileByItsRules) {
  // Keys and values ignore case, but "yes" does not count as true. Of two lines with the same key
  // the last wins, so TRUE then FALSE gives false. A space before or after the bar's neighbours
  // spoils the match: neither "CLOSEMODAL |FALSE" nor "CloseModal|FALSE " changes CloseModal,
  // which stays true. A third field, as in "True|extra", is ignored.
  const struct {
    const char* text;
    bool runFromHD;
    bool external;
    bool closeModal;
  } cases[] = {
      {"playvideoexternal|true\n", false, true, true},
      {"PLAYVIDEOEXTERNAL|yes\n", false, false, true},
      {"RunVideoFromHD|TRUE\nRunVideoFromHD|FALSE\n", false, false, true},
      {"CLOSEMODAL |FALSE\nCloseModal|FALSE \n", false, false, true},
      {"CloseModal|false\nRunVideoFromHD|True|extra\n", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Settings& s = settings();
    // Opening a window changes the shared settings, so each row needs its starting values back.
    // CloseModal starts true, so only a line that was accepted can make it false.
    s.RunVideoFromHD = s.PlayVideoExternal = false;
    s.CloseModal = true;
    WriteFile(c.text);
    wOptions w(*pages);
    w.Event_Open();
    EXPECT_EQ(s.RunVideoFromHD, c.runFromHD);
    EXPECT_EQ(s.PlayVideoExternal, c.external);
    EXPECT_EQ(s.CloseModal, c.closeModal);
    EXPECT_EQ(w.cbCopyVideo->isChecked(), c.runFromHD);
    EXPECT_EQ(w.cbExtVideo->isChecked(), c.external);
    w.pbCancel->click();
  }
}

TEST_F(Options, ResetDeletesTheFileAndAnUnwritableFileStays) {
  settings().RunVideoFromHD = true;
  WriteFile("RunVideoFromHD|True\n");
  // This would add a CloseModal line if Continue could write, so unchanged contents below show
  // that nothing was written.
  settings().CloseModal = false;
  {
    // The denial lasts to the end of this block, so the Reset after it meets a file that can be
    // deleted.
    platform::ScopedFolderRights rights;
    rights.rights.DenyWrite(*wOptions::OptionsFileItem());
    wOptions w(*pages);
    w.Event_Open();
    w.pbContinue->click();
    EXPECT_EQ(File(), QByteArray("RunVideoFromHD|True\n"));
    wOptions r(*pages);
    r.Event_Open();
    r.pbReset->click();
    EXPECT_TRUE(QFile::exists(path()));
  }
  wOptions w(*pages);
  w.Event_Open();
  w.pbReset->click();
  EXPECT_FALSE(QFile::exists(path()));
  EXPECT_FALSE(settings().RunVideoFromHD);
  // This is still the false set above: Reset turns RunVideoFromHD off but does not bring back the
  // true that SetUp gave CloseModal.
  EXPECT_FALSE(settings().CloseModal);
  wOptions again(*pages);
  again.Event_Open();
  EXPECT_FALSE(again.cbCopyVideo->isChecked());
  EXPECT_FALSE(again.stInfo1->isVisibleTo(&again));
}

TEST_F(Options, TheButtonsAndThePlaceFollowThePlatformAndTheReader) {
  pages->setGeometry(100, 50, 500, 700);
  settings().CenterDialogBoxes = true;
  wOptions w(*pages);
  w.Event_Open();
  // The window is 640 by 208, centred on the reader: 100 + (-140 / 2) = 30 across and 50 + 492 / 2
  // = 296 down. The window is wider than the reader, so it starts 70 pixels to the left of it.
  EXPECT_EQ(w.pos(), QPoint(100 + (500 - 640) / 2, 50 + (700 - 208) / 2));
  EXPECT_LT(w.pbContinue->x(), w.pbCancel->x());
  settings().PlatformName = QStringLiteral("Mac");
  // A new window is built because the button order is checked for the platform name in force when
  // a window is made and opened.
  wOptions mac(*pages);
  mac.Event_Open();
  EXPECT_GT(mac.pbContinue->x(), mac.pbCancel->x());
}

// Takes over the whole fixture, above all the scripted host, so that a link or message ends up in
// a list instead of on the screen.
class AboutBox : public Options {};

TEST_F(AboutBox, ShowsTheBookAndOpensItsLinkOnRelease) {
  Settings& s = settings();
  pages->setGeometry(50, 100, 1032, 600);
  s.BookTitle = QStringLiteral("Cell Biology");
  s.TitleInfo = QStringLiteral("Second edition\n");
  s.Credits = QStringLiteral("Pictures: the authors\n");
  About plain(*pages);
  plain.Event_Open();
  EXPECT_EQ(plain.pos(), QPoint(308, 123));
  EXPECT_EQ(plain.stTitleInfo->text(), QStringLiteral("Cell Biology\nSecond edition\n"));
  EXPECT_EQ(plain.stCredits->text(), s.Credits);
  // This test has set no publisher address yet, so the label falls back to the built-in one.
  EXPECT_EQ(plain.stURL->text(), About::BuiltInURL());

  s.DigitalISBN = QStringLiteral("978-0-00-000000-0");
  s.conf_PublisherURL = QStringLiteral("http://publisher.example/");
  About box(*pages);
  box.Event_Open();
  // The ISBN becomes a line of its own before the credits; the first box, opened without one,
  // showed the credits alone.
  EXPECT_EQ(box.stCredits->text(), QStringLiteral("Digital ISBN: 978-0-00-000000-0\nPictures: the authors\n"));
  EXPECT_TRUE(box.stURL_MouseDown(1, 1));
  // A release anywhere opens the link.
  box.stURL_MouseUp(-50, 300);
  EXPECT_EQ(host.host.openedUrls, QList<QUrl>{QUrl(QStringLiteral("http://publisher.example/"))});

  // Passed unchanged, no scheme added, and refused as the Web items refuse what would run.
  const QString tool = QDir::tempPath() + QStringLiteral("/velmora-about-tool.desktop");
  for (const QString& link : {QStringLiteral("www.example.org"), tool}) {
    // The list keeps growing until it is cleared, and the link from the pass before would hide a
    // refusal.
    host.host.openedUrls.clear();
    s.conf_PublisherURL = link;
    About other(*pages);
    other.Event_Open();
    other.stURL_MouseUp(1, 1);
    if (link == tool)
      EXPECT_TRUE(host.host.openedUrls.isEmpty());
    else
      EXPECT_EQ(host.host.openedUrls, QList<QUrl>{QUrl(QStringLiteral("www.example.org"), QUrl::TolerantMode)});
  }
}

TEST_F(AboutBox, MoreInfoListsTheVersionTheFoldersAndTheirRights) {
  Settings& s = settings();
  s.ProgramFolder = platform::FolderItem(QDir::tempPath());
  s.conf_Title.clear();
  s.conf_Copyright.clear();
  platform::ScopedFolderRights rights;
  // One folder loses only writing and another only reading, which shows that the two rights are
  // tested and reported separately.
  rights.rights.DenyWrite(platform::DocumentsFolder());
  rights.rights.DenyRead(s.ProgramFolder);
  const QStringList lines = About::InfoText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 17);
  EXPECT_EQ(lines[0], QStringLiteral("Corvantel Corporation VelmoraPublish/VelmoraReader"));
  EXPECT_EQ(lines[1], About::BuiltInCopyright());
  EXPECT_EQ(lines[2], QStringLiteral("Engine version: Release 1.0"));
  EXPECT_TRUE(lines[3].isEmpty());
  EXPECT_EQ(lines[4], QStringLiteral("Specialfolder.Preferences: ") + platform::PreferencesFolder().AbsolutePath());
  EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Specialfolder.Documents: ")));
  EXPECT_TRUE(lines[6].startsWith(QStringLiteral("Specialfolder.Temporary: ")));
  EXPECT_TRUE(lines[7].startsWith(QStringLiteral("Application: ")));
  EXPECT_TRUE(lines[8].isEmpty());
  // Each folder has its writing line before its reading line. Temporary comes before Documents
  // here, the other way round from the list of paths above, and the double space in the first
  // executable line is part of the expected text.
  EXPECT_EQ(lines.mid(9), (QStringList{QStringLiteral("Writing to Specialfolder.Preferences = OK"),
                                       QStringLiteral("Reading from Specialfolder.Preferences = OK"),
                                       QStringLiteral("Writing to Specialfolder.Temporary = OK"),
                                       QStringLiteral("Reading from Specialfolder.Temporary = OK"),
                                       QStringLiteral("Writing to Specialfolder.Documents = Not allowed"),
                                       QStringLiteral("Reading from Specialfolder.Documents = OK"),
                                       QStringLiteral("Writing to executable  folder = OK"),
                                       QStringLiteral("Reading from executable folder = Not allowed")}));
  EXPECT_FALSE(About::InfoText().endsWith(QLatin1Char('\n')));

  About box(*pages);
  box.pbInfo->click();
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("More Info"));
  EXPECT_EQ(host.host.messages[0].icon, platform::Icon::Note);
}

}  // namespace
