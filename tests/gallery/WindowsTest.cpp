// Every window of the reader over the sample book, as a user meets it: drawn into the
// gallery and fit-checked. The windows are opened the way a user opens them (toolbar,
// hotspots, menus) wherever that is possible.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

#include "BookFixture.h"
#include "Gallery.h"
#include "LoopbackServer.h"
#include "app/App.h"
#include "app/AuthoringHandOff.h"
#include "authoring/AutoIPW.h"
#include "media/MediaEngines.h"
#include "platform/SpecialFolders.h"
#include "tracking/Backup.h"
#include "tracking/GetInstructorID.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingSubmission.h"
#include "web/HtmlView.h"
#include "web/WebEngineModule.h"
#include "display/PageDisplay.h"
#include "hotspots/HotspotActions.h"
#include "menus/MyMenuBar.h"
#include "app/SplashScreen.h"
#include "authoring/AuthoringMode.h"
#include "authoring/GetLink.h"
#include "authoring/GetLinkVLF.h"
#include "authoring/HotList.h"
#include "menus/AboutWindow.h"
#include "menus/MenuHandlers.h"
#include "menus/OptionsWindow.h"
#include "quizzes/Quiz.h"
#include "quizzes/Test.h"
#include "tracking/SelectTrackingFile.h"
#include "tracking/TrackingData.h"
#include "tracking/TrackingStartup.h"
#include "web/DownloadWindow.h"
#include "web/SendMessage.h"
#include "web/WebEdition.h"
#include "window/Controls.h"
#include "window/Pages.h"

namespace {

using gallery::Shot;
using gallery::WhileShown;

// Copies the sample book's program folder (not the programs built beside it), so that
// authoring mode and the tracking file write into a copy.
bool CopyProgramFolder(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    const QString rel = QDir(from).relativeFilePath(path);
    if (!rel.contains(QLatin1Char('/')) && info.isFile() && (info.isExecutable() || rel.endsWith(QLatin1String(".so"))))
      continue;
    if (info.isDir()) {
      QDir().mkpath(to + QLatin1Char('/') + rel);
    } else {
      QDir().mkpath(QFileInfo(to + QLatin1Char('/') + rel).path());
      if (!QFile::copy(path, to + QLatin1Char('/') + rel)) return false;
    }
  }
  return true;
}

class Windows : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    ASSERT_TRUE(BookFixture::BindCipher());
    folder = new QTemporaryDir;
    ASSERT_TRUE(CopyProgramFolder(QStringLiteral(VELMORA_BIN_DIR), folder->path()));
    host = new gallery::GalleryHost;
    previousHost = platform::installedHost();
    platform::setHost(host);
    host->setScreenGeometry(gallery::Screen(), gallery::Screen());
    // What the screen shows: the real movie player and web engine (speech stays silent).
    const auto speech = media::engines().MakeSpeech;
    media::UseQtEngines();
    media::engines().MakeSpeech = speech;
    web::SetHtmlViewFactory({});
    AppObject().settings = Settings();
    settings().ProgramFolder = platform::FolderItem(folder->path());
    settings().ProgramFolderFromArgument = true;
    // A fresh gallery: the pictures of an earlier run go.
    QDir out(gallery::OutputFolder());
    for (const QString& old : out.entryList({QStringLiteral("*.png")}, QDir::Files)) out.remove(old);
    pages = new Pages;
  }
  static void TearDownTestSuite() {
    gallery::WriteIndex(ProgramWindows());
    delete pages;
    pages = nullptr;
    platform::setHost(previousHost);
    delete host;
    delete folder;
  }

 protected:
  void SetUp() override {
    ASSERT_TRUE(pages);
    host->messages.clear();
  }
  void TearDown() override { host->messageName.clear(); }

  static Pages& p() { return *pages; }

  // Every window of the program, as the index names them.
  static QStringList ProgramWindows() {
    return {QStringLiteral("SplashScreen"),   QStringLiteral("Pages"),        QStringLiteral("SelectTrackingFile"),
            QStringLiteral("TrackingData"),   QStringLiteral("GetInstructorID"), QStringLiteral("Backup"),
            QStringLiteral("SubmissionProgress"), QStringLiteral("SendMessage"), QStringLiteral("wOptions"),
            QStringLiteral("About"),          QStringLiteral("DownloadWindow"), QStringLiteral("Quiz"),
            QStringLiteral("Test"),           QStringLiteral("Defbox"),       QStringLiteral("Glossary"),
            QStringLiteral("Notes"),          QStringLiteral("Search"),       QStringLiteral("Video"),
            QStringLiteral("wImage"),         QStringLiteral("PlaySound"),    QStringLiteral("FlashRolvy"),
            QStringLiteral("MyHTML"),         QStringLiteral("HotList"),      QStringLiteral("GetLink"),
            QStringLiteral("GetLinkVLF"),     QStringLiteral("AutoIPW"),      QStringLiteral("QMessageBox"),
            QStringLiteral("QComboBoxPrivateContainer")};
  }

  // The reader window: under its scroll bars the page canvas scrolls past the window.
  static void ReaderShot(const QString& name) {
    fitcheck::Options o;
    // The page's frame goes with it.
    if (p().vScroll->isVisible() || p().hScroll->isVisible())
      o.overhanging << QStringLiteral("Page") << QStringLiteral("recBorder");
    Shot(name, pages, o);
  }

  // The printed label of a page (1-based, front matter included) and what shows on it.
  static QString PageShotName(int page) {
    static const char* roman[] = {"i", "ii", "iii", "iv"};
    const int fm = p().FMPages;
    QString name = QStringLiteral("reader-printed-") +
                   (page <= fm ? QString::fromLatin1(roman[qBound(0, page - 1, 3)]) : QString::number(page - fm));
    // What the window shows of a control: shown, and inside the window's page area.
    auto onShow = [](const QWidget* w) {
      if (!w || !w->isVisible()) return false;
      const QRect r(w->mapTo(pages, QPoint(0, 0)), w->size());
      const QRect area(p().ppMenu->mapTo(pages, QPoint(0, 0)), p().ppMenu->size());
      return r.intersects(area & pages->rect());
    };
    auto any = [&](const auto& controls) {
      for (const QWidget* w : controls)
        if (onShow(w)) return true;
      return false;
    };
    if (any(p().txtAnswer) || any(p().txtAnswerB) || any(p().txtAnswerC) || any(p().txtQCM))
      name += QStringLiteral("-answer-fields");
    if (any(p().Issues)) name += QStringLiteral("-issue-triples");
    if (any(p().lstKeyTermsA)) name += QStringLiteral("-key-terms");
    if (onShow(p().recInPlace)) name += QStringLiteral("-key-term-box");
    if (onShow(p().IP_HTML) || onShow(p().cnFlashWin) || onShow(p().IPW_Web) || any(p().IP_FlashM) ||
        any(p().IP_FlashWinM))
      name += QStringLiteral("-web-box");
    if (onShow(p().mp) && p().mp->HasMovie()) name += QStringLiteral("-video");
    // The narration's start and pause buttons on the toolbar (parked above the window on a
    // page without narration).
    auto inWindow = [](const QWidget* w) {
      return w && w->isVisible() && QRect(w->mapTo(pages, QPoint(0, 0)), w->size()).intersects(pages->rect());
    };
    if (inWindow(p().cnStartSound) || inWindow(p().cnPauseSound)) name += QStringLiteral("-narration");
    return name;
  }

  // Opens another program folder in place of the open one.
  static void Reopen(const QString& programFolder) {
    delete pages;
    pages = nullptr;
    AppObject().settings = Settings();
    settings().ProgramFolder = platform::FolderItem(programFolder);
    settings().ProgramFolderFromArgument = true;
    pages = new Pages;
    WhileShownOrNot([] { pages->Event_Open(); });
    pages->show();
    gallery::Settle(200);
  }
  // Runs action, answering the tracking dialog it shows as a student who has no file yet
  // would (Cancel), without drawing it.
  static void WhileShownOrNot(const std::function<void()>& action) {
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<SelectTrackingFile*>(w); d && d->isVisible()) d->pbCancel_Action();
    });
    closer.start(50);
    action();
  }

  // Shows a page (1-based, front matter included) as a user turning to it would.
  static void GoTo(int page) {
    p().CurPage = page;
    p().display().LoadPage();
    gallery::Settle(100);
  }

  // The visible hotspot of the page showing whose link is link.
  static StaticTextTag* HotspotFor(const QString& link) {
    for (StaticTextTag* h : p().HotSpot)
      if (h && h->isVisible() && h->Tag.compare(link, Qt::CaseInsensitive) == 0) return h;
    return nullptr;
  }
  static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

  static inline QTemporaryDir* folder = nullptr;
  static inline gallery::GalleryHost* host = nullptr;
  static inline platform::Host* previousHost = nullptr;
  static inline Pages* pages = nullptr;
};

// First: the reader opens the book.
TEST_F(Windows, StartUpAndTheReaderWindow) {
  // The sample book keeps tracking: the reader opens with the "Tracking Options" dialog,
  // from which a student would make a tracking file with the student window.
  // The cover picture stands behind it.
  WhileShown(QStringLiteral("startup"), [] { pages->Event_Open(); }, [](QWidget* w, const QString&) {
    auto* d = dynamic_cast<SelectTrackingFile*>(w);
    if (!d) {
      if (w != pages) Shot(QStringLiteral("startup-cover"), w);
      return false;
    }
    Shot(QStringLiteral("startup-tracking-options"), w);
    WhileShown(QStringLiteral("student"), [d] { d->pbCreate_Action(); });
    d->pbCancel_Action();
    return false;
  });
  pages->show();
  gallery::Settle(200);
  // Every printed page as it shows, with its questions, boxes, video and narration.
  for (int page = 1; page <= p().LastPage; ++page) {
    GoTo(page);
    ReaderShot(PageShotName(page));
    // What lies below the window's foot, as the reader scrolls down to it.
    if (p().vScroll->isVisible()) {
      p().vScroll->setValue(p().vScroll->maximum());
      gallery::Settle(100);
      ReaderShot(PageShotName(page) + QStringLiteral("-scrolled-down"));
      p().vScroll->setValue(0);
    }
  }
  GoTo(3);
  // A screen lower than the page: the window is cut to it.
  const QRect screen = gallery::Screen();
  const QRect lower(0, 0, screen.width(), screen.height() - 40);
  host->setScreenGeometry(lower, lower);
  p().display().ResizeDisplayToFit();
  gallery::Settle(50);
  ReaderShot(QStringLiteral("reader-lower-screen"));
  EXPECT_LE(pages->frameGeometry().bottom(), lower.bottom());
  host->setScreenGeometry(screen, screen);
  p().display().ResizeDisplayToFit();
}

TEST_F(Windows, StartUpDialogs) {
  SplashScreen splash;
  splash.LoadDATSplash();
  splash.DisplayPages();
  splash.show();
  gallery::Settle(50);
  Shot(QStringLiteral("splash"), &splash);
  splash.hide();
  // From the File menu, with the book open.
  WhileShown(QStringLiteral("tracking-options"), [] { p().tracking().ShowSelectTrackingFileWindow(); });
}

TEST_F(Windows, MessageOptionsAboutAndDownload) {
  WhileShown(QStringLiteral("message"), [] { p().web().SendMessageWindow(); });
  WhileShown(QStringLiteral("options"), [] { p().menus().ShowOptionsWindow(); });
  // With an options file, the window names it.
  const std::optional<platform::FolderItem> optionsFile = wOptions::OptionsFileItem();
  ASSERT_TRUE(optionsFile);
  QDir().mkpath(optionsFile->Parent().AbsolutePath());
  ASSERT_TRUE(optionsFile->WriteAllAtomic("RUNVIDEOFROMHD|TRUE\r\n"));
  WhileShown(QStringLiteral("options-with-file"), [] { p().menus().ShowOptionsWindow(); });
  host->messageName = QStringLiteral("about-more-info");
  WhileShown(QStringLiteral("about"), [] { p().menus().ShowAboutWindow(); }, [](QWidget* w, const QString& name) {
    Shot(name, w);
    static_cast<About*>(w)->pbInfo->click();
    return true;
  });
  host->messageName.clear();
  DownloadWindow download(p());
  download.AddressField->setText(QStringLiteral("http://127.0.0.1/books/earth/"));
  download.TypesField->setText(QStringLiteral("pag"));
  download.IndividualBar->setVisible(true);
  download.TotalBar->setVisible(true);
  download.show();
  gallery::Settle(50);
  Shot(QStringLiteral("download"), &download);
}

// Design font sizes are pixels: each text below has its design size, or, where the design
// rectangle cannot hold it in this system's font, a smaller pixel size at which it fits.
TEST_F(Windows, DesignSizesArePixelsAndTheirTextsFit) {
  SendMessage message(p());
  wOptions options(p());
  About about(p());
  DownloadWindow download(p());
  ::Test test(&p());
  const struct Row {
    const char* name;
    QWidget* control;
    int design;
    int height = 0;  // the room the text has, where less than the label's height
  } rows[] = {
      {"message stInfo1", message.stInfo1, 11},          {"message stInfo13", message.stInfo13, 11},
      {"message stInfo", message.stInfo, 11, 242 - 166},            {"message stSendResult", message.stSendResult, 11},
      {"message efInstructor", message.efInstructor, 11}, {"message efQNum", message.efQNum, 11},
      {"message efMessage", message.efMessage, 11},      {"message pbAnswer", message.pbAnswer[0], 11},
      {"message pbAnswer E", message.pbAnswer[4], 11},   {"options stInfo", options.stInfo, 14},
      {"options cbCopyVideo", options.cbCopyVideo, 11},  {"options cbExtVideo", options.cbExtVideo, 11},
      {"options stInfo1", options.stInfo1, 11},          {"about stTitleInfo", about.stTitleInfo, 22},
      {"about stCopyrights", about.stCopyrights, 12},    {"about stCredits", about.stCredits, 9},
      {"download AddressField", download.AddressField, 10}, {"download StaticText2", download.StaticText2, 10},
      {"download TypesField", download.TypesField, 10},  {"download StaticText3", download.StaticText3, 10},
      {"test stTimeLeft", test.stTimeLeft, 14},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int px = r.control->font().pixelSize();
    EXPECT_GT(px, 0);  // a pixel size, not a point size
    EXPECT_LE(px, r.design);
    if (auto* l = qobject_cast<QLabel*>(r.control)) {
      QRect room = l->contentsRect();
      if (r.height) room.setHeight(r.height);
      const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
      const QRect needed = l->fontMetrics().boundingRect(room, flags, l->text());
      EXPECT_TRUE(l->text().isEmpty() || room.contains(needed)) << l->text().toStdString();
      // Only a text that does not fit at the design size is made smaller.
      if (px < r.design) {
        QFont design = l->font();
        design.setPixelSize(r.design);
        EXPECT_FALSE(room.contains(QFontMetrics(design).boundingRect(room, flags, l->text())));
      }
    }
  }
  EXPECT_LE(test.stTimeLeft->fontMetrics().horizontalAdvance(test.stTimeLeft->text()), test.stTimeLeft->width());
}

// Every question on show, then Check with its score (and the quiz's feedback).
template <class W>
void EveryQuestion(const QString& name, W* window) {
  QPointer<W> w = window;
  // The sample's banks mix multiple-choice, true-or-false and short-answer questions.
  const int total = w->qTotal;
  for (int n = 1; n <= total; ++n) {
    Shot(name + QStringLiteral("-question-") + QString::number(n), w);
    ASSERT_TRUE(w) << "closed after question " << n;
    if (n < total) w->btnqNext_MouseDown(0, 0);
  }
  w->btnqCheck_MouseDown(0, 0);
  gallery::Settle(50);
  if (!w || !w->isVisible()) return;
  Shot(name + QStringLiteral("-checked"), w);
  // What to review, where the window offers it.
  if (!w->btnqStudy->isHidden()) {
    auto& host = static_cast<gallery::GalleryHost&>(platform::host());
    host.messageName = name + QStringLiteral("-study-guide");
    host.messageCount = 0;
    w->btnqStudy_MouseDown(0, 0);
    gallery::Settle(50);
  }
}

// The test or quiz window that a click opened, with its questions and its messages.
bool Questions(QWidget* window, const QString& name) {
  auto& host = static_cast<gallery::GalleryHost&>(platform::host());
  host.messageName = name;
  host.messageCount = 0;
  if (auto* t = dynamic_cast<::Test*>(window)) {
    EveryQuestion(name, t);
  } else if (auto* q = dynamic_cast<::Quiz*>(window)) {
    EveryQuestion(name, q);
  } else {
    Shot(name, window);
  }
  host.messageName.clear();
  return true;
}

TEST_F(Windows, TestAndQuizWindowsWithTheirMessages) {
  // The chapter's test button on the toolbar, a quiz and a review test from hotspots.
  GoTo(3);
  ASSERT_FALSE(p().btnTest->isHidden());
  WhileShown(QStringLiteral("test"), [] { Click(p().btnTest); }, Questions);
  GoTo(8);
  WhileShown(QStringLiteral("quiz"), [] { Click(HotspotFor(QStringLiteral("u2.qz2"))); }, Questions);
  WhileShown(QStringLiteral("review-test"), [] { Click(HotspotFor(QStringLiteral("final.tst"))); }, Questions);
  WhileShown(QStringLiteral("pre-test"), [] { Click(HotspotFor(QStringLiteral("CHAPQUIZ.EXE PRE-u1.qiz"))); },
             Questions);
  // The test's prompts: leaving it, its time running out, and no tracking file.
  GoTo(3);
  host->messageName = QStringLiteral("test-close");
  WhileShown(QStringLiteral("test-leaving"), [] { Click(p().btnTest); }, [](QWidget* w, const QString& name) {
    Shot(name, w);
    if (auto* t = dynamic_cast<::Test*>(w)) t->btnqClose_MouseDown(0, 0);
    return true;
  });
  host->messageName = QStringLiteral("test-time-up");
  WhileShown(QStringLiteral("test-time-up"), [] { Click(p().btnTest); }, [](QWidget* w, const QString& name) {
    if (auto* t = dynamic_cast<::Test*>(w)) {
      t->MinutesUsed = t->MaxMinutes - 1;
      t->tmrTest_Action();
      gallery::Settle(50);
      return false;
    }
    Shot(name, w);
    return true;
  });
  const QString tracking = settings().TrackingFilePath;
  settings().TrackingFilePath = QStringLiteral("None");
  host->messageName = QStringLiteral("test-without-tracking-file");
  Click(p().btnTest);
  gallery::Settle(50);
  settings().TrackingFilePath = tracking;
  host->messageName.clear();
}

TEST_F(Windows, StudyAids) {
  GoTo(4);
  WhileShown(QStringLiteral("definition"), [] { Click(HotspotFor(QStringLiteral("mineral.def"))); });
  WhileShown(QStringLiteral("glossary"), [] { Click(p().btnGlossary); });
  WhileShown(QStringLiteral("notes"), [] { Click(p().btnNotes); });
  WhileShown(QStringLiteral("search"), [] {
    p().tfSearch->setText(QStringLiteral("rock"));
    QTest::keyClick(p().tfSearch, Qt::Key_Return);
  });
  GoTo(3);
}

TEST_F(Windows, MediaAndActivityWindows) {
  GoTo(7);
  WhileShown(QStringLiteral("video"), [] { Click(HotspotFor(QStringLiteral("river.avi"))); });
  WhileShown(QStringLiteral("picture"), [] { Click(HotspotFor(QStringLiteral("basalt.png.img"))); });
  WhileShown(QStringLiteral("sound"), [] { Click(HotspotFor(QStringLiteral("chime.mp3a"))); });
  GoTo(6);
  WhileShown(QStringLiteral("activity"), [] { Click(HotspotFor(QStringLiteral("quake.swf"))); });
  // The in-page activity player, on the page itself.
  Click(HotspotFor(QStringLiteral("lesson3.ips")));
  gallery::Settle(200);
  ReaderShot(QStringLiteral("reader-printed-4-in-page-activity"));
  GoTo(4);
  // A book page the reader shows in its own web view window.
  WhileShown(QStringLiteral("html-window-book-page"), [] { Click(HotspotFor(QStringLiteral("plates.htm"))); });
  // The file copy's questions.
  GoTo(6);
  host->messageName = QStringLiteral("file-copy");
  Click(HotspotFor(QStringLiteral("glossary.txt.cpy")));
  gallery::Settle(100);
  host->messageName.clear();
  GoTo(3);
}

// Run as root without the engine's sandbox switched off, the web boxes say why they show no
// page.
TEST_F(Windows, WebBoxesWhenTheWebEngineMayNotRun) {
  webengine::SetRunsAsRootForTest(true);
  const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  Reopen(folder->path());
  GoTo(4);
  Click(HotspotFor(QStringLiteral("quakebox.ipw")));
  gallery::Settle(100);
  ReaderShot(QStringLiteral("reader-printed-2-web-box-refused-as-root"));
  GoTo(10);
  ReaderShot(PageShotName(10) + QStringLiteral("-refused-as-root"));
  if (!sandbox.isNull()) qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
  webengine::SetRunsAsRootForTest(std::nullopt);
  Reopen(folder->path());
}

TEST_F(Windows, TrackingWindows) {
  // A tracking file with results, as after a few quizzes.
  const QString file = folder->path() + QStringLiteral("/Student.tk4");
  WriteTrackingFile(QStringLiteral("Ann|Lee|S-1001|Section 2|Chapter 2 quiz|3/15/24|2:05 PM|4|5|80.00%|"),
                              file);
  ASSERT_TRUE(tracking::WritePointer(file));
  settings().TrackingFilePath = file;
  // Back Up and Move, from the File menu.
  WhileShown(QStringLiteral("back-up-tracking-file"), [] { p().menus().mnuFile_Action(4); });
  WhileShown(QStringLiteral("move-tracking-file"), [] { p().menus().mnuFile_Action(5); });
  // Submitting: the instructor's ID is asked first; the service is slow to answer.
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  server.Hang(QStringLiteral("/q1"));
  Settings& s = settings();
  s.AmbrelQueryURL = server.Url(QStringLiteral("/q1"));
  s.AmbrelQueryURL2 = server.Url(QStringLiteral("/q2"));
  server.Hang(QStringLiteral("/q2"));
  s.InstructorID.clear();
  WhileShown(QStringLiteral("submit"), [] { p().menus().mnuFile_Action(2); }, [](QWidget* w, const QString&) {
    if (auto* d = dynamic_cast<GetInstructorID*>(w)) {
      Shot(QStringLiteral("instructor-id"), w);
      d->efInstructorID->setText(QStringLiteral("VELMORA-T1"));
      d->Timer1_Action();
      d->pbContinue->click();
      return false;
    }
    if (w == p().submission().ProgressWindow()) {
      Shot(QStringLiteral("submitting"), w);
      p().submission().ProgressCancelButton()->click();
      return false;
    }
    Shot(QStringLiteral("submit-other"), w);
    return true;
  });
  gallery::Settle(100);
}

// The reader as the authoring tool starts it: its launch file shows the HotLinks button.
TEST_F(Windows, AuthoringWindows) {
  ASSERT_TRUE(AuthoringHandOff::WriteLaunchFile(QStringLiteral("/opt/publish/bin/publish")));
  Reopen(folder->path());
  ASSERT_TRUE(settings().VLPLaunched);
  EXPECT_FALSE(p().btnProcess->isHidden());
  GoTo(8);
  ReaderShot(QStringLiteral("reader-launched-by-the-authoring-tool"));
  p().authoring().SwitchbtnProcess();
  gallery::Settle(100);
  ASSERT_TRUE(settings().AuthoringMode);
  ReaderShot(QStringLiteral("reader-authoring-mode"));
  HotList& hot = p().authoring().HotListWindow();
  Shot(QStringLiteral("hot-list"), &hot);
  // Every caption of the hot list is whole.
  for (QLabel* l : hot.findChildren<QLabel*>()) {
    if (l->text().isEmpty() || l->wordWrap()) continue;
    SCOPED_TRACE(l->text().toStdString());
    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width());
  }
  WhileShown(QStringLiteral("auto-add-ipw"), [&hot] { hot.pbAutoIPW->click(); });
  // The hot list's question on a link without its kind's extension, on printed page 2
  // with its web links.
  GoTo(4);
  host->messageName = QStringLiteral("hot-list");
  bool asked = false;
  for (int row = 0; row < hot.lbHot->ListCount(); ++row) {
    if (!hot.lbHot->Cell(row, 6).endsWith(QLatin1String(".web"))) continue;
    hot.curCellExtension = QStringLiteral(".web");
    hot.lbHot->SetCell(row, 6, QStringLiteral("https://www.example.org/earth"));
    hot.lbHot_CellLostFocus(row, 6);
    asked = true;
    break;
  }
  EXPECT_TRUE(asked) << "no web link in the hot list of printed page 2";
  host->messageName.clear();
  {
    GetLink picker(p());
    picker.show();
    gallery::Settle(50);
    Shot(QStringLiteral("link-kind-picker"), &picker);
    picker.hide();
  }
  p().authoring().SwitchbtnProcess();
  gallery::Settle(50);
  Reopen(folder->path());
  GoTo(3);
}

// The hot-link editor over the gallery's book, which switches every link kind on: each kind
// chosen as the author chooses it, and its list open where it has one.
TEST_F(Windows, TheHotLinkEditorWithEveryKind) {
  static QTemporaryDir every;
  ASSERT_TRUE(CopyProgramFolder(QStringLiteral(VELMORA_BOOKS_DIR "/everykind"), every.path()));
  Reopen(every.path());
  // A page of chapter 3, whose key terms the book has.
  GoTo(11);
  GetLinkVLF editor(p());
  editor.Event_Open();
  editor.show();
  editor.activateWindow();
  gallery::Settle(50);
  for (int k = 0; k < GetLinkVLF::kKinds; ++k) {
    const QString name = QStringLiteral("hot-link-editor-kind-%1").arg(k, 2, 10, QLatin1Char('0'));
    RadioButton* rb = editor.rbLinkType[k];
    ASSERT_TRUE(rb);
    // The editor's design places a few kinds beyond its edges: it never offers them.
    if (rb->parentWidget() == &editor && rb->isHidden()) {
      gallery::NotOffered(name + QStringLiteral(" ") + rb->text(),
                          QStringLiteral("the editor never offers this kind: its row lies beyond the window's edges"));
      continue;
    }
    if (!rb->isVisible() || !rb->isEnabled()) {
      gallery::NotDrawn(name, QStringLiteral("its kind's row is not shown"));
      continue;
    }
    rb->click();
    gallery::Settle(20);
    QStringList checked;
    for (RadioButton* other : editor.rbLinkType)
      if (other && other->isChecked()) checked << other->text();
    EXPECT_TRUE(rb->isChecked()) << name.toStdString() << " checked: " << checked.join(QLatin1Char(',')).toStdString()
                                 << " focus: "
                                 << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                 : std::string("none"));
    Shot(name + QStringLiteral("-") + rb->text().remove(QLatin1Char('&')).simplified().replace(QLatin1Char(' '), QLatin1Char('-')), &editor);
    for (QComboBox* box : editor.findChildren<QComboBox*>()) {
      if (!box->isVisible() || editor.KindOfControl(box) != k) continue;
      // The author opens the list with a click, which fills it.
      Click(box);
      gallery::Settle(100);
      QWidget* popup = box->view()->window();
      if (box->count() == 0) {
        gallery::NotDrawn(name + QStringLiteral("-list-") + box->objectName(), QStringLiteral("its list is empty"));
        continue;
      }
      if (!popup || popup == &editor || !popup->isVisible()) {
        box->showPopup();
        gallery::Settle(50);
      }
      if (!popup || popup == &editor || !popup->isVisible()) {
        gallery::NotDrawn(name + QStringLiteral("-list-") + box->objectName(), QStringLiteral("its list did not open"));
        continue;
      }
      Shot(name + QStringLiteral("-list-") + box->objectName(), popup);
      box->hidePopup();
      gallery::SettleUntil([popup] { return !popup->isVisible(); });
    }
  }
  editor.hide();
  Reopen(folder->path());
}

// Last: the double-size pages come with a packed page store, so the packed copy of the
// sample book takes the reader window's place.
TEST_F(Windows, TheReaderWindowAtZoomTwo) {
  static QTemporaryDir packed;
  ASSERT_TRUE(CopyProgramFolder(QStringLiteral(VELMORA_BOOKS_DIR "/packed"), packed.path()));
  Reopen(packed.path());
  GoTo(3);
  ReaderShot(QStringLiteral("reader-packed-book"));
  ASSERT_TRUE(p().display().ZoomAvailable());
  ASSERT_TRUE(p().btnZoom->isVisible());
  Click(p().btnZoom);
  gallery::Settle(200);
  EXPECT_EQ(settings().ZoomSetting, 2);
  ReaderShot(QStringLiteral("reader-zoom-2"));
  Click(p().btnZoom);
  gallery::Settle(200);
  ReaderShot(QStringLiteral("reader-zoomed-out"));
}

}  // namespace
