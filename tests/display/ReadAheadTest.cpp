// Read-ahead and the decoded pages: the pages beside the one shown are decoded on the
// worker and found by the next turn, and no turn ever shows a wrong page (forward, back,
// a jump, the zoom, a page file changed on disk, a web-served book's copy fetched again);
// the pages kept stay within their byte budget; and the limits on what a page may be:
// no picture far beyond the cover's size, no page from a damaged store.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include "DisplayFixture.h"
#include "LoopbackServer.h"
#include "display/PackedPageStore.h"

namespace {

class ReadAhead : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    p().LoadComplete = true;
  }
  // The student reads the page: the event loop runs, the worker finishes.
  void Read() {
    QCoreApplication::processEvents();
    d().Cache().WaitForReadAhead();
  }
  void Load(int page) {
    p().CurPage = page;
    d().LoadPage();
  }
  // The page shown is the page's own picture.
  void ExpectShows(int page, const QColor& colour) {
    EXPECT_EQ(p().CurPage, page);
    EXPECT_EQ(PageColourAt(5, 5), colour) << "page " << page;
  }
};

TEST_F(ReadAhead, TurnsFindThePagesBesideDecodedAndNeverShowAnotherPage) {
  WritePages(9);
  Load(4);
  EXPECT_EQ(d().DecodeCount(), 1);
  Read();
  EXPECT_TRUE(d().Cache().Holds(d().SourceOfPage(5)));
  EXPECT_TRUE(d().Cache().Holds(d().SourceOfPage(3)));

  // Each step: the turn, the page it must show, whether it was decoded ahead.
  const struct {
    const char* turn;
    int page;
    bool readAhead;
  } steps[] = {{"next", 5, true}, {"next", 6, true}, {"prev", 5, true}, {"jump", 9, false},
               {"prev", 8, true}, {"prev", 7, true}, {"jump", 1, false}, {"next", 2, true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.turn) + " to " + std::to_string(s.page));
    const int before = d().DecodeCount();
    if (QLatin1String(s.turn) == QLatin1String("next"))
      d().GoToNextPage();
    else if (QLatin1String(s.turn) == QLatin1String("prev"))
      d().GoToPrevPage();
    else
      Load(s.page);
    ExpectShows(s.page, Shade(s.page));
    EXPECT_EQ(d().DecodeCount() - before, s.readAhead ? 0 : 1);
    Read();
  }
  // A turn that overtakes the worker decodes at once and shows its own page.
  for (int page = 1; page <= 9; ++page) {
    Load(page);
    ExpectShows(page, Shade(page));
  }
  EXPECT_TRUE(host.host.messages.isEmpty());
}

TEST_F(ReadAhead, APageFileChangedAfterItWasReadAheadIsReadAgain) {
  WritePages(5);
  Load(2);
  Read();
  ASSERT_TRUE(d().Cache().Holds(d().SourceOfPage(3)));
  // Same size, new picture; then a copy put in place of the file.
  WriteBookFile(QStringLiteral("page3.pag"), Png(QSize(300, 400), Qt::red));
  EXPECT_FALSE(d().Cache().Holds(d().SourceOfPage(3)));
  d().GoToNextPage();
  ExpectShows(3, QColor(Qt::red));
  Read();
  const QString aside = BookPath(QStringLiteral("aside.pag"));
  QFile(aside).remove();
  QFile f(aside);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Png(QSize(300, 400), Qt::green));
  f.close();
  ASSERT_TRUE(QFile::remove(BookPath(QStringLiteral("page4.pag"))));
  ASSERT_TRUE(QFile::rename(aside, BookPath(QStringLiteral("page4.pag"))));
  d().GoToNextPage();
  ExpectShows(4, QColor(Qt::green));
  // A page file that went away is missing, not shown from memory.
  Read();
  ASSERT_TRUE(QFile::remove(BookPath(QStringLiteral("page5.pag"))));
  d().GoToNextPage();
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].text, QStringLiteral("The page file is missing or invalid. Cannot continue."));
}

TEST_F(ReadAhead, TheZoomShowsTheDoubleSizeStoresPagesAndReadsAheadInIt) {
  WriteBookFile(QStringLiteral("Book.zra"),
                pagestore::PackRecords({Png(QSize(300, 400), Qt::red), Png(QSize(300, 400), Qt::green),
                                        Png(QSize(300, 400), Qt::yellow)},
                                       false));
  WriteBookFile(QStringLiteral("Book@2.zrs"),
                pagestore::PackRecords({Png(QSize(600, 800), Qt::blue), Png(QSize(600, 800), Qt::cyan),
                                        Png(QSize(600, 800), Qt::magenta)},
                                       false));
  p().BulkPages = true;
  p().BulkPageFile = platform::FolderItem(BookPath(QStringLiteral("Book.zra")));
  p().CoverWidth = 300;
  p().CoverHeight = 400;
  p().LastPage = 3;
  p().MinPagesWidth = 400;
  p().FirstPageLoaded = true;
  d().SetWindowSize(500, 600);
  d().CheckScreenRes();
  Load(1);
  Read();
  ASSERT_TRUE(d().Cache().Holds(d().SourceOfPage(2)));

  d().ZoomPage();
  EXPECT_EQ(p().Page->Backdrop.size(), QSize(600, 800));
  EXPECT_EQ(PageColourAt(599, 799), QColor(Qt::blue));
  Read();
  int before = d().DecodeCount();
  d().GoToNextPage();
  EXPECT_EQ(PageColourAt(599, 799), QColor(Qt::cyan));
  EXPECT_EQ(d().DecodeCount(), before);
  EXPECT_EQ(settings().PackedPagePicture.size(), QSize(600, 800));

  d().ZoomPage();
  EXPECT_EQ(p().Page->Backdrop.size(), QSize(300, 400));
  ExpectShows(2, QColor(Qt::green));
  Read();
  before = d().DecodeCount();
  d().GoToNextPage();
  ExpectShows(3, QColor(Qt::yellow));
  EXPECT_EQ(d().DecodeCount(), before);
}

TEST_F(ReadAhead, ThePagesKeptStayWithinTheByteBudget) {
  WritePages(8);
  const qint64 page = qint64(300) * 400 * 4;
  // Room for the page shown and one more: the next page is read ahead, the previous not.
  d().Cache().SetBudget(page * 2 + page / 2);
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    Load(n);
    ExpectShows(n, Shade(n));
    Read();
    EXPECT_LE(d().Cache().BytesHeld(), d().Cache().Budget());
    if (n < 8) EXPECT_TRUE(d().Cache().Holds(d().SourceOfPage(n + 1)));
    if (n > 1 && n < 8) EXPECT_FALSE(d().Cache().Holds(d().SourceOfPage(n - 1)));
  }
  // Without room for any other, the page shown is still kept and shown.
  d().Cache().SetBudget(0);
  EXPECT_EQ(d().Cache().BytesHeld(), page);
  Load(8);
  ExpectShows(8, Shade(8));
  Read();
  EXPECT_FALSE(d().Cache().Holds(d().SourceOfPage(7)));
  EXPECT_EQ(d().Cache().BytesHeld(), page);
}

// A picture file of the PNG form that announces a size and holds no pixels: refused or
// accepted by its size alone.
QByteArray AnnouncedPng(int width, int height) {
  auto field = [](quint32 v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
  };
  QByteArray ihdr("IHDR");
  ihdr += field(quint32(width)) + field(quint32(height)) + QByteArray("\x08\x02\x00\x00\x00", 5);
  quint32 c = 0xffffffffu;
  for (char ch : ihdr) {
    c ^= quint8(ch);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
  }
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + field(13) + ihdr + field(c ^ 0xffffffffu);
}

TEST_F(ReadAhead, APageFarBeyondTwiceTheCoverIsNotDecoded) {
  p().CoverWidth = 300;
  p().CoverHeight = 400;
  p().LastPage = 3;
  // Twice the cover with a quarter for margins: 750 x 1000 is the largest page.
  EXPECT_EQ(pagestore::PageDecodeLimit(QSize(300, 400)), QSize(750, 1000));
  EXPECT_TRUE(pagestore::PageDecodeLimit(QSize()).isEmpty());
  WriteBookFile(QStringLiteral("page1.pag"), Png(QSize(750, 1000), Qt::gray));
  WriteBookFile(QStringLiteral("page2.pag"), AnnouncedPng(11000, 11000));
  WriteBookFile(QStringLiteral("page3.pag"), Png(QSize(751, 50), Qt::gray));
  Load(1);
  EXPECT_EQ(p().Page->Backdrop.size(), QSize(750, 1000));
  EXPECT_TRUE(host.host.messages.isEmpty());
  for (int page : {2, 3}) {
    SCOPED_TRACE(page);
    host.host.messages.clear();
    p().QuickExitFlag = false;
    Load(page);
    ASSERT_EQ(host.host.messages.size(), 1);
    EXPECT_EQ(host.host.messages[0].text, QStringLiteral("The page file is missing or invalid. Cannot continue."));
  }
  EXPECT_LE(d().Cache().BytesHeld(), qint64(750) * 1000 * 4);
}

TEST_F(ReadAhead, AStoreDamagedBeforeThePageSaysSoAsADamagedPageFile) {
  const QByteArray good = Png(QSize(300, 400), Qt::red);
  QByteArray store = pagestore::PackRecords({good, good}, false);
  // A third record whose length runs past the end of the file.
  store += QByteArray("\x00\x10\x00\x00", 4) + QByteArray(20, 'x');
  WriteBookFile(QStringLiteral("Book.zra"), store);
  p().BulkPages = true;
  p().BulkPageFile = platform::FolderItem(BookPath(QStringLiteral("Book.zra")));
  p().CoverWidth = 300;
  p().CoverHeight = 400;
  p().LastPage = 4;
  settings().BookTitle = QStringLiteral("Earth");
  Load(2);
  EXPECT_EQ(PageColourAt(10, 10), QColor(Qt::red));
  EXPECT_TRUE(host.host.messages.isEmpty());
  for (int page : {3, 4}) {
    SCOPED_TRACE(page);
    host.host.messages.clear();
    p().QuickExitFlag = false;
    Load(page);
    ASSERT_EQ(host.host.messages.size(), 1);
    EXPECT_EQ(host.host.messages[0].text, QStringLiteral("The page file is missing or invalid. Cannot continue."));
    EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("Earth"));
    EXPECT_FALSE(p().LoadWaitFlag);
  }
}

// A web-served book reads ahead only the copies already in its cache; a copy that changes
// on disk after it was read ahead (fetched again) is shown as it is now.
class WebReadAhead : public ReadAhead {
 protected:
  void SetUp() override {
    ReadAhead::SetUp();
    ASSERT_TRUE(served.isValid());
    for (int n = 1; n <= 4; ++n) {
      QFile f(served.path() + QStringLiteral("/page%1.pag").arg(n));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(Png(QSize(300, 400), Shade(n)));
    }
    server.ServeFolder(QStringLiteral("/book/"), served.path());
    settings().PageLoc = server.Url(QStringLiteral("/book/"));
    settings().TempFolderWritable = true;
    p().LastPage = 4;
  }
  QTemporaryDir served;
  LoopbackServer server;
};

TEST_F(WebReadAhead, ACachedCopyChangedBetweenReadAheadAndTurnIsShownAsItIsNow) {
  Load(1);
  ExpectShows(1, Shade(1));
  d().GoToNextPage();
  ExpectShows(2, Shade(2));
  Read();
  // Page 3 is not in the cache: nothing is fetched ahead.
  EXPECT_EQ(server.Requests(QStringLiteral("/book/page3.pag")), 0);
  EXPECT_TRUE(d().Cache().Holds(d().SourceOfPage(1)));
  d().GoToNextPage();
  ExpectShows(3, Shade(3));
  Read();
  ASSERT_TRUE(d().Cache().Holds(d().SourceOfPage(2)));

  // The cached copy of page 2 is replaced, as a fetch of a newer copy would.
  WriteBookFile(QStringLiteral("page2.pag"), Png(QSize(300, 400), Qt::red));
  d().GoToPrevPage();
  ExpectShows(2, QColor(Qt::red));
  // An empty copy is fetched again, never shown from memory.
  WriteBookFile(QStringLiteral("page3.pag"), QByteArray());
  d().GoToNextPage();
  ExpectShows(3, Shade(3));
  EXPECT_EQ(server.Requests(QStringLiteral("/book/page3.pag")), 2);
  EXPECT_TRUE(host.host.messages.isEmpty());
}

}  // namespace
