// The bulk download of a web-served book: the listing's reading, the pass over the kinds
// with its progress, one failing file, cancelling, the content folder's checks.

#include <QProgressBar>
#include <QLabel>

#include "WebFixture.h"
#include "platform/FolderRights.h"
#include "web/DownloadWindow.h"
#include "web/Listing.h"

namespace {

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
  EXPECT_EQ(l.files, (QStringList{base + QStringLiteral("a.png"), base + QStringLiteral("B.PNG"),
                                  base + QStringLiteral("my%20page.png"), base + QStringLiteral("png")}));
  EXPECT_EQ(l.folders, QStringList{QStringLiteral("sub")});
  EXPECT_EQ(web::ParseListing(page, base, {QStringLiteral("png"), QStringLiteral("dat")}).files.size(), 5);
  // A first link inside the folder is a file like any other; one to the folder above is not.
  EXPECT_EQ(web::ParseListing(QStringLiteral("<a HREF=\"a.png\">"), base, {QStringLiteral("png")}).files,
            QStringList{base + QStringLiteral("a.png")});
  EXPECT_TRUE(web::ParseListing(QStringLiteral("<a HREF=\"../\">up</a>"), base, {QStringLiteral("png")}).files.isEmpty());
  EXPECT_EQ(web::CacheName(base + QStringLiteral("my%20page.png")), QStringLiteral("my page.png"));
  // A name that decodes to a path is never a cache name of its own.
  EXPECT_EQ(web::CacheName(base + QStringLiteral("..%2F..%2Fprofile.png")), QStringLiteral("../../profile.png"));
}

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

class BulkDownload : public WebFixture {
 protected:
  void SetUp() override {
    WebFixture::SetUp();
    ASSERT_TRUE(served.isValid());
    settings().BookFileName = QStringLiteral("Web");
    content = dir.path() + QStringLiteral("/Web");
  }
  void Serve(const QString& name, const QByteArray& bytes) {
    QFile f(served.path() + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QTemporaryDir served;
  QString content;
};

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
  EXPECT_TRUE(progress.contains(QStringLiteral("File 1 of 1, 50000 bytes")) ||
              progress.contains(QStringLiteral("File 1 of 1, 0 bytes")))
      << progress.join(QLatin1Char('|')).toStdString();

  // With the mark in place nothing is fetched again, even when files are missing.
  QFile::remove(content + QStringLiteral("/page1.dat"));
  const int before = server.TotalRequests();
  web().CheckWebFiles();
  EXPECT_EQ(server.TotalRequests(), before);
}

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

TEST_F(BulkDownload, AFailingFileLeavesTheOthersUsableAndTheCacheIncomplete) {
  // The listing names a file the server cannot give.
  server.Serve(QStringLiteral("/book/"),
               "<a HREF=\"../\">up</a><a HREF=\"good.png\">g</a><a HREF=\"bad.png\">b</a>"
               "<a HREF=\"..%2Fescape.png\">e</a>");
  server.Serve(QStringLiteral("/book/good.png"), "good");
  server.Serve(QStringLiteral("/book/bad.png"), "error page", 500);
  server.Serve(QStringLiteral("/book/..%2Fescape.png"), "outside");
  web().CheckWebFiles();
  EXPECT_TRUE(QFile::exists(content + QStringLiteral("/good.png")));
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/bad.png")));
  EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/escape.png")));
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/done.dat")));
  EXPECT_EQ(web().DownloadFailures, 1);
  // The next pass fetches only what is missing.
  EXPECT_EQ(server.Requests(QStringLiteral("/book/good.png")), 1);
  web().CheckWebFiles();
  EXPECT_EQ(server.Requests(QStringLiteral("/book/good.png")), 1);
  EXPECT_EQ(server.Requests(QStringLiteral("/book/bad.png")), 2);
}

TEST_F(BulkDownload, CancellingEndsThePassAndKeepsWhatArrived) {
  server.Serve(QStringLiteral("/book/"),
               "<a HREF=\"../\">up</a><a HREF=\"first.png\">1</a><a HREF=\"slow.png\">2</a><a HREF=\"last.png\">3</a>");
  server.Serve(QStringLiteral("/book/first.png"), "first");
  server.Hang(QStringLiteral("/book/slow.png"));
  server.Serve(QStringLiteral("/book/last.png"), "last");
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    if (server.Requests(QStringLiteral("/book/slow.png")) > 0 && web().DownloadWindowExists())
      web().DownloadWindowWindow().pbCancel->click();
  });
  cancel.start(20);
  web().CheckWebFiles();
  cancel.stop();
  EXPECT_TRUE(web().DownloadCancelled);
  EXPECT_TRUE(QFile::exists(content + QStringLiteral("/first.png")));
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/slow.png")));
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/last.png")));
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/done.dat")));
  // Only the first kind's listing was read.
  EXPECT_EQ(server.Requests(QStringLiteral("/book/")), 1);
}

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
  QFile(BookPath(QStringLiteral("done.dat"))).open(QIODevice::WriteOnly);
  platform::ScopedFolderRights rights;
  rights.rights.DenyWrite(platform::FolderItem(dir.path() + QStringLiteral("/Book")));
  web().CheckWebFiles();
  ASSERT_EQ(host.host.messages.size(), 2);
  EXPECT_EQ(host.host.messages[1].caption, QStringLiteral("Insufficient Write rights"));
  EXPECT_TRUE(p().QuickExitFlag);
  EXPECT_EQ(server.TotalRequests(), 0);
}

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
  one.close();
  web().DeleteZeroByteFiles();
  EXPECT_FALSE(QFile::exists(content + QStringLiteral("/empty.png")));
  EXPECT_TRUE(QFileInfo(content + QStringLiteral("/emptyfolder")).isDir());
  EXPECT_TRUE(QFile::exists(content + QStringLiteral("/one.png")));
}

}  // namespace
