// The bulk download of a web-served book: the listing's reading, the pass over the kinds
// with its progress, one failing file, cancelling, the content folder's checks.

#include <QElapsedTimer>
#include <QProcess>
#include <QProgressBar>
#include <QLabel>
#include <QRegularExpression>
#include <QStandardPaths>

#include "WebFixture.h"
#include "display/PageDisplay.h"
#include "hotspots/HotspotActions.h"
#include "platform/FolderRights.h"
#include "tracking/SelectTrackingFile.h"
#include "web/DownloadWindow.h"
#include "web/Listing.h"
#include "window/Controls.h"

namespace {

// One page holds each sort of link the reader must judge, and the expected lists show its
// verdicts. Links to the root, a sort query, another folder, another server or an encoded "../"
// yield no file. The suffix is compared without regard to case, so B.PNG counts as a png.
TEST(Listing, TakesTheFilesOfTheKindsInsideTheFolder) {
  const QString base = QStringLiteral("http://127.0.0.1:8080/book/");
  const QString page = QStringLiteral(
      "<A HREF=\"/\">Parent</a>"
      "<a href=\"?C=N;O=D\">Name</a>"
      "<a HREF=\"a.png\">a</a>"
      "<a HREF=\"/book/B.PNG\">b</a>"
      "<a HREF=\"c.dat\">c</a>"
      "<a HREF=\"a.png\">again</a>"
      "<a HREF=\"my%20page.png\">blank</a>"
      "<a HREF=\"png\">no point</a>"
      "<a HREF=\"sub/\">folder</a>"
      "<a HREF=\"/other/x.png\">outside</a>"
      "<a HREF=\"http://elsewhere.example/book/y.png\">other server</a>"
      "<a HREF=\"..%2F..%2Fprofile.png\">encoded climb</a>");
  const web::Listing l = web::ParseListing(page, base, {QStringLiteral("png")});
  // Order follows the page, and the second a.png adds nothing. Entries stay percent-encoded
  // because they are addresses to request; CacheName does the decoding for the disk. The bare name
  // "png", with no point in it, passes as its own suffix.
  EXPECT_EQ(l.files, (QStringList{base + QStringLiteral("a.png"), base + QStringLiteral("B.PNG"),
                                  base + QStringLiteral("my%20page.png"), base + QStringLiteral("png")}));
  EXPECT_EQ(l.folders, QStringList{QStringLiteral("sub")});
  // With dat added, c.dat joins the four png entries, which makes five.
  EXPECT_EQ(web::ParseListing(page, base, {QStringLiteral("png"), QStringLiteral("dat")}).files.size(), 5);
  // A first link inside the folder is a file like any other; one to the folder above is not.
  EXPECT_EQ(web::ParseListing(QStringLiteral("<a HREF=\"a.png\">"), base, {QStringLiteral("png")}).files,
            QStringList{base + QStringLiteral("a.png")});
  EXPECT_TRUE(web::ParseListing(QStringLiteral("<a HREF=\"../\">up</a>"), base, {QStringLiteral("png")}).files.isEmpty());
  // The blank is encoded in the address but real in the cache, so %20 becomes a space here.
  EXPECT_EQ(web::CacheName(base + QStringLiteral("my%20page.png")), QStringLiteral("my page.png"));
  // A name that decodes to a path is never a cache name of its own.
  EXPECT_EQ(web::CacheName(base + QStringLiteral("..%2F..%2Fprofile.png")), QStringLiteral("../../profile.png"));
}

// The block of five links is repeated three times, so a reader without a check for duplicates
// would return six files. "./" names the folder itself and "%2e%2e/" decodes to "../"; following
// either would send the walk over folders round in circles or out of the book.
TEST(Listing, EachLinkIsTakenOnceAndNoFolderLeadsUpOrStaysPut) {
  const QString base = QStringLiteral("http://127.0.0.1:8080/book/");
  QString page;
  for (int i = 0; i < 3; ++i)
    page += QStringLiteral("<a HREF=\"a.png\"><a HREF=\"sub/\"><a HREF=\"./\"><a HREF=\"%2e%2e/\"><a HREF=\"b.png\">");
  const web::Listing l = web::ParseListing(page, base, {QStringLiteral("png")});
  EXPECT_EQ(l.files, (QStringList{base + QStringLiteral("a.png"), base + QStringLiteral("b.png")}));
  EXPECT_EQ(l.folders, QStringList{QStringLiteral("sub")});
}

// The first link here is a real file, where other servers put the parent link. A reader that
// skipped the first link unseen would lose rocks.htm, and with it the only copy of that name in
// the listing.
TEST(Listing, APlainListingWithoutAParentLinkLosesNothing) {
  // A sub-folder's listing exactly as Python's http.server writes it.
  const QString base = QStringLiteral("http://127.0.0.1:8000/sample/extras/");
  const QString page = QStringLiteral(
      "<!DOCTYPE HTML>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Directory listing for /sample/extras/</title>\n</head>\n<body>\n"
      "<h1>Directory listing for /sample/extras/</h1>\n<hr>\n<ul>\n"
      "<li><a href=\"rocks.htm\">rocks.htm</a></li>\n"
      "<li><a href=\"deep/\">deep/</a></li>\n"
      "<li><a href=\"z%20map.htm\">z map.htm</a></li>\n"
      "</ul>\n<hr>\n</body>\n</html>\n");
  const web::Listing l = web::ParseListing(page, base, {QStringLiteral("htm")});
  EXPECT_EQ(l.files, (QStringList{base + QStringLiteral("rocks.htm"), base + QStringLiteral("z%20map.htm")}));
  EXPECT_EQ(l.folders, QStringList{QStringLiteral("deep")});
}

// Fixture for whole passes: served is the folder the server reads from, content the cache folder
// where the downloads are expected. Keeping the two apart means that a file found in content must
// have been fetched.
class BulkDownload : public WebFixture {
 protected:
  void SetUp() override {
    WebFixture::SetUp();
    ASSERT_TRUE(served.isValid());
    // The cache folder takes its name from BookFileName, so content has to be built from the same
    // name. Nothing here creates that folder; the pass does.
    settings().BookFileName = QStringLiteral("Web");
    content = dir.path() + QStringLiteral("/Web");
  }
  // Writes a file to disk for ServeFolder or Python to offer, unlike server.Serve, which gives the
  // loopback server an answer directly. A name with a sub-folder needs that folder made
  // beforehand, since opening a file does not create it. A failed ASSERT leaves only this helper,
  // not the test that called it.
  void Serve(const QString& name, const QByteArray& bytes) {
    QFile f(served.path() + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QTemporaryDir served;
  QString content;
};

// Runs a full pass over four files of different kinds and one page1.pag, which belongs to no kind
// and must stay behind. A second call then shows that done.dat alone decides whether a pass runs.
TEST_F(BulkDownload, FetchesEveryKindWithItsProgressAndMarksTheCacheComplete) {
  Serve(QStringLiteral("page1.pag"), "not a kind");
  Serve(QStringLiteral("buttonbar.png"), QByteArray(50000, 'p'));
  Serve(QStringLiteral("page1.dat"), "hotspots");
  Serve(QStringLiteral("quiz.qz2"), "bank");
  Serve(QStringLiteral("my page.htm"), "<p>");
  server.ServeFolder(QStringLiteral("/book/"), served.path());
  server.ListFolder();
  QStringList progress;
  int windows = 0;
  QTimer watch;
  // CheckWebFiles does not return until the pass is over, so the progress text can be read only
  // from a timer that fires inside its waits. The window comes and goes with the pass, hence the
  // check before it is touched. A text is recorded only when it differs from the last one.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!web().DownloadWindowExists()) return;
    DownloadWindow& w = web().DownloadWindowWindow();
    const QString text = w.stProgress->text();
    if (progress.isEmpty() || progress.last() != text) progress << text;
    windows = std::max(windows, 1);
  });
  watch.start(1);
  web().CheckWebFiles();
  watch.stop();
  for (const char* name : {"buttonbar.png", "page1.dat", "quiz.qz2", "my page.htm"})
    EXPECT_TRUE(QFile::exists(content + QLatin1Char('/') + QLatin1String(name))) << name;
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/page1.pag")));
  QFile done(content + QStringLiteral("/done.dat"));
  ASSERT_TRUE(done.open(QIODevice::ReadOnly));
  EXPECT_EQ(done.readAll(), QByteArray("download complete\n"));
  // The listing is read once for each of the eight kinds.
  EXPECT_EQ(server.Requests(QStringLiteral("/book/")), 8);
  EXPECT_FALSE(web().DownloadInProgress);
  // The text is sampled, so the picture may be seen before its first byte or after its last, and
  // either proves the format. Four files are fetched in all, yet the text says 1 of 1: the count
  // covers the kind in hand, and buttonbar.png is the only png.
  EXPECT_TRUE(progress.contains(QStringLiteral("File 1 of 1, 50000 bytes")) ||
              progress.contains(QStringLiteral("File 1 of 1, 0 bytes")))
      << progress.join(QLatin1Char('|')).toStdString();

  // With the mark in place nothing is fetched again, even when files are missing.
  QFile::remove(content + QStringLiteral("/page1.dat"));
  // Requests are compared with the count just before the call, because the first pass has already
  // made many.
  const int before = server.TotalRequests();
  web().CheckWebFiles();
  EXPECT_EQ(server.TotalRequests(), before);
}

// The loopback server imitates Python's listing, which has no parent link. basalt.png is the first
// link of the top folder and rocks.htm the only one of extras, the two places where a wrongly
// skipped first link would lose a file. The sub-folder's path is kept in the cache.
TEST_F(BulkDownload, AgainstPythonsHttpServerEveryFileArrivesAndTheCacheIsMarked) {
  Serve(QStringLiteral("basalt.png"), "first of the listing");
  Serve(QStringLiteral("page1.dat"), "hotspots");
  ASSERT_TRUE(QDir(served.path()).mkdir(QStringLiteral("extras")));
  Serve(QStringLiteral("extras/rocks.htm"), "only link of the sub-folder");
  server.ServeFolder(QStringLiteral("/book/"), served.path());
  server.ListFolderAsPythonServer();
  web().CheckWebFiles();
  for (const char* name : {"basalt.png", "page1.dat", "extras/rocks.htm"})
    EXPECT_TRUE(QFile::exists(content + QLatin1Char('/') + QLatin1String(name))) << name;
  EXPECT_EQ(web().DownloadFailures, 0);
  QFile done(content + QStringLiteral("/done.dat"));
  ASSERT_TRUE(done.open(QIODevice::ReadOnly));
  EXPECT_EQ(done.readAll(), QByteArray("download complete\n"));
}

// Python's own http.server on a free loopback port, started and stopped by the test.
class PythonServer {
 public:
  // Asks the process to end, and kills it if it has not gone after 30 seconds, so that no server
  // outlives the test. The early return covers a Start that never launched anything. The object is
  // local to the test body, so the server stops before the fixture deletes the folder it serves.
  ~PythonServer() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(30000)) {
      process_.kill();
      process_.waitForFinished(30000);
    }
  }
  // Serves folder; false when Python is missing or did not say where it listens.
  bool Start(const QString& folder) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) return false;
    // Port 0 lets the system pick a free port, which is why the number must be read from the
    // server's own output. Without -u Python would buffer that line, as its output goes to a pipe,
    // and the loop below would wait in vain.
    process_.start(python, {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                            QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), folder});
    if (!process_.waitForStarted(30000)) return false;
    const QRegularExpression serving(QStringLiteral("Serving HTTP on 127\\.0\\.0\\.1 port (\\d+)"));
    // Output may arrive in pieces, so it is gathered here and the whole of it is searched each
    // time.
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    // Bounded: a server that never says where it listens ends the test, not the suite.
    while (waited.elapsed() < 60000) {
      if (process_.waitForReadyRead(1000)) said += process_.readAllStandardOutput();
      const QRegularExpressionMatch m = serving.match(QString::fromUtf8(said));
      if (m.hasMatch()) {
        // toUShort gives 0 for a number that does not fit a port, and that counts as a failed
        // start.
        port_ = m.captured(1).toUShort();
        return port_ != 0;
      }
      // Checked after the search, so that output from a process that has just ended is still
      // looked at. It also saves waiting out the full minute for a server that died at once.
      if (process_.state() == QProcess::NotRunning) return false;
    }
    return false;
  }
  // The path must begin with a slash, as it directly follows the port.
  QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1").arg(port_) + path; }

 private:
  QProcess process_;
  quint16 port_ = 0;
};

// Three stages on one cache: a pass with a file the server cannot give, a second pass that
// completes it, and a click that brings back a page deleted afterwards. Each stage relies on what
// the one before left in content.
TEST_F(BulkDownload, FromPythonsHttpServerNestedFoldersArriveAndAMissingSubFolderPageComesOnItsClick) {
  Serve(QStringLiteral("page1.dat"), "hotspots");
  Serve(QStringLiteral("cover.png"), "cover");
  ASSERT_TRUE(QDir(served.path()).mkpath(QStringLiteral("extras/deep")));
  Serve(QStringLiteral("extras/rocks.htm"), "<p>rocks</p>");
  Serve(QStringLiteral("extras/deep/inner.htm"), "<p>inner</p>");
  // Listed, but the server answers 404: its target is not there.
  ASSERT_TRUE(QFile::link(served.path() + QStringLiteral("/nowhere.htm"), served.path() + QStringLiteral("/extras/deep/gone.htm")));
  PythonServer python;
  if (!python.Start(served.path())) GTEST_SKIP() << "python3 -m http.server did not start";
  // The fixture's address points at the loopback server, so it is replaced once the port is known.
  settings().PageLoc = python.Url(QStringLiteral("/"));

  web().CheckWebFiles();
  for (const char* name : {"page1.dat", "cover.png", "extras/rocks.htm", "extras/deep/inner.htm"})
    EXPECT_TRUE(QFile::exists(content + QLatin1Char('/') + QLatin1String(name))) << name;
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/extras/deep/gone.htm")));
  // The one failure does not stop the other files, but it is enough to withhold done.dat, and that
  // is what lets the next call run a pass again.
  EXPECT_EQ(web().DownloadFailures, 1);
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/done.dat")));
  // Files given up are keyed by their path inside the book, sub-folders included, with the
  // transfer's status as the value.
  EXPECT_EQ(web().GivenUp.value(QStringLiteral("extras/deep/gone.htm")), QStringLiteral("404"));

  // Once the server has it, the next start fetches it and marks the cache complete.
  QFile::remove(served.path() + QStringLiteral("/extras/deep/gone.htm"));
  // The link has been removed first; writing through it would have created nowhere.htm instead of
  // a real file under this name.
  Serve(QStringLiteral("extras/deep/gone.htm"), "<p>here now</p>");
  web().CheckWebFiles();
  // The count belongs to the latest pass: it was 1 after the first and is 0 now.
  EXPECT_EQ(web().DownloadFailures, 0);
  QFile done(content + QStringLiteral("/done.dat"));
  ASSERT_TRUE(done.open(QIODevice::ReadOnly));
  EXPECT_EQ(done.readAll(), QByteArray("download complete\n"));
  EXPECT_TRUE(QFile::exists(content + QStringLiteral("/extras/deep/gone.htm")));

  // A sub-folder page the cache lost is fetched when its hotspot is clicked.
  const QString rocks = content + QStringLiteral("/extras/rocks.htm");
  // done.dat is in place by now, so another bulk pass would not bring this page back; only the
  // click can.
  ASSERT_TRUE(QFile::remove(rocks));
  StaticTextTag* hotspot = p().HotSpot[0];
  SetWindowBounds(hotspot, 100, WindowTop(p().buttonbar) + p().buttonbar->height() + 60, 80, 20);
  // The tag is the page's path inside the book followed by ".web", and the sub-folder in it must
  // survive into both the request and the cache path.
  hotspot->Tag = QStringLiteral("extras/rocks.htm.web");
  hotspot->setEnabled(true);
  p().activation().HotSpot_MouseUp(0, 5, 5);
  QFile page(rocks);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_EQ(page.readAll(), QByteArray("<p>rocks</p>"));
  // What is opened is the cached copy on disk, not the server's address.
  EXPECT_EQ(host.host.openedUrls, QList<QUrl>{QUrl::fromLocalFile(rocks)});
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join(QLatin1Char('|')).toStdString();
}

// Builds a chain d1/d2/.../d9 with one f.htm at every level, so that the limit shows as the last
// level whose file arrives.
TEST_F(BulkDownload, FoldersAreFollowedEightDeepAndADeeperOneIsAFailedFile) {
  QString folder;
  for (int depth = 1; depth <= 9; ++depth) {
    folder += QStringLiteral("d%1/").arg(depth);
    ASSERT_TRUE(QDir(served.path()).mkpath(folder));
    Serve(folder + QStringLiteral("f.htm"), QByteArray::number(depth));
  }
  server.ServeFolder(QStringLiteral("/book/"), served.path());
  server.ListFolderAsPythonServer();
  web().CheckWebFiles();
  QString path;
  for (int depth = 1; depth <= 8; ++depth) {
    path += QStringLiteral("/d%1").arg(depth);
    EXPECT_TRUE(QFile::exists(content + path + QStringLiteral("/f.htm"))) << depth;
  }
  // After the loop path ends in d8, so this looks for the ninth level. Its listing is not even
  // requested, and the failure it counts keeps the cache from being marked complete.
  EXPECT_FALSE(QFileInfo::exists(content + path + QStringLiteral("/d9")));
  EXPECT_EQ(server.Requests(QStringLiteral("/book/d1/d2/d3/d4/d5/d6/d7/d8/d9/")), 0);
  EXPECT_GT(web().DownloadFailures, 0);
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/done.dat")));
}

// The page repeats a 30-byte link until it passes 20 MiB, close to 700,000 copies. The links are
// well formed, so its size alone is what makes it unusable.
TEST_F(BulkDownload, AListingOverItsCeilingIsDamagedToldOnceAndReadOnceInThePass) {
  QByteArray huge = "<html><body>";
  const QByteArray link = "<a HREF=\"page.png\">a page</a>\n";
  while (huge.size() < 20 * 1024 * 1024) huge += link;
  server.Serve(QStringLiteral("/book/"), huge);
  web().CheckWebFiles();
  // A sound listing is read eight times, once for each kind. This one is read once, so the
  // remaining kinds do not fetch it again or repeat the message.
  EXPECT_EQ(server.Requests(QStringLiteral("/book/")), 1);
  // No link is taken from the part that had arrived before the ceiling was met.
  EXPECT_EQ(server.Requests(QStringLiteral("/book/page.png")), 0);
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("The file ") + settings().PageLoc +
                                 QStringLiteral(" is damaged or could not be read, so it was not used.")});
  EXPECT_GT(web().DownloadFailures, 0);
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/done.dat")));
}

TEST_F(BulkDownload, AFileGivenUpIsNotAwaitedAgainWhileTheProgramStarts) {
  // Both limits are static and would carry over into later tests. The members save them on
  // construction and the destructor puts them back, also when a failed ASSERT leaves the test
  // early.
  struct Restore {
    int deadline = DownloadWindow::FileDeadlineMs;
    int startup = WebEdition::StartupFetchMs;
    ~Restore() {
      DownloadWindow::FileDeadlineMs = deadline;
      WebEdition::StartupFetchMs = startup;
    }
  } restore;
  // The cover trickles past the bulk download's deadline for one file.
  DownloadWindow::FileDeadlineMs = 300;
  // The other toolbar pictures arrive normally, so start-up finds them in the cache and the cover
  // is the only file that can cause a message.
  for (const char* name : {"buttonbar.png", "btnNext.png", "btnPrev.png", "btnGoToPage.png", "btnGoToPageText.png",
                           "btnGoBack.png"})
    Serve(QString::fromLatin1(name), "picture");
  Serve(QStringLiteral("cover.png"), QByteArray(100000, 'c'));
  server.ServeFolder(QStringLiteral("/book/"), served.path());
  server.ListFolder();
  // Ten bytes every 50 ms would take 500 seconds for the 100,000 bytes. Data keeps coming, so a
  // limit on silence would not end this transfer; the 300 ms deadline for the whole file does.
  server.Trickle(QStringLiteral("/book/cover.png"), 10, 50);
  web().CheckWebFiles();
  EXPECT_EQ(web().GivenUp.value(QStringLiteral("cover.png")), QStringLiteral("Timeout"));
  // The checks below compare with this single request, so the test stops here if it does not hold.
  ASSERT_EQ(server.Requests(QStringLiteral("/book/cover.png")), 1);

  // Start-up's own look at the cover waits for it no more.
  web().StartingUp = true;
  p().display().LoadGraphics();
  EXPECT_EQ(server.Requests(QStringLiteral("/book/cover.png")), 1);
  // One message for the pass and start-up together: the student is not told twice about the same
  // file.
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("Error during HTTP file transfer: Timeout\nFile: ") + settings().PageLoc +
                                 QStringLiteral("cover.png")});

  // Nor does the Tracking Options dialog's look at the toolbar strip.
  web().GivenUp.insert(QStringLiteral("buttonbar.png"), QStringLiteral("Timeout"));
  // With the strip gone from the cache, the dialog would have to request it if the GivenUp entry
  // planted above did not hold it back.
  ASSERT_TRUE(QFile::remove(content + QStringLiteral("/buttonbar.png")));
  const int strips = server.Requests(QStringLiteral("/book/buttonbar.png"));
  {
    SelectTrackingFile dialog(&p());
    dialog.LoadGraphics();
  }
  EXPECT_EQ(server.Requests(QStringLiteral("/book/buttonbar.png")), strips);

  // Any other book file fetched while the program starts has a short deadline.
  // (This page trickles for over an hour; the stop only catches a fetch that would hang.)
  WebEdition::StartupFetchMs = 300;
  server.Serve(QStringLiteral("/book/page3.pag"), QByteArray(100000, 'p'));
  server.Trickle(QStringLiteral("/book/page3.pag"), 1, 50);
  QTimer::singleShot(30000, &p(), [this] { p().StopWebDownload = true; });
  EXPECT_FALSE(DownloadWebFile(p(), settings().PageLoc, QStringLiteral("page3.pag"), platform::FolderItem(), false));
  // The status shows that the short deadline ended the fetch. At one byte every 50 ms the page
  // would need 5,000 seconds.
  EXPECT_EQ(p().HTTPTransferStatus, QStringLiteral("Timeout"));

  // Once the program runs, asking for the cover fetches it again.
  web().StartingUp = false;
  server.Serve(QStringLiteral("/book/cover.png"), "cover");
  // The cover's GivenUp entry has not been removed by the test; with StartingUp off it no longer
  // prevents a request.
  EXPECT_TRUE(DownloadWebFile(p(), settings().PageLoc, QStringLiteral("cover.png"), platform::FolderItem()));
  EXPECT_EQ(server.Requests(QStringLiteral("/book/cover.png")), 2);
}

// The listing names one good file, one answered with status 500 and one whose decoded name climbs
// out of the content folder.
TEST_F(BulkDownload, AFailingFileLeavesTheOthersUsableAndTheCacheIncomplete) {
  // The listing names a file the server cannot give.
  server.Serve(QStringLiteral("/book/"),
               "<a HREF=\"../\">up</a><a HREF=\"good.png\">g</a><a HREF=\"bad.png\">b</a>"
               "<a HREF=\"..%2Fescape.png\">e</a>");
  server.Serve(QStringLiteral("/book/good.png"), "good");
  server.Serve(QStringLiteral("/book/bad.png"), "error page", 500);
  // The server would deliver this file if asked, so its absence from the disk is due to the
  // listing's reading and not to a failed request.
  server.Serve(QStringLiteral("/book/..%2Fescape.png"), "outside");
  web().CheckWebFiles();
  EXPECT_TRUE(QFile::exists(content + QStringLiteral("/good.png")));
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/bad.png")));
  // "..%2Fescape.png" decodes to "../escape.png", which would land beside the content folder, so
  // that is where the test looks.
  EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/escape.png")));
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/done.dat")));
  // Only bad.png counts. The climbing link was dropped when the listing was read and is no failed
  // file.
  EXPECT_EQ(web().DownloadFailures, 1);
  // The next pass fetches only what is missing.
  EXPECT_EQ(server.Requests(QStringLiteral("/book/good.png")), 1);
  web().CheckWebFiles();
  EXPECT_EQ(server.Requests(QStringLiteral("/book/good.png")), 1);
  // Having been given up in the first pass does not spare a file from the second: bad.png is asked
  // for once more.
  EXPECT_EQ(server.Requests(QStringLiteral("/book/bad.png")), 2);
}

// The hanging file sits between two good ones, so the test can tell what arrived before the cancel
// from what would have come after it.
TEST_F(BulkDownload, CancellingEndsThePassAndKeepsWhatArrived) {
  server.Serve(QStringLiteral("/book/"),
               "<a HREF=\"../\">up</a><a HREF=\"first.png\">1</a><a HREF=\"slow.png\">2</a><a HREF=\"last.png\">3</a>");
  server.Serve(QStringLiteral("/book/first.png"), "first");
  server.Hang(QStringLiteral("/book/slow.png"));
  server.Serve(QStringLiteral("/book/last.png"), "last");
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    // Waiting for the request for slow.png makes sure that first.png has been dealt with. The
    // second condition keeps later ticks from reaching for a window that has already gone.
    if (server.Requests(QStringLiteral("/book/slow.png")) > 0 && web().DownloadWindowExists())
      web().DownloadWindowWindow().pbCancel->click();
  });
  cancel.start(20);
  web().CheckWebFiles();
  cancel.stop();
  EXPECT_TRUE(web().DownloadCancelled);
  EXPECT_TRUE(QFile::exists(content + QStringLiteral("/first.png")));
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/slow.png")));
  // The server could have given last.png, so its absence shows that cancelling ends the pass
  // rather than skipping one file.
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/last.png")));
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/done.dat")));
  // Only the first kind's listing was read.
  EXPECT_EQ(server.Requests(QStringLiteral("/book/")), 1);
}

// Three cases run in turn on one fixture, and the recorded messages add up: none, then one, then
// two.
TEST_F(BulkDownload, TheContentFolderIsCheckedFirst) {
  // A book on disk with its folder: nothing happens.
  settings().PageLoc = QStringLiteral("local");
  settings().BookFileName = QStringLiteral("Book");
  web().CheckWebFiles();
  EXPECT_EQ(host.host.quitCount, 0);
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("done.dat"))));

  // Without it: the stop message, a quick exit.
  settings().BookFileName = QStringLiteral("Gone");
  web().CheckWebFiles();
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("Missing folder"));
  EXPECT_EQ(host.host.messages[0].text, QStringLiteral("Could not find folder ") + dir.path() +
                                            QStringLiteral("/Gone\nCannot continue."));
  EXPECT_EQ(host.host.messages[0].icon, platform::Icon::Stop);
  EXPECT_TRUE(p().QuickExitFlag);
  EXPECT_EQ(host.host.quitCount, 1);

  // A web-served book whose folder may not be written stops even with the mark there.
  p().QuickExitFlag = false;
  settings().PageLoc = server.Url(QStringLiteral("/book/"));
  settings().BookFileName = QStringLiteral("Book");
  // Opening for writing creates an empty done.dat, and the temporary closes it at once. Its
  // presence shows that the check of rights comes before the look at the mark.
  QFile(BookPath(QStringLiteral("done.dat"))).open(QIODevice::WriteOnly);
  platform::ScopedFolderRights rights;
  // The refusal lasts as long as rights is in scope, so it must be declared before the call and
  // stay alive through it.
  rights.rights.DenyWrite(platform::FolderItem(dir.path() + QStringLiteral("/Book")));
  web().CheckWebFiles();
  ASSERT_EQ(host.host.messages.size(), 2);
  EXPECT_EQ(host.host.messages[1].caption, QStringLiteral("Insufficient Write rights"));
  EXPECT_TRUE(p().QuickExitFlag);
  // Holds for all three cases: a local book, a missing folder and a folder without write rights
  // each end before anything is requested.
  EXPECT_EQ(server.TotalRequests(), 0);
}

// A listing with only a parent link gives a pass with nothing to fetch and no failures, which
// still creates the folder and marks it complete.
TEST_F(BulkDownload, AMissingContentFolderOfAWebBookIsMadeAndEmptyFilesGoLater) {
  server.Serve(QStringLiteral("/book/"), "<a HREF=\"../\">up</a>");
  web().CheckWebFiles();
  EXPECT_TRUE(QFileInfo(content).isDir());
  EXPECT_TRUE(QFile::exists(content + QStringLiteral("/done.dat")));

  QFile(content + QStringLiteral("/empty.png")).open(QIODevice::WriteOnly);
  QDir(content).mkdir(QStringLiteral("emptyfolder"));
  QFile one(content + QStringLiteral("/one.png"));
  one.open(QIODevice::WriteOnly);
  one.write("1");
  // Closing writes the byte out to disk. Left in the buffer, it would leave the file with size 0,
  // and the clean-up would take it for an empty one.
  one.close();
  web().DeleteZeroByteFiles();
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/empty.png")));
  // Only files are removed; an empty folder stays.
  EXPECT_TRUE(QFileInfo(content + QStringLiteral("/emptyfolder")).isDir());
  EXPECT_TRUE(QFile::exists(content + QStringLiteral("/one.png")));
}

}  // namespace
