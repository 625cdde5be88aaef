// The reader window's HTTP exchanges against the loopback server: the file fetch and its
// status words, the service query and its time-out, form encoding.

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#include "WebFixture.h"
#include "web/FileFetch.h"

namespace {

// Runs real fetches and queries from a reader window against a loopback server and checks what
// they leave behind. A test first tells the server how to answer a path, then calls
// DownloadWebFile or QueryASPScript, which return only when the exchange has ended. The outcome is
// then read from state the window shares between calls: HTTPTransferStatus, WebFile, SWFNotFound,
// StopWebDownload and ServerResponse. Message boxes are collected by the host and read through
// Texts(), so loops over several cases clear them first. The form encoding test needs neither
// window nor server.
class Requests : public WebFixture {};

TEST_F(Requests, AFetchLeavesTheStatusOfTheConventionAndShowsFailures) {
  server.Serve(QStringLiteral("/book/ok.pag"), "page");
  server.Serve(QStringLiteral("/book/missing.pag"), "error page", 404);
  server.Serve(QStringLiteral("/book/secret.pag"), "error page", 403);
  server.Serve(QStringLiteral("/book/broken.pag"), "error page", 500);
  // Of the failing answers only 403 gets words of its own, "Path error"; 404 and 500 appear as
  // their bare numbers.
  const struct {
    const char* name;
    const char* status;
  } cases[] = {{"ok.pag", "OK"}, {"missing.pag", "404"}, {"secret.pag", "Path error"}, {"broken.pag", "500"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages pile up in the host, so without this a later row would also see the box of an
    // earlier failure.
    host.host.messages.clear();
    const QString name = QString::fromLatin1(c.name);
    const bool ok = DownloadWebFile(p(), settings().PageLoc, name, platform::FolderItem());
    EXPECT_EQ(p().HTTPTransferStatus, QString::fromLatin1(c.status));
    // WebFile holds the full address even after a failure, because the message quotes it.
    EXPECT_EQ(p().WebFile, settings().PageLoc + name);
    EXPECT_EQ(ok, QFile::exists(BookPath(name)));
    if (ok) {
      EXPECT_TRUE(Texts().isEmpty());
    } else {
      // An error page is never kept as the file.
      EXPECT_EQ(Texts(), QStringList{QStringLiteral("Error during HTTP file transfer: ") + QString::fromLatin1(c.status) +
                                     QStringLiteral("\nFile: ") + p().WebFile});
    }
  }
}

TEST_F(Requests, AFileOfASubFolderIsFetchedIntoItsFolderAndNothingLeadsOutside) {
  server.Serve(QStringLiteral("/book/extras/rocks.htm"), "rocks");
  server.Serve(QStringLiteral("/book/extras/deep/inner.htm"), "inner");
  // The refused names climb out by plain dots, from within a subfolder, by an absolute path and by
  // percent-encoded dots or slashes, so the check has to hold for the decoded name too.
  // Backslashes count as folder separators and are accepted.
  const struct {
    const char* name;
    const char* file;  // where it arrives under the book folder; nullptr: refused, nothing asked
  } cases[] = {
      {"extras/rocks.htm", "extras/rocks.htm"},
      {"extras\\deep\\inner.htm", "extras/deep/inner.htm"},
      {"../outside.htm", nullptr},
      {"extras/../../outside.htm", nullptr},
      {"/etc/passwd", nullptr},
      {"..%2Foutside.htm", nullptr},
      {"%2e%2e/outside.htm", nullptr},
      {"extras%2F..%2F..%2Foutside.htm", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.host.messages.clear();
    const int before = server.TotalRequests();
    const bool ok = DownloadWebFile(p(), settings().PageLoc, QString::fromLatin1(c.name), platform::FolderItem());
    EXPECT_EQ(ok, c.file != nullptr);
    if (c.file) {
      EXPECT_TRUE(QFile::exists(BookPath(QString::fromLatin1(c.file))));
      EXPECT_TRUE(Texts().isEmpty());
    } else {
      // An unchanged count shows that the name was refused before any request went out, not after
      // a failed answer.
      EXPECT_EQ(server.TotalRequests(), before);
      ASSERT_EQ(Texts().size(), 1);
      EXPECT_TRUE(Texts()[0].startsWith(QStringLiteral("Error during HTTP file transfer: Refused file name: ")))
          << Texts()[0].toStdString();
    }
  }
  // Five of the six refused names end in outside.htm, so one look after the loop covers them
  // together.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("outside.htm"))));
}

TEST_F(Requests, AFailedFlashFetchIsSilentAndTheNextFetchClearsItsMark) {
  // The server was given no answer for this file, so the fetch fails. The mixed-case extension
  // must still be recognised as Flash, which sets the mark in place of showing a message.
  EXPECT_FALSE(DownloadWebFile(p(), settings().PageLoc, QStringLiteral("intro.Swf"), platform::FolderItem()));
  EXPECT_TRUE(p().SWFNotFound);
  EXPECT_TRUE(Texts().isEmpty());
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("intro.Swf"))));

  // Without the temporary folder nothing happens but the mark's clearing.
  settings().TempFolderWritable = false;
  // A marker value: if the second call touched the status at all, the comparison below would fail.
  p().HTTPTransferStatus = QStringLiteral("before");
  EXPECT_FALSE(DownloadWebFile(p(), settings().PageLoc, QStringLiteral("ok.pag"), platform::FolderItem()));
  EXPECT_FALSE(p().SWFNotFound);
  EXPECT_EQ(p().HTTPTransferStatus, QStringLiteral("before"));
  // The one request is the Flash fetch; the call without a temporary folder never reached the
  // server.
  EXPECT_EQ(server.TotalRequests(), 1);
}

TEST_F(Requests, AStopWhileWaitingLeavesNoStatusNoFileAndNoMessage) {
  server.Hang(QStringLiteral("/book/slow.pag"));
  // The timer can only fire because the download runs an event loop while it waits. The flag is
  // thus set in the middle of the fetch, about 150 ms in.
  QTimer::singleShot(150, [this] { p().StopWebDownload = true; });
  EXPECT_FALSE(DownloadWebFile(p(), settings().PageLoc, QStringLiteral("slow.pag"), platform::FolderItem()));
  EXPECT_TRUE(p().HTTPTransferStatus.isEmpty());
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("slow.pag"))));
  EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(Requests, AFetchMadeWhileAnotherWaitsReportsItsOwnOutcome) {
  server.Hang(QStringLiteral("/book/slow.pag"));
  server.Serve(QStringLiteral("/book/quick.pag"), "quick");
  bool inner = false;
  QString innerStatus;
  // The inner download runs from the event loop of the outer one, which is still waiting for
  // slow.pag. Capturing the locals by reference works because the lambda runs before the outer
  // call returns.
  QTimer::singleShot(100, [&] {
    inner = DownloadWebFile(p(), settings().PageLoc, QStringLiteral("quick.pag"), platform::FolderItem());
    // Copied at once, since both fetches write the same HTTPTransferStatus and the outer one
    // empties it when it stops.
    innerStatus = p().HTTPTransferStatus;
    // Set only after the inner fetch has returned, so that the stop ends the outer fetch alone.
    p().StopWebDownload = true;
  });
  EXPECT_FALSE(DownloadWebFile(p(), settings().PageLoc, QStringLiteral("slow.pag"), platform::FolderItem()));
  EXPECT_TRUE(inner);
  EXPECT_EQ(innerStatus, QStringLiteral("OK"));
  // The waiting fetch was stopped and says so; the later one's file stays.
  EXPECT_TRUE(p().HTTPTransferStatus.isEmpty());
  EXPECT_TRUE(QFile::exists(BookPath(QStringLiteral("quick.pag"))));
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("slow.pag"))));
}

TEST_F(Requests, AnUnansweredConnectionIsASocketError) {
  // Port 9 of the loopback address has no listener.
  EXPECT_FALSE(DownloadWebFile(p(), QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("x.pag"), platform::FolderItem()));
  // Only the prefix is compared; the text after it is left open.
  EXPECT_TRUE(p().HTTPTransferStatus.startsWith(QStringLiteral("Socket Error: ")));
  ASSERT_EQ(Texts().size(), 1);
  EXPECT_TRUE(Texts()[0].startsWith(QStringLiteral("Error during HTTP file transfer: Socket Error: ")));
}

TEST_F(Requests, TheServiceQueryFindsItsMarkerOrEndsInErrorAtItsTimeOut) {
  const QString path = QStringLiteral("/aspfiles/ambrel_QueryASP.asp");
  // The marker is found whatever its letter case, and it outweighs the HTTP status: the second row
  // answers 500 and still counts as OK. A 200 without the marker, or with an empty body, is an
  // Error.
  const struct {
    const char* body;
    int status;
    const char* expected;
  } cases[] = {{"<p>ambrel server response: ok</p>", 200, "OK"},
               {"<p>Ambrel Server Response: OK</p>", 500, "OK"},
               {"<p>Not here</p>", 200, "Error"},
               {"", 200, "Error"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    server.Serve(path, c.body, c.status);
    web().QueryASPScript(server.Url(path));
    EXPECT_EQ(p().ServerResponse, QString::fromLatin1(c.expected));
  }
  EXPECT_EQ(server.LastBody(path), QByteArray("Instructor_EMail=pnnkgxu"));

  // No reply within the query timer's period.
  server.Hang(QStringLiteral("/slow.asp"));
  // Shortened so the hanging request ends soon. The limit of 5000 ms below is far above the 300 ms
  // period, to leave room for a slow machine.
  p().QueryTimer->SetPeriod(300);
  QElapsedTimer t;
  t.start();
  web().QueryASPScript(server.Url(QStringLiteral("/slow.asp")));
  EXPECT_EQ(p().ServerResponse, QStringLiteral("Error"));
  EXPECT_LT(t.elapsed(), 5000);
  // The query has to stop its timer on the way out, also when the time-out itself ended it.
  EXPECT_FALSE(p().QueryTimer->IsRunning());
}

TEST(FormEncoding, EveryValueArrivesIntact) {
  const web::FormFields fields{{QStringLiteral("Message"), QStringLiteral("a+b & c=d|é 100%")},
                               {QStringLiteral("Instructor_Email"), QStringLiteral("x@y.z")}};
  const QByteArray encoded = web::EncodeForm(fields);
  // Two fields need exactly one separator, so the ampersand inside the message must have been
  // escaped.
  EXPECT_EQ(encoded.count('&'), 1);
  // QUrlQuery does not read a plus as a space, so spaces encoded as plus signs would come back
  // wrong. Reading the bytes as Latin-1 would likewise garble an é that was not percent-encoded.
  const QUrlQuery back(QString::fromLatin1(encoded));
  EXPECT_EQ(back.queryItemValue(QStringLiteral("Message"), QUrl::FullyDecoded), fields[0].second);
  EXPECT_EQ(back.queryItemValue(QStringLiteral("Instructor_Email"), QUrl::FullyDecoded), fields[1].second);
}

}  // namespace
