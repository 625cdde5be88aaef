// Loading a page: the picture from page files, the packed store or a web-served book's
// cache, its place, the buttons and the title it leaves, what a missing page does, the
// automatic advance, and the stamps painted over the page.

#include <QDialog>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QUrlQuery>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "media/MediaWindows.h"
#include "DisplayFixture.h"
#include "tracking/ActivityStatements.h"
#include "LoopbackServer.h"
#include "BookFixture.h"
#include "tracking/SelectTrackingFile.h"
#include "tracking/TrackingStore.h"
#include "hotspots/HotspotLoader.h"
#include "menus/MyMenuBar.h"
#include "web/FileFetch.h"
#include "display/PackedPageStore.h"

namespace {

class PageLoading : public DisplayFixture {
 protected:
  // The page is taken from CurPage, so it has to be set before LoadPage runs. No range is checked
  // here, and the missing-page test relies on that to ask for a page that has no file.
  void Load(int page) {
    p().CurPage = page;
    d().LoadPage();
  }
  // A packed book of two 768×600 pages with its double-size copy, in the reader's 783 px
  // window, shown on a screen of the given size.
  void ShowZoomableBook(const QRect& screen) {
    host.host.setScreenGeometry(screen, screen);
    WriteBookFile(QStringLiteral("Book.zra"),
                  pagestore::PackRecords({Png(QSize(768, 600), Qt::red), Png(QSize(768, 600), Qt::red)}, false));
    // The second store has the same number of records at twice the width and height, in blue where
    // the first is red, so one pixel tells which store a page came from.
    WriteBookFile(QStringLiteral("Book@2.zrs"),
                  pagestore::PackRecords({Png(QSize(1536, 1200), Qt::blue), Png(QSize(1536, 1200), Qt::blue)}, false));
    p().BulkPages = true;
    p().BulkPageFile = platform::FolderItem(BookPath(QStringLiteral("Book.zra")));
    p().CoverWidth = 768;
    p().CoverHeight = 600;
    p().LastPage = 2;
    p().CurPage = 1;
    p().FirstPageLoaded = true;
    d().SetWindowSize(783, 700);
    // The padding is taken off the window's width here; the zoom test then expects the zoomed
    // window to be exactly twice this value and the window zoomed out to be 783 again.
    p().MinPagesWidth = 783 - p().PadPageWidth;
    p().show();
  }
};

TEST_F(PageLoading, APageFileBecomesThePageAndTheTurningButtonsFollowTheBookEnds) {
  WritePages(3);
  const struct {
    int page;
    bool prev;
    bool next;
  } cases[] = {{1, false, true}, {2, true, true}, {3, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // A leftover entry is typed in before each load, otherwise the check that the field was
    // emptied would pass without the load doing anything.
    p().efPage->setText(QStringLiteral("12"));
    Load(c.page);
    EXPECT_EQ(PageColourAt(5, 5), Shade(c.page));
    EXPECT_EQ(p().Page->height(), 400);
    EXPECT_EQ(p().Page->width(), 300);
    EXPECT_EQ(p().btnPrev->isHidden(), !c.prev);
    EXPECT_EQ(p().btnNext->isHidden(), !c.next);
    EXPECT_TRUE(p().efPage->text().isEmpty());  // emptied, no number written
    // The pages are loaded once each in order from 1, so at this point the page number and the
    // number of loads so far are the same.
    EXPECT_EQ(settings().PageLinkCount, c.page);
    // All three flags must be down once a load is over. A LoadWaitFlag left up would make the next
    // load do nothing, as the end of this test shows.
    EXPECT_FALSE(p().LoadWaitFlag || settings().PageLoadingFlag || p().VscrollManualFlag);
  }
  EXPECT_TRUE(host.host.messages.isEmpty());
  // A one-page book hides both.
  p().LastPage = 1;
  Load(1);
  EXPECT_TRUE(p().btnPrev->isHidden() && p().btnNext->isHidden());
  // A load started while one runs does nothing.
  p().LoadWaitFlag = true;
  // Page 2 has a file and would normally load, so the colour of page 1 staying in place shows that
  // the raised flag alone stopped it.
  Load(2);
  EXPECT_EQ(PageColourAt(5, 5), Shade(1));
  p().LoadWaitFlag = false;
}

TEST_F(PageLoading, PageFilesAreNamedByNumberAndExtension) {
  // An empty extension falls back to "pag", so a book without this setting still gets usable file
  // names.
  settings().PageFileExtension = QString();
  EXPECT_EQ(d().PageFileName(12), QStringLiteral("page12.pag"));
  settings().PageFileExtension = QStringLiteral("png");
  EXPECT_EQ(d().PageFileName(3), QStringLiteral("page3.png"));
}

TEST_F(PageLoading, AMissingPageSaysSoAndEndsTheProgram) {
  WritePages(2);
  settings().BookTitle = QStringLiteral("Earth Science");
  Load(5);
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].text, QStringLiteral("The page file is missing or invalid. Cannot continue."));
  // The host counts the request to quit and the process goes on, which lets the test look at the
  // state the load left behind.
  EXPECT_EQ(host.host.quitCount, 1);
  EXPECT_TRUE(p().QuickExitFlag);
  // The load still finishes its steps.
  EXPECT_FALSE(p().LoadWaitFlag);
  // A file that is no picture is missing too.
  WriteBookFile(QStringLiteral("page1.pag"), QByteArray("no picture here"));
  // The first failure raised this flag, so it is lowered before the second kind of failure is
  // tried. The messages are not cleared, hence the count of 2 below.
  p().QuickExitFlag = false;
  Load(1);
  EXPECT_EQ(host.host.messages.size(), 2);
}

TEST_F(PageLoading, ThePageIsPlacedByItsWidthAgainstTheScreen) {
  // The bar's width of 15 is the left position expected in the first row of the table.
  p().vScroll->resize(15, 300);
  p().LastPage = 1;
  // In the last row the page and the bar need 900 + 15 = 915 pixels of a 910 pixel screen, so the
  // page starts left of the window's edge. In the third row the offset already equals the
  // position, 40, and the page stays although its width alone would put it at 15.
  const struct {
    int pictureWidth;
    int screen;
    int leftBefore;
    int offsetBefore;
    int left;
  } cases[] = {
      {799, 1280, 40, 0, 15},   // narrower than 800: beside the scroll bar's width
      {800, 1280, 40, 0, 0},    // 800 or wider: at the left edge
      {799, 1280, 40, 40, 40},  // already at its home place: nothing moves
      {900, 910, 40, 0, -30},   // the screen cannot hold page and bar
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pictureWidth);
    WriteBookFile(QStringLiteral("page1.pag"), Png(QSize(c.pictureWidth, 50), Qt::gray));
    host.host.setScreenGeometry(QRect(0, 0, c.screen, 1024), QRect(0, 0, c.screen, 1024));
    p().LastScreenResHorizontal = c.screen;
    // The position and the offset are set anew for each row, because the load before it has moved
    // the page and written LeftOffset.
    SetWindowLeft(p().Page, c.leftBefore);
    p().LeftOffset = c.offsetBefore;
    Load(1);
    EXPECT_EQ(WindowLeft(p().Page), c.left);
    EXPECT_EQ(p().LeftOffset, c.left);
  }
}

TEST_F(PageLoading, TheTitleAndTheActivityReportNameThePage) {
  WritePages(6);
  Settings& s = settings();
  s.BookTitle = QStringLiteral("Earth");
  s.conf_VLR_TitleShowPageNum = true;
  // This is set by hand here; in the last test of the file, opening the tracking options on a
  // stored tracking file sets it.
  s.LastUsedDataLoaded = true;
  s.conf_ActivityPageTracking = true;
  s.conf_ActivityTracking = true;
  s.conf_MiddlewarePostURL = QStringLiteral("http://127.0.0.1:9/showpost.php");
  // The log is compared as a whole below, so entries left from earlier must go first.
  tracking::ActivityLog().clear();
  // Four front-matter pages make page 3 "iii" and page 5 printed page 5 - 4 = 1.
  p().FMPages = 4;
  Load(3);
  EXPECT_EQ(p().windowTitle(), QStringLiteral("Earth iii"));
  Load(5);
  EXPECT_EQ(p().windowTitle(), QStringLiteral("Earth 1"));
  EXPECT_EQ(tracking::ActivityLog(), QStringList({"FMpage: 3|read", "page: 1|read"}));
  s.conf_VLR_TitleShowPageNum = false;
  // A marker title is set so that the next check can tell a title left alone from one written
  // again.
  p().setWindowTitle(QStringLiteral("kept"));
  Load(6);
  EXPECT_EQ(p().windowTitle(), QStringLiteral("kept"));
}

TEST_F(PageLoading, APageAlreadyDecodedIsShownAgainWithoutDecoding) {
  WritePages(3);
  Load(2);
  Load(3);
  // Pages 2 and 3 cost one decode each. Going back to page 2 and then loading it once more must
  // leave the count at 2, so both the page before and the current page are reused.
  EXPECT_EQ(d().DecodeCount(), 2);
  Load(2);
  Load(2);
  EXPECT_EQ(d().DecodeCount(), 2);
  EXPECT_EQ(PageColourAt(1, 1), Shade(2));
  // A page file that changed is read again.
  QThread::msleep(20);
  // The pause gives the new file a later time than the old one, and its height is 401 instead of
  // 400. The count going from 2 to 3 and the red pixel show that the kept picture was not used.
  WriteBookFile(QStringLiteral("page2.pag"), Png(QSize(300, 401), Qt::red));
  Load(2);
  EXPECT_EQ(d().DecodeCount(), 3);
  EXPECT_EQ(PageColourAt(1, 1), QColor(Qt::red));
}

TEST_F(PageLoading, APackedStorePageIsDrawnAtTheCoverSizeTimesTheZoom) {
  WriteBookFile(QStringLiteral("Book.zra"),
                pagestore::PackRecords({Png(QSize(300, 400), Qt::red), Png(QSize(600, 800), Qt::blue)}, false));
  p().BulkPages = true;
  p().BulkPageFile = platform::FolderItem(BookPath(QStringLiteral("Book.zra")));
  p().CoverWidth = 300;
  p().CoverHeight = 400;
  // The book claims three pages while the store has two records, so page 3 is inside the book but
  // has no picture.
  p().LastPage = 3;
  Load(1);
  EXPECT_EQ(p().Page->Backdrop.size(), QSize(300, 400));
  EXPECT_EQ(PageColourAt(10, 10), QColor(Qt::red));
  // The setting is changed directly, without ZoomPage, so the same store stays in use. The size
  // comes from the cover: 300 x 400 times 2 gives 600 x 800, which makes (599, 799) the last
  // pixel.
  settings().ZoomSetting = 2;
  Load(2);
  EXPECT_EQ(p().Page->Backdrop.size(), QSize(600, 800));
  EXPECT_EQ(settings().PackedPagePicture.size(), QSize(600, 800));
  EXPECT_EQ(PageColourAt(599, 799), QColor(Qt::blue));
  // A page the store does not hold shows the blank picture with its hotspots.
  Load(3);
  EXPECT_EQ(PageColourAt(10, 10), QColor(Qt::white));
  EXPECT_TRUE(host.host.messages.isEmpty());
}

TEST_F(PageLoading, ZoomSwitchesToTheDoubleSizeStoreAndBackToTheBooksOwn) {
  WriteBookFile(QStringLiteral("Book.zra"), pagestore::PackRecords({Png(QSize(300, 400), Qt::red)}, false));
  WriteBookFile(QStringLiteral("Book@2.zrs"), pagestore::PackRecords({Png(QSize(600, 800), Qt::blue)}, false));
  p().BulkPages = true;
  p().BulkPageFile = platform::FolderItem(BookPath(QStringLiteral("Book.zra")));
  p().CoverWidth = 300;
  p().CoverHeight = 400;
  p().LastPage = 1;
  p().CurPage = 1;
  // The zoomed window below is 2 x 400 = 800 wide, while the 500 set next is the width that
  // zooming out must restore.
  p().MinPagesWidth = 400;
  p().FirstPageLoaded = true;
  d().SetWindowSize(500, 600);
  d().CheckScreenRes();
  settings().AuthoringMode = true;
  d().ZoomPage();  // no zoom in authoring mode
  EXPECT_EQ(settings().ZoomSetting, 1);
  // The refusal has to come before the zoom touches any sound or video, so the count of stops is
  // still zero.
  EXPECT_EQ(p().media().StopSoundVideoCount(), 0);
  settings().AuthoringMode = false;

  d().ZoomPage();
  EXPECT_EQ(settings().ZoomSetting, 2);
  EXPECT_EQ(settings().ZoomFactor, 2);
  EXPECT_TRUE(p().BulkPageFile.Path().endsWith(QLatin1String("Book@2.zrs")));
  EXPECT_EQ(PageColourAt(599, 799), QColor(Qt::blue));
  EXPECT_EQ(d().WindowWidth(), 800);  // widened to the zoomed page

  d().ZoomPage();
  EXPECT_EQ(settings().ZoomSetting, 1);
  EXPECT_TRUE(p().BulkPageFile.Path().endsWith(QLatin1String("Book.zra")));
  EXPECT_EQ(PageColourAt(10, 10), QColor(Qt::red));
  EXPECT_EQ(d().WindowWidth(), 500);  // zooming out gives back the width it had before

  // A book of page files has no double-size pages.
  p().BulkPages = false;
  // The double-size store still lies in the folder, so it is BulkPages being off that keeps the
  // zoom at 1.
  d().ZoomPage();
  EXPECT_EQ(settings().ZoomSetting, 1);
}

TEST_F(PageLoading, ZoomKeepsTheWholeWindowAndItsNavigationOnTheScreen) {
  ShowZoomableBook(QRect(0, 0, 1600, 1000));
  // Centred on the screen.
  p().move((1600 - p().frameGeometry().width()) / 2, 100);
  d().CheckScreenRes();
  Load(1);
  // This must be the same rectangle that ShowZoomableBook was given, since the checks below
  // compare window positions with it.
  const QRect screen(0, 0, 1600, 1000);
  auto onScreen = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(screen.contains(p().frameGeometry())) << p().frameGeometry().x() << "," << p().frameGeometry().width();
    // A child's position is relative to its parent, so the button is mapped to screen coordinates.
    // It is checked apart from the frame because a child can lie outside the visible part of its
    // window.
    const QRect next(p().btnNext->mapToGlobal(QPoint(0, 0)), p().btnNext->size());
    EXPECT_TRUE(screen.contains(next)) << next.x() << "," << next.width();
    EXPECT_FALSE(p().btnNext->isHidden());
  };
  onScreen("before");
  d().ZoomPage();
  ASSERT_EQ(settings().ZoomSetting, 2);
  EXPECT_EQ(d().WindowWidth(), 2 * p().MinPagesWidth);
  onScreen("zoomed in");
  d().ZoomPage();
  ASSERT_EQ(settings().ZoomSetting, 1);
  EXPECT_EQ(d().WindowWidth(), 783);
  onScreen("zoomed out");
}

TEST_F(PageLoading, ZoomedOnALowScreenThePagesLastRowsAndColumnsScrollIntoView) {
  // The zoomed page is 1536 x 1200 and the screen 1024 x 768, so it fits in neither direction and
  // both scroll bars have to appear.
  ShowZoomableBook(QRect(0, 0, 1024, 768));
  d().CheckScreenRes();
  Load(1);
  d().ZoomPage();
  ASSERT_EQ(settings().ZoomSetting, 2);
  ASSERT_FALSE(p().hScroll->isHidden());
  ASSERT_FALSE(p().vScroll->isHidden());
  p().vScroll->setValue(p().vScroll->maximum());
  // With the bar at its end, the page's bottom edge must not lie below the top of the horizontal
  // bar, or the last rows would stay hidden behind it.
  EXPECT_LE(WindowTop(p().Page) + p().Page->height(), WindowTop(p().hScroll));
  p().hScroll->setValue(p().hScroll->maximum());
  EXPECT_LE(WindowLeft(p().Page) + p().Page->width(), WindowLeft(p().ppMenu) + p().ppMenu->width());
}

TEST_F(PageLoading, APackedRecordThatIsNoPictureAndADamagedZoomStoreAreTold) {
  // The second record is well formed as far as the store goes, but its 5000 bytes are no picture.
  // The store therefore opens and finds the record, and the failure comes in decoding.
  WriteBookFile(QStringLiteral("Book.zra"),
                pagestore::PackRecords({Png(QSize(300, 400), Qt::red), QByteArray(5000, 'x')}, false));
  WriteBookFile(QStringLiteral("Book@2.zrs"), QByteArray("\x01\x02 no store at all"));
  // The messages name the stores by full path, so the expected text is built through the same
  // FolderItem class that the display is given.
  const QString store = platform::FolderItem(BookPath(QStringLiteral("Book.zra"))).AbsolutePath();
  const QString zoom = platform::FolderItem(BookPath(QStringLiteral("Book@2.zrs"))).AbsolutePath();
  p().BulkPages = true;
  p().BulkPageFile = platform::FolderItem(BookPath(QStringLiteral("Book.zra")));
  p().CoverWidth = 300;
  p().CoverHeight = 400;
  p().LastPage = 2;
  // The record that holds no picture: the page shows blank, and the store is named once.
  Load(2);
  EXPECT_EQ(PageColourAt(10, 10), QColor(Qt::white));
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_TRUE(host.host.messages[0].text.contains(store));
  // Leaving the page and coming back loads the bad record again, but the message count must stay
  // at 1, so a reader turning pages is not told repeatedly.
  Load(1);
  Load(2);
  EXPECT_EQ(host.host.messages.size(), 1);
  EXPECT_FALSE(p().QuickExitFlag);

  // Zooming into a damaged double-size store does nothing but say so.
  Load(1);
  p().MinPagesWidth = 400;
  // The double-size file exists but cannot be read as a store. The zoom setting, the store in use
  // and the red page on show must all be as they were, with one more message.
  d().ZoomPage();
  EXPECT_EQ(settings().ZoomSetting, 1);
  EXPECT_TRUE(p().BulkPageFile.Path().endsWith(QLatin1String("Book.zra")));
  ASSERT_EQ(host.host.messages.size(), 2);
  EXPECT_TRUE(host.host.messages[1].text.contains(zoom));
  EXPECT_EQ(PageColourAt(10, 10), QColor(Qt::red));
}

TEST_F(PageLoading, TheAutomaticAdvanceTurnsOnceToItsPageWithinTheBook) {
  WritePages(5);
  // The hotspot's "3-9.tmr" holds the delay and the target: 3 seconds become a period of 3000, and
  // 9 becomes AutoPage even though the book ends at page 5.
  WriteBookFile(QStringLiteral("page1.dat"), QByteArray("HOT|0|0|1|1|3-9.tmr||\r\n"));
  Load(1);
  EXPECT_TRUE(p().tmrAutoAdvance->IsRunning());
  EXPECT_EQ(p().tmrAutoAdvance->Period(), 3000);
  EXPECT_EQ(p().AutoPage, 9);
  // The action is called directly so that the test need not wait three seconds.
  d().tmrAutoAdvance_Action();
  EXPECT_EQ(p().CurPage, 5);  // beyond the last page: the last page
  EXPECT_FALSE(p().tmrAutoAdvance->IsRunning());
  // An AutoPage of 0 names no page, so the action must leave CurPage at 5 and still stop the
  // timer.
  p().AutoPage = 0;
  p().tmrAutoAdvance->SetMode(1);
  d().tmrAutoAdvance_Action();
  EXPECT_EQ(p().CurPage, 5);
  EXPECT_FALSE(p().tmrAutoAdvance->IsRunning());
}

TEST_F(PageLoading, NoAutomaticAdvanceUnderAPrompt) {
  WritePages(5);
  WriteBookFile(QStringLiteral("page1.dat"), QByteArray("HOT|0|0|1|1|3-3.tmr||\r\n"));
  Load(1);
  // The period is cut from 3000 to 10 so that the advance falls due many times over during the 200
  // ms the prompt is open.
  p().tmrAutoAdvance->SetPeriod(10);
  QDialog prompt;
  int pageWhileOpen = 0;
  // This runs inside the prompt's own event loop: it notes the page while the prompt is still open
  // and then closes it, which lets exec return.
  QTimer::singleShot(200, &prompt, [&] {
    pageWhileOpen = p().CurPage;
    prompt.reject();
  });
  prompt.exec();
  EXPECT_EQ(pageWhileOpen, 1);
  // The wait is at most about 100 x 10 ms and ends as soon as the page turns; qWait handles
  // events, so the timer can fire.
  for (int i = 0; i < 100 && p().CurPage != 3; ++i) QTest::qWait(10);
  EXPECT_EQ(p().CurPage, 3);  // once the prompt has gone
}

class Stamps : public DisplayFixture {
 protected:
  // The canvas starts white, so a pixel of another colour was painted by ShowStamps.
  QImage Paint() {
    QImage canvas(200, 200, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter g(&canvas);
    d().ShowStamps(g);
    return canvas;
  }
};

TEST_F(Stamps, EachStampIsScaledOntoItsRectangleAndOnlyBookPicturesAreDrawn) {
  // A stamp whose top-left 30 x 40 is red, the rest blue.
  QImage star(60, 60, QImage::Format_RGB32);
  star.fill(Qt::blue);
  // The painter is a temporary and ends with this statement, so the image is no longer being
  // painted on when it is saved below.
  QPainter(&star).fillRect(0, 0, 30, 40, Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  star.save(&buffer, "PNG");
  WriteBookFile(QStringLiteral("star.png"), png);
  WriteBookFile(QStringLiteral("star.GIF"), png);  // a PNG under another name still decodes
  WriteBookFile(QStringLiteral("star.bmp"), png);
  QDir(dir.path()).mkpath(QStringLiteral("outside"));
  // The copy is a good PNG just outside the book's folder, so if it is not drawn the reason is its
  // place and not its content.
  QFile::copy(BookPath(QStringLiteral("star.png")), dir.path() + QStringLiteral("/outside/x.png"));

  settings().ZoomSetting = 2;
  // At zoom 2 the rectangle 10, 20, 30, 40 becomes 20, 40, 60, 80 and covers x 20 to 79 and y 40
  // to 119.
  p().StampArray = {QStringLiteral("|HOT|10|20|30|40|x.pag|star.png")};
  QImage g = Paint();
  EXPECT_EQ(g.pixelColor(20, 40), QColor(Qt::red));
  // Red in the far corner shows that the stamp's top-left 30 x 40 is cut out and enlarged. Fitting
  // the whole 60 x 60 picture into the rectangle would put blue here.
  EXPECT_EQ(g.pixelColor(79, 119), QColor(Qt::red));  // 30 x 40 scaled to 60 x 80
  EXPECT_EQ(g.pixelColor(81, 60), QColor(Qt::white));
  EXPECT_EQ(g.pixelColor(0, 100), QColor(Qt::black));  // a PNG stamp frames the canvas

  settings().ZoomSetting = 1;
  // The missing picture comes first to show that it does not end the drawing of the others. The
  // GIF and BMP files hold the same PNG bytes, so it is the extension that decides which one is
  // drawn.
  p().StampArray = {QStringLiteral("|QCM|10|10|5|5|a|missing.png"), QStringLiteral("|KEY|50|50|10|10||star.GIF"),
                    QStringLiteral("|X|100|100|10|10||star.bmp"), QStringLiteral("|HOT|150|150|10|10||../outside/x.png")};
  g = Paint();
  EXPECT_EQ(g.pixelColor(55, 55), QColor(Qt::red));  // after a missing one
  EXPECT_EQ(g.pixelColor(105, 105), QColor(Qt::white));
  EXPECT_EQ(g.pixelColor(155, 155), QColor(Qt::white));  // outside the book folder
  EXPECT_EQ(g.pixelColor(0, 100), QColor(Qt::white));    // only GIF drawn: no frame

  settings().PageLoadingFlag = true;
  p().StampArray = {QStringLiteral("|HOT|10|20|30|40|x.pag|star.png")};
  // The same stamp was drawn red at this pixel earlier; while a page is loading nothing is
  // painted.
  EXPECT_EQ(Paint().pixelColor(20, 40), QColor(Qt::white));
}

// The sample book served over HTTP: its program folder's book is the web location, and the
// reader's book folder is the cache.
class WebBook : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    ASSERT_TRUE(server.IsListening());
    server.ServeFolder(QStringLiteral("/book/"), served);
    // The address must end in a slash, because file names are appended to it directly, as the
    // expected message for page 13 shows.
    settings().PageLoc = server.Url(QStringLiteral("/book/"));
    settings().TempFolderWritable = true;
    // Page 13 is inside the book but is not in the served folder, which gives the tests a page
    // whose download fails.
    p().LastPage = 13;
    p().LoadComplete = true;
  }
  QColor ServedColourAt(int page, int x, int y) const {
    // The format is named because the suffix "pag" does not tell Qt which one it is.
    return QImage(served + QStringLiteral("/page%1.pag").arg(page), "PNG").pixelColor(x, y);
  }
  const QString served = QStringLiteral(VELMORA_BIN_DIR "/sample");
  LoopbackServer server;
};

TEST_F(WebBook, APageIsFetchedIntoTheCacheOnceAndAFailedFetchLeavesNothing) {
  p().CurPage = 3;
  d().LoadPage();
  EXPECT_EQ(PageColourAt(400, 160), ServedColourAt(3, 400, 160));
  EXPECT_EQ(p().Page->Backdrop.size(), QSize(768, 994));
  EXPECT_TRUE(QFile::exists(BookPath(QStringLiteral("page3.pag"))));
  EXPECT_EQ(server.Requests(QStringLiteral("/book/page3.pag")), 1);
  // Keyboard polling and the navigation come back after the fetch.
  EXPECT_TRUE(p().PollTimer->Enabled());
  EXPECT_TRUE(p().btnNext->isEnabled());

  d().LoadPage();
  // The count stays at 1 because the second load is met from what the first one left.
  EXPECT_EQ(server.Requests(QStringLiteral("/book/page3.pag")), 1);
  // An empty copy counts as a failed earlier fetch.
  WriteBookFile(QStringLiteral("page2.pag"), QByteArray());
  p().CurPage = 2;
  d().LoadPage();
  EXPECT_EQ(server.Requests(QStringLiteral("/book/page2.pag")), 1);
  EXPECT_EQ(PageColourAt(150, 110), ServedColourAt(2, 150, 110));
  EXPECT_TRUE(host.host.messages.isEmpty());

  // The server has no page 13: its error page is not kept as the page.
  p().CurPage = 13;
  d().LoadPage();
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("page13.pag"))));
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].text, QStringLiteral("Error during HTTP file transfer: 404\nFile: ") +
                                            settings().PageLoc + QStringLiteral("page13.pag"));
  // Only pages 2 and 3 remain in the cache, so the failed download left no partial file under
  // another name either.
  EXPECT_EQ(QDir(dir.path() + QStringLiteral("/Book")).entryList(QDir::Files).size(), 2);
}

TEST_F(WebBook, AMissingPageGivesOneMessage) {
  const QString pageMessage = QStringLiteral("The page file is missing or invalid. Cannot continue.");
  // The first two rows fail in the download and the last two in decoding. A failed download must
  // not be followed by the page message as well, hence exactly one message per row.
  const struct {
    const char* name;
    int page;
    std::function<void()> prepare;
    QString message;  // the one message shown
  } cases[] = {
      {"download refused", 13, [] {}, QStringLiteral("Error during HTTP file transfer: 404")},
      {"server error", 9,
       [this] { server.Serve(QStringLiteral("/book/page9.pag"), QByteArrayLiteral("busy"), 503); },
       QStringLiteral("Error during HTTP file transfer: 503")},
      {"downloaded, but no picture", 8,
       [this] { server.Serve(QStringLiteral("/book/page8.pag"), QByteArrayLiteral("not a picture")); }, pageMessage},
      {"cached copy no picture", 7, [this] { WriteBookFile(QStringLiteral("page7.pag"), "garbage"); }, pageMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.host.messages.clear();
    // The flag and the messages are reset for each row, otherwise the results of the row before
    // would satisfy the checks.
    p().QuickExitFlag = false;
    c.prepare();
    p().CurPage = c.page;
    d().LoadPage();
    ASSERT_EQ(host.host.messages.size(), 1);
    // Only the start is compared, since a download message goes on with the address of the file.
    EXPECT_TRUE(host.host.messages[0].text.startsWith(c.message)) << host.host.messages[0].text.toStdString();
    EXPECT_TRUE(p().QuickExitFlag);
  }
}

TEST_F(WebBook, AMissingQuizBankIsFetchedOnceAndItsFailureIsNotShown) {
  // The menu belongs to the application and outlives this test, so the tag and visibility are kept
  // here and put back after the layout.
  MenuItem& chapter = AppObject().MyMenu().mnuChap[1];
  const QString tag = chapter.Tag;
  const bool visible = chapter.Visible();
  chapter.Tag = QStringLiteral("1");
  chapter.SetVisible(true);
  settings().ChapterCount = 1;
  p().LastContentPage = 10;
  p().CurPage = 2;
  d().PositionNavToolBar();
  // The second layout must remember that the first fetch failed: the request count below is 1, not
  // 2.
  d().PositionNavToolBar();
  chapter.Tag = tag;
  chapter.SetVisible(visible);
  EXPECT_EQ(server.Requests(QStringLiteral("/book/chap1.qiz")), 1);
  EXPECT_TRUE(host.host.messages.isEmpty());
  EXPECT_TRUE(settings().QuizButtonFile.isEmpty());
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("chap1.qiz"))));
}

TEST_F(WebBook, TheToolbarIsLaidOutAtZoomOne) {
  MenuItem& chapter = AppObject().MyMenu().mnuChap[1];
  const QString tag = chapter.Tag;
  const bool visible = chapter.Visible();
  chapter.Tag = QStringLiteral("1");
  chapter.SetVisible(true);
  settings().ChapterCount = 1;
  p().LastContentPage = 10;
  p().CurPage = 2;
  // This time the server has the bank, so each layout without a cached copy causes a request that
  // the test can listen for.
  server.Serve(QStringLiteral("/book/chap1.qiz"), QByteArrayLiteral("bank"));
  // The quiz bank is fetched from inside the layout: the zoom seen there, for each setting.
  const struct {
    // ZoomFactor may disagree with ZoomSetting before the layout. With 2 and 1 the layout must
    // work at 1 and end at 2, so the result follows the setting and not the earlier factor.
    int zoomSetting, zoomBefore;
  } cases[] = {{1, 1}, {2, 2}, {2, 1}, {1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoomSetting * 10 + c.zoomBefore);
    settings().ZoomSetting = c.zoomSetting;
    settings().ZoomFactor = c.zoomBefore;
    QList<int> seen;
    server.OnRequest = [&seen](const QString&) { seen << settings().ZoomFactor; };
    // A cached copy would spare the fetch, and with it the one moment at which the zoom inside the
    // layout can be seen.
    QFile::remove(BookPath(QStringLiteral("chap1.qiz")));
    d().PositionNavToolBar();
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(seen.isEmpty());
    for (const int zoom : seen) EXPECT_EQ(zoom, 1);
    EXPECT_EQ(settings().ZoomFactor, c.zoomSetting);
  }
  // The handler refers to a list that ended with the loop, so it must be removed before another
  // request can arrive.
  server.OnRequest = nullptr;
  chapter.Tag = tag;
  chapter.SetVisible(visible);
}

TEST_F(WebBook, AFetchThatStallsEndsAtItsTimeOut) {
  server.Hang(QStringLiteral("/slow.pag"));
  QNetworkAccessManager manager;
  const QString dest = BookPath(QStringLiteral("slow.pag"));
  const web::FetchResult r =
      web::FetchFile(manager, QUrl(server.Url(QStringLiteral("/slow.pag"))), dest, web::FetchLimits{300, 1 << 20});
  EXPECT_EQ(r.status, QStringLiteral("Timed out"));
  EXPECT_FALSE(QFile::exists(dest));
  // A name that is not a bare file name is never fetched.
  EXPECT_FALSE(DownloadWebFile(p(), settings().PageLoc, QStringLiteral("../escape.pag"), platform::FolderItem()));
  // The one request is the stalled fetch, so the name with a folder part was refused before the
  // server was asked.
  EXPECT_EQ(server.TotalRequests(), 1);
  EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/escape.pag")));
}

}  // namespace

// Once the tracking options have loaded the book's tracking file, every page load with page
// tracking on tells the learning-record service which page was read.
TEST_F(PageLoading, WithPageTrackingOnAPageLoadSendsItsStatement) {
  ASSERT_TRUE(BookFixture::BindCipher());
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  const QString post = QStringLiteral("/DexlS3/php2/showpost.php");
  Settings& s = settings();
  s.conf_ActivityTracking = true;
  s.conf_ActivityPageTracking = true;
  s.conf_MiddlewarePostURL = server.Url(post);
  s.TitleID = QStringLiteral("EARTHSCI101");
  const QString trackingFile = dir.filePath(QStringLiteral("t.tk4"));
  WriteTrackingFile(QStringLiteral("|Ann|Lee|S100|B2|"), trackingFile);
  // The pointer has to name the tracking file before the options window opens, as the window finds
  // the file through it.
  ASSERT_TRUE(tracking::WritePointer(trackingFile));

  SelectTrackingFile& options = SelectTrackingFileWindow(nullptr);
  EXPECT_TRUE(s.LastUsedDataLoaded);
  options.close();

  WritePages(12);
  // Page 12 after 5 front-matter pages is printed page 12 - 5 = 7, the number expected in the
  // statement.
  p().FMPages = 5;
  Load(12);
  QElapsedTimer waited;
  // The statement is sent while events are handled, so the loop below keeps handling them until
  // the request arrives or five seconds have passed.
  waited.start();
  while (server.Requests(post) == 0 && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(server.Requests(post), 1);
  // The body is form data in the same shape as a URL query; full decoding turns its escapes back
  // into plain text before the comparison.
  const QUrlQuery form(QString::fromLatin1(server.LastBody(post)));
  EXPECT_EQ(form.queryItemValue(QStringLiteral("TC_ActivityName"), QUrl::FullyDecoded), QStringLiteral("page: 7"));
  EXPECT_EQ(form.queryItemValue(QStringLiteral("TC_Verb"), QUrl::FullyDecoded), QStringLiteral("read"));
  EXPECT_EQ(form.queryItemValue(QStringLiteral("TC_Name"), QUrl::FullyDecoded), QStringLiteral("Ann Lee"));
  // The pointer is removed so that a later test does not pick up this test's tracking file.
  tracking::PointerFile().Delete();
}
