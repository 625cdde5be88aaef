// Every window of the reader over the sample book, as a user meets it: drawn into the
// gallery and fit-checked. The windows are opened the way a user opens them (toolbar,
// hotspots, menus) wherever that is possible.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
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
#include "app/App.h"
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
    host->setScreenGeometry(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1024));
    AppObject().settings = Settings();
    settings().ProgramFolder = platform::FolderItem(folder->path());
    settings().ProgramFolderFromArgument = true;
    // A fresh gallery: the pictures of an earlier run go.
    QDir out(gallery::OutputFolder());
    for (const QString& old : out.entryList({QStringLiteral("*.png")}, QDir::Files)) out.remove(old);
    pages = new Pages;
  }
  static void TearDownTestSuite() {
    gallery::WriteIndex();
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
  GoTo(3);
  Shot(QStringLiteral("reader-plain-page"), pages);
  // Printed page 8: a video box, a web box and the page's narration.
  GoTo(10);
  Shot(QStringLiteral("reader-web-box-video-narration"), pages);
  // Printed page 9: the automatic in-place video.
  GoTo(11);
  Shot(QStringLiteral("reader-automatic-video"), pages);
  GoTo(3);
  // A screen lower than the page: the window is cut to it.
  host->setScreenGeometry(QRect(0, 0, 1280, 1000), QRect(0, 0, 1280, 1000));
  p().display().ResizeDisplayToFit();
  gallery::Settle(50);
  Shot(QStringLiteral("reader-lower-screen"), pages);
  EXPECT_LE(pages->frameGeometry().bottom(), 999);
  host->setScreenGeometry(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1024));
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
  GoTo(3);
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
  GoTo(3);
}

TEST_F(Windows, AuthoringWindows) {
  GoTo(4);
  p().authoring().SwitchbtnProcess();
  gallery::Settle(100);
  ASSERT_TRUE(settings().AuthoringMode);
  Shot(QStringLiteral("reader-authoring"), pages);
  Shot(QStringLiteral("hot-list"), &p().authoring().HotListWindow());
  // Every caption of the hot list is whole.
  for (QLabel* l : p().authoring().HotListWindow().findChildren<QLabel*>()) {
    if (l->text().isEmpty() || l->wordWrap()) continue;
    SCOPED_TRACE(l->text().toStdString());
    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width());
  }
  {
    GetLink picker(p());
    picker.show();
    gallery::Settle(50);
    Shot(QStringLiteral("link-kind-picker"), &picker);
    picker.hide();
  }
  {
    GetLinkVLF editor(p());
    editor.Event_Open();
    editor.show();
    for (int k = 1; k <= GetLinkVLF::kKinds; ++k) {
      if (!editor.rbLinkType[k - 1] || !editor.rbLinkType[k - 1]->isEnabled()) continue;
      editor.SelectKind(k);
      gallery::Settle(20);
      Shot(QStringLiteral("hot-link-editor-kind-%1").arg(k, 2, 10, QLatin1Char('0')), &editor);
    }
    editor.hide();
  }
  p().authoring().SwitchbtnProcess();
  gallery::Settle(50);
  GoTo(3);
}

// Last: the double-size pages come with a packed page store, so the packed copy of the
// sample book takes the reader window's place.
TEST_F(Windows, TheReaderWindowAtZoomTwo) {
  delete pages;
  pages = nullptr;
  static QTemporaryDir packed;
  ASSERT_TRUE(CopyProgramFolder(QStringLiteral(VELMORA_BOOKS_DIR "/packed"), packed.path()));
  AppObject().settings = Settings();
  settings().ProgramFolder = platform::FolderItem(packed.path());
  settings().ProgramFolderFromArgument = true;
  pages = new Pages;
  pages->Event_Open();
  pages->show();
  gallery::Settle(200);
  GoTo(3);
  ASSERT_TRUE(p().display().ZoomAvailable());
  ASSERT_TRUE(p().btnZoom->isVisible());
  Click(p().btnZoom);
  gallery::Settle(200);
  EXPECT_EQ(settings().ZoomSetting, 2);
  Shot(QStringLiteral("reader-zoom-2"), pages);
}

}  // namespace
