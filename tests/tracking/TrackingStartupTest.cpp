// Taking up the last tracking file at start-up.

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>

#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QUrlQuery>

#include "LoopbackServer.h"
#include "TrackingFixture.h"
#include "menus/MyMenuBar.h"
#include "tracking/SelectTrackingFile.h"
#include "tracking/TrackingData.h"
#include "tracking/TrackingStartup.h"
#include "window/Controls.h"
#include "window/Pages.h"

// Checks how start-up takes up a remembered tracking file, first by calling the check directly and
// then by opening a whole book. The first test prepares the fixture again for each row of its
// table and compares settings, menu and trace. The later tests put the configuration and any
// pointer on disk and arm the dialog handlers before Open(), because start-up uses them while that
// call runs. Outcomes are read from the shared settings, the recorded messages and the host's quit
// count.
TEST_F(TrackingTest, CheckCurrentTrackFileOutcomes) {
  const QString file = Path(QStringLiteral("t.tk4"));
  enum Menu { Unchanged, OptionsOnly, All };
  const struct {
    const char* name;
    std::function<void()> pointer;
    // Expected afterwards: "none" without a remembered path, empty when its folder is missing, and
    // the remembered path itself even when the file there has been deleted.
    QString trackingFilePath;
    // Every row starts with the flag set; only the two rows that remember no path expect it
    // cleared.
    bool pending;
    QString header;
    Menu menu;
  } cases[] = {
      {"no pointer", [] {}, QStringLiteral("none"), false, QString(), Unchanged},
      {"empty pointer", [this] { Put(tracking::PointerFile().Path(), QByteArray()); }, QStringLiteral("none"), false,
       QString(), OptionsOnly},
      {"medium out", [this] { tracking::WritePointer(Path(QStringLiteral("gone/t.tk4"))); }, QString(), true, QString(),
       Unchanged},
      {"deleted file", [this] { tracking::WritePointer(Path(QStringLiteral("deleted.tk4"))); },
       Path(QStringLiteral("deleted.tk4")), true, QString(), Unchanged},
      {"tracking file", [&] { tracking::WritePointer(file); }, file, true, QStringLiteral("|Ann|Lee|S100|B2|"), All},
  };
  Pages pages;
  TrackingStartup startup(pages);
  MyMenuBar& menu = AppObject().MyMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one test body, so the fixture is set up again by hand; the file, settings and
    // pointer of the row have to come after it.
    SetUp();
    WriteTrackingFile(QStringLiteral("|Ann|Lee|S100|B2|BIO Quiz|d|t|3|4|75.00%|"), file);
    settings().TrackingEnabled = true;
    settings().TrackingSelectPending = true;
    settings().DebugMode = true;
    // Even items start visible and odd ones hidden, so an untouched menu differs both from all
    // shown and from all hidden. For OptionsOnly, item 3 must turn from hidden to visible while 2,
    // 4 and 6 disappear.
    for (int i = 1; i <= 6; ++i) menu.mnuFile[i].SetVisible(i % 2 == 0);
    c.pointer();
    host.host.messages.clear();
    startup.CheckCurrentTrackFile();
    EXPECT_EQ(settings().TrackingFilePath, c.trackingFilePath);
    EXPECT_EQ(settings().TrackingSelectPending, c.pending);
    EXPECT_EQ(settings().StudentHeader, c.header);
    for (int i = 1; i <= 6; ++i) {
      const bool visible = c.menu == Unchanged ? i % 2 == 0 : c.menu == All || i == 3;
      EXPECT_EQ(menu.mnuFile[i].Visible(), visible) << i;
    }
    EXPECT_TRUE(Texts().first().startsWith(QLatin1String("14. Last saved folder: ")));
    if (c.menu == Unchanged) EXPECT_FALSE(Texts().contains(QStringLiteral("14e. Completed Check Current Track File")));
  }
}

namespace {

const QString kTrackingBook = QStringLiteral(
    "TITLE|Cell Biology\r\nTITLEID|BIO\r\nLASTPAGE|12\r\nFMPAGES|2\r\nCHAP1|Cells|1\r\n"
    "TRACKING|TRUE\r\nSHOWTRACKINGDIALOG|TRUE\r\nSHOWTRACKINGONOPEN|TRUE\r\n");

void OnTrackingOptions(std::function<void(SelectTrackingFile&)> step) { WhenModal<SelectTrackingFile>(step); }

// Puts a small book on disk for each test but leaves creating Pages to Open(), so a test can still
// replace the configuration or write a pointer first. The member pages is declared after book and
// is therefore destroyed before it.
class TrackingStartupTest : public TrackingTest {
 protected:
  void SetUp() override {
    TrackingTest::SetUp();
    settings().ProgramFolder = book.folder();
    book.WriteTitles();
    book.WriteConfig(kTrackingBook);
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "PNG");
    book.WriteBookFile(QStringLiteral("page3.pag"), png);
  }
  void Open() {
    pages = std::make_unique<Pages>();
    pages->Event_Open();
  }
  BookFixture book;
  std::unique_ptr<Pages> pages;
};

}  // namespace

TEST_F(TrackingStartupTest, TheBookAsksForATrackingFileAtStartUp) {
  const QString made = book.dir.filePath(QStringLiteral("Tracking-S100.tk4"));
  host.host.saveFileAnswers = {made};
  OnTrackingOptions([](SelectTrackingFile& d) {
    // Armed before pbCreate is clicked: click() runs its handlers synchronously, so the identity
    // dialog has to be answered before that call returns.
    WhenModal<TrackingData>([](TrackingData& identity) {
      identity.efFirstname->setText(QStringLiteral("Ann"));
      identity.efLastname->setText(QStringLiteral("Lee"));
      identity.efID->setText(QStringLiteral("S100"));
      identity.efSection->setText(QStringLiteral("B2"));
      // Calls the timer's handler directly between filling the fields and pressing Continue, so
      // the test need not wait for a real tick.
      identity.Timer1_Action();
      identity.pbContinue->click();
    });
    d.pbCreate->click();
    d.pbContinue->click();
  });
  Open();
  EXPECT_EQ(host.host.quitCount, 0) << Texts().join('|').toStdString();
  EXPECT_EQ(settings().TrackingFilePath, made);
  EXPECT_EQ(settings().StudentHeader, QStringLiteral("|Ann|Lee|S100|B2|"));
  EXPECT_EQ(ReadTrackingFile(QString(), made), QStringLiteral("|Ann|Lee|S100|B2|"));
  EXPECT_TRUE(AppObject().MyMenu().mnuFile[1].Visible());
}

TEST_F(TrackingStartupTest, ClosingTheDialogOtherwiseEndsTheProgram) {
  OnTrackingOptions([](SelectTrackingFile& d) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &escape);  // Escape presses nothing
    if (!d.IsClosed()) d.close();
  });
  Open();
  EXPECT_EQ(host.host.quitCount, 1);
}

TEST_F(TrackingStartupTest, TheTrackFileCheckIsTracedOnlyWhenTheDialogWaitsForLater) {
  // The pair TRUE and TRUE is absent because it opens the modal dialog, which the tests above
  // answer.
  const struct {
    const char* config;
    bool traced;
  } cases[] = {
      {"SHOWTRACKINGDIALOG|TRUE\r\nSHOWTRACKINGONOPEN|FALSE\r\n", true},
      {"SHOWTRACKINGDIALOG|FALSE\r\nSHOWTRACKINGONOPEN|FALSE\r\n", false},
      {"SHOWTRACKINGDIALOG|FALSE\r\nSHOWTRACKINGONOPEN|TRUE\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    SetUp();
    book.WriteConfig(QStringLiteral("TITLE|Cell Biology\r\nTITLEID|BIO\r\nLASTPAGE|12\r\nFMPAGES|2\r\n"
                                    "CHAP1|Cells|1\r\nTRACKING|TRUE\r\n") +
                     QString::fromLatin1(c.config));
    host.host.messages.clear();
    settings().DebugMode = true;
    Open();
    // The check itself runs in every case.
    EXPECT_EQ(Texts().filter(QStringLiteral("14. Last saved folder")).size(), 1) << Texts().join('|').toStdString();
    EXPECT_EQ(Texts().contains(QStringLiteral("13b. About to Check Current Track File.")), c.traced);
    // Open() would otherwise construct the next Pages before its assignment destroys this one, and
    // SetUp() would rewrite the book while the old one is alive.
    pages.reset();
  }
}

// A book that settles the tracking file without the Tracking Options dialog: once start-up
// has read the student from the remembered file, the first page load sends its statement.
TEST_F(TrackingStartupTest, WithoutTheDialogTheFirstPageLoadSendsItsStatement) {
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  const QString post = QStringLiteral("/DexlS3/php2/showpost.php");
  book.WriteConfig(QStringLiteral("TITLE|Cell Biology\r\nTITLEID|BIO\r\nLASTPAGE|12\r\nFMPAGES|2\r\n"
                                  "CHAP1|Cells|1\r\nTRACKING|TRUE\r\nSHOWTRACKINGDIALOG|TRUE\r\n"
                                  "SHOWTRACKINGONOPEN|FALSE\r\nCONF_ACTIVITYTRACKING|TRUE\r\n"
                                  "CONF_ACTIVITYPAGETRACKING|TRUE\r\nCONF_MIDDLEWAREPOSTURL|") +
                   server.Url(post) + QStringLiteral("\r\n"));
  const QString file = book.dir.filePath(QStringLiteral("t.tk4"));
  WriteTrackingFile(QStringLiteral("|Ann|Lee|S100|B2|"), file);
  ASSERT_TRUE(tracking::WritePointer(file));
  Open();
  EXPECT_EQ(host.host.quitCount, 0) << Texts().join('|').toStdString();
  EXPECT_TRUE(settings().LastUsedDataLoaded);
  // Goes through all requests received so far on each call. An activity name sent as page%3A%201
  // is decoded to "page: 1"; the filter drops names of other activities posted to the same path.
  const auto pageStatements = [&] {
    QStringList names;
    for (const LoopbackServer::Request& r : server.Received())
      if (r.path == post)
        names << QUrlQuery(QString::fromLatin1(r.body))
                     .queryItemValue(QStringLiteral("TC_ActivityName"), QUrl::FullyDecoded);
    return names.filter(QStringLiteral("page: "));
  };
  QElapsedTimer waited;
  waited.start();
  // Events are processed here so that the post can go out and arrive. The wait ends at the first
  // page statement or after 10 s, when the comparison below fails on an empty list.
  while (pageStatements().isEmpty() && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(pageStatements(), QStringList{QStringLiteral("page: 1")});
}
