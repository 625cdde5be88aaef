// The submit command, the fallback, the activity statements and the CSV export against a
// loopback tracking service.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>

#include "FakeHtmlView.h"
#include "LoopbackServer.h"
#include "TrackingFixture.h"
#include "platform/SpecialFolders.h"
#include "tracking/GetInstructorID.h"
#include "tracking/TrackingSubmission.h"
#include "web/MyHTML.h"
#include "web/WebEdition.h"
#include "window/Pages.h"
#include "window/Timer.h"

namespace {

// Fields are split by bars: first name, last name, student ID, section. A blank field makes the
// data incomplete, as the "|Bo|Lee|S1||" case below shows for the section.
const QString kHeader = QStringLiteral("|Ann|Lee|S100|B2|");
// Three results of six fields: title, date, time, correct, asked, percent. A space after the
// percent sign is the mark of a result already sent, so "Old" counts as sent while Quiz 1 and Quiz
// 2 are new.
const QString kResults = QStringLiteral("Quiz 1|3/7/24|2:05 PM|3|4|75.00%|Old|1/1/24|1:00|1|1|100.00% |Quiz 2|3/8/24|9:41 AM|0|4|.00%|");
const QString kOk = QStringLiteral("<html>Ambrel Server Response: OK</html>");
// The instructor file's address is the data folder, then the ID typed in the dialog, then ".sub".
const QString kSub = QStringLiteral("/data/prof@school.example.sub");

// Posts the page's fields as the browser posts the learning-record form (multipart); the
// failure text says what went wrong when the post was not accepted.
struct BrowserPost {
  bool ok = false;
  // Holds the HTTP status when the server answered, otherwise the network error text; stays empty
  // when the post was accepted.
  QString failure;
};
// Blocks in a local event loop until the post finishes, so a test can hand the outcome straight to
// FormPosted. Accepted means no network error and a status from 200 to 299; the reply's body is
// not looked at.
BrowserPost PostAsBrowser(const QUrl& url, const web::FormFields& fields, int timeoutMs) {
  QNetworkAccessManager network;
  auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (const auto& [name, value] : fields) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value.toUtf8());
    multi->append(part);
  }
  QNetworkRequest request(url);
  // Without this limit a server that accepts the connection and never answers would keep the loop
  // below running. When it expires the reply finishes with an error.
  request.setTransferTimeout(timeoutMs);
  std::unique_ptr<QNetworkReply> reply(network.post(request, multi));
  // The parts must live as long as the request that reads them, so the reply takes ownership. The
  // reply is declared after the network manager and is therefore destroyed before it.
  multi->setParent(reply.get());
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply that has already finished will not emit the signal again, so entering the loop then
  // would never return.
  if (!reply->isFinished()) loop.exec();
  // With no HTTP response the attribute is invalid and converts to 0, which is how line-level
  // failures are told apart from a refusal such as 500.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  BrowserPost out;
  out.ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
  if (!out.ok) out.failure = status ? QStringLiteral("HTTP status %1").arg(status) : reply->errorString();
  return out;
}

// The name and value of every field of a generated page.
web::FormFields FieldsOf(const QString& html) {
  web::FormFields out;
  // Matches only where name, size and value stand in this order, so a field written otherwise,
  // such as a textarea, is not returned. The value may span lines, because the class excludes
  // nothing but the quote.
  static const QRegularExpression field(QStringLiteral("name=\"([^\"]+)\" size=\"\\d+\" value=\"([^\"]*)\""));
  auto unescape = [](QString v) {
    v.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    v.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    v.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // The ampersand has to come last: "&amp;lt;" then becomes the literal text "&lt;", whereas
    // replacing it first would turn it into "<".
    v.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return v;
  };
  for (const auto& m : field.globalMatch(html)) out << qMakePair(m.captured(1), unescape(m.captured(2)));
  return out;
}

void WaitFor(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

// Fixture in which one loopback server plays the primary, the backup, the instructor file and the
// form targets, told apart by path. SetUp points the settings at it and writes the tracking file;
// Submit then drives a whole submission and leaves the page it saw in shownPage, which the tests
// compare with the server's request log, the recorded messages and the file's bytes.
class SubmissionTest : public TrackingTest {
 protected:
  void SetUp() override {
    TrackingTest::SetUp();
    ASSERT_TRUE(server.IsListening());
    OpenWindow();
    Settings& s = settings();
    s.AmbrelQueryURL = server.Url("/q1");
    s.AmbrelQueryURL2 = server.Url("/q2");
    s.AmbrelSubmit2 = server.Url("/aspfiles/ambrel_DropBox.asp");
    s.AmbrelSubmitDefault = server.Url("/aspfiles/ambrel_Check_Addressx.asp");
    // Starts at the default address so that a switch to AmbrelSubmit2 after a fall back to the
    // second server can be seen.
    s.AmbrelSubmit = s.AmbrelSubmitDefault;
    s.TempFolderWritable = true;
    pages->AmbrelDataFolder = server.Url("/data/");
    // This period and the request limit below are kept short so that a hanging server costs a test
    // seconds at most.
    pages->QueryTimer->SetPeriod(1500);
    TrackingSubmission::RequestTimeoutMs = 1500;
    path = CurrentFile(QStringLiteral("Ann.tk4"), kHeader + kResults);
  }

  // Runs the submit command: the instructor dialog is answered and the HTML window, when
  // it opens, is read and closed.
  void Submit(bool cancelDialog = false, std::function<void()> whileShown = {},
              const QString& instructor = QStringLiteral("prof@school.example")) {
    // The answer has to be arranged before the command runs, because the modal dialog holds
    // control inside SubmitTrackingData.
    WhenModal<GetInstructorID>([cancelDialog, instructor](GetInstructorID& d) {
      if (cancelDialog) {
        d.pbCancel->click();
        return;
      }
      d.efInstructorID->setText(instructor);
      // Runs the dialog's timer step by hand, so it has seen the typed ID before Continue is
      // clicked, without waiting for a tick.
      d.Timer1_Action();
      d.pbContinue->click();
    });
    // Cleared for each run, so an empty value afterwards means that no window was shown this time,
    // not that an earlier page was left over.
    shownPage.clear();
    // The guarded pointer turns null once the timer is destroyed. That makes the delete at the end
    // harmless after deleteLater has run, and still removes the timer when no window ever opened.
    QPointer<QTimer> poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, whileShown] {
      if (pages && pages->web().MyHTMLWindowExists() && pages->web().MyHTMLWindow().isVisible()) {
        // The page is copied before the callback and the close, so neither can change what the
        // test compares.
        shownPage = pages->web().MyHTMLWindow().loadedHtml;
        if (whileShown) whileShown();
        pages->web().MyHTMLWindow().close();
        poll->deleteLater();
      }
    });
    // Ticks arrive only while SubmitTrackingData runs an event loop; this function runs none
    // itself, and the timer is gone before it returns.
    poll->start(20);
    pages->submission().SubmitTrackingData();
    delete poll;  // gone already when the window was shown
  }

  LoopbackServer server;
  QString path;
  QString shownPage;
};

TEST_F(SubmissionTest, PrimaryServerAndTheInstructorsSettings) {
  server.Serve("/q1", kOk.toUtf8());
  // The instructor file answers with two fields: the address the form posts to and the form type.
  // Here they become the page's action and an AmbrelSubmitDataType of 1.
  server.Serve(kSub, (server.Url("/aspfiles/recvx.asp") + "|1").toUtf8());
  const QByteArray before = Bytes(path);
  Submit();
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join("\n").toStdString();
  EXPECT_EQ(server.Last("/q1").method, QByteArray("POST"));
  EXPECT_EQ(server.Requests(kSub), 1);
  EXPECT_EQ(server.Requests("/q2"), 0);
  EXPECT_EQ(pages->submission().AmbrelSubmitDataType, 1);
  ASSERT_FALSE(shownPage.isEmpty());
  EXPECT_TRUE(shownPage.contains(QStringLiteral("action=\"") + server.Url("/aspfiles/recvx.asp") + "\""));
  // The expected digest and scrambled text are computed from the same working text, the digest
  // together with the student ID from the header. The scrambled text is compared in its
  // HTML-escaped form, as it stands in the page.
  const QString working = submission::WorkingText(kHeader + kResults);
  EXPECT_TRUE(shownPage.contains(submission::Digest("S100", working)));
  EXPECT_TRUE(shownPage.contains(submission::Scramble(working).toHtmlEscaped()));
  EXPECT_EQ(host.host.clipboard, shownPage);
  // The page stays pending even though the window showed it; tmrSubmitBackup_Action decides later
  // whether it is still needed.
  EXPECT_TRUE(pages->submission().PendingSubmitPage == shownPage);
  EXPECT_EQ(settings().StudentID, QStringLiteral("S100"));
  EXPECT_TRUE(pages->curHTMLCode.isEmpty());
  EXPECT_EQ(Bytes(path), before);  // this road never marks

  // An instructor ID holding a character that would end the path is sent encoded.
  Submit(false, {}, QStringLiteral("a#b@x.edu"));
  // Each match overwrites the last, so the target of the second submission remains, not that of
  // the first. An unencoded "#" would start a URL fragment, and the server would see just
  // "/data/a".
  QByteArray subTarget;
  for (const LoopbackServer::Request& r : server.Received())
    if (r.target.endsWith(".sub")) subTarget = r.target;
  EXPECT_EQ(subTarget, QByteArray("/data/a%23b@x.edu.sub"));
}

// The tracking-data page marks nothing, yet a post of it that failed is told as on the
// learning-record page: what went wrong, and that the results stay unsent.
TEST_F(SubmissionTest, AFailedPostOfTheTrackingDataPageSaysSo) {
  server.Serve("/q1", kOk.toUtf8());
  server.Serve(kSub, (server.Url("/aspfiles/recvx.asp") + "|0").toUtf8());
  const QByteArray before = Bytes(path);
  // Plays the view's part while the window is still open. The failure text is set before the
  // callback, since the message quotes it; the message adds its own full stop, so the text carries
  // none.
  Submit(false, [this] {
    web::HtmlView* view = pages->web().MyHTMLWindow().myHTMLView.get();
    ASSERT_TRUE(view->FormPosted);
    view->PostFailure = QStringLiteral("Connection refused");
    view->FormPosted(false);
  });
  EXPECT_EQ(pages->submission().AmbrelSubmitDataType, 0);
  ASSERT_FALSE(shownPage.isEmpty());
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("The results were not sent: Connection refused.\nThey stay unsent and "
                                                "can be submitted again.")});
  EXPECT_EQ(Bytes(path), before);
}

TEST_F(SubmissionTest, BackupServerWhenThePrimaryFails) {
  server.Serve("/q1", "down", 500);
  server.Serve("/q2", kOk.toUtf8());
  Submit();
  // On the backup road the instructor file is not asked for: the type is 1 without it, and the
  // form goes to the fixed AmbrelSubmit2 address.
  EXPECT_EQ(server.Requests(kSub), 0);
  EXPECT_EQ(pages->submission().AmbrelSubmitDataType, 1);
  EXPECT_EQ(settings().AmbrelSubmit, server.Url("/aspfiles/ambrel_DropBox.asp"));
  // The backup gets the text unscrambled.
  EXPECT_TRUE(shownPage.contains(QStringLiteral(">") + ("|" + submission::WorkingText(kHeader + kResults) + "|").toHtmlEscaped() +
                                 "</textarea>"));
}

TEST_F(SubmissionTest, PeerFaultsGiveTheTwoServerMessageAndMarkNothing) {
  const QString message = QStringLiteral(
      "Neither the primary Ambrel server nor the backup server responded correctly. Your data could not be submitted at "
      "this time.\nPlease try again later...\n\nAlternatively, you can send your Tracking File to your instructor as an "
      "e-mail attachment.");
  const QByteArray before = Bytes(path);
  struct Fault {
    const char* name;
    std::function<void(LoopbackServer&, const QString&)> apply;
  };
  // Each fault is applied to both servers. The garbage reply has an explicit length because its
  // leading zero byte would otherwise end the string at once. The last entry is a normal reply
  // whose text is not "OK", which shows that an answer alone is not enough.
  const QList<Fault> faults = {
      {"time-out", [](LoopbackServer& s, const QString& p) { s.Hang(p); }},
      {"5xx", [](LoopbackServer& s, const QString& p) { s.Serve(p, "busy", 503); }},
      {"garbage", [](LoopbackServer& s, const QString& p) { s.Serve(p, QByteArray("\x00\xff\xfe garbage", 12)); }},
      {"dropped", [](LoopbackServer& s, const QString& p) { s.Drop(p); }},
      {"not accepted", [](LoopbackServer& s, const QString& p) { s.Serve(p, "Ambrel Server Response: BUSY"); }},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    // A new server for each fault starts its request counts at zero, so the single "/q2" request
    // checked below belongs to this pass and proves that the backup was tried once.
    LoopbackServer peer;
    settings().AmbrelQueryURL = peer.Url("/q1");
    settings().AmbrelQueryURL2 = peer.Url("/q2");
    f.apply(peer, "/q1");
    f.apply(peer, "/q2");
    host.host.messages.clear();
    Submit();
    EXPECT_EQ(Texts(), QStringList{message});
    EXPECT_TRUE(shownPage.isEmpty());
    EXPECT_EQ(peer.Requests("/q2"), 1);
    EXPECT_EQ(Bytes(path), before);
  }
}

TEST_F(SubmissionTest, BulkPostMarksOnlyWhatTheServiceAccepted) {
  Settings& s = settings();
  // With this system and a bulk address set, the results go straight into a form for that address,
  // bypassing the server queries.
  s.conf_DefaultTrackingSystem = QStringLiteral("Deruverir");
  s.conf_MiddlewareBulkPostURL = server.Url("/bulk");
  Submit();
  EXPECT_EQ(server.Requests("/q1"), 0);  // no query, no instructor file
  EXPECT_EQ(server.Requests(kSub), 0);
  ASSERT_TRUE(shownPage.contains(QStringLiteral("TC_Name_2")));
  EXPECT_FALSE(shownPage.contains(QStringLiteral("TC_Name_3")));
  TrackingSubmission& sub = pages->submission();
  // The two new results wait here until FormPosted reports the outcome; "Old" is already marked
  // and is left out, hence no third numbered field.
  ASSERT_EQ(sub.AwaitingMarks.size(), 2);
  // Nothing is marked while the page waits.
  EXPECT_EQ(ReadTrackingFile(QString(), path), kHeader + kResults);

  // Read once and posted several times: the failed posts and the accepted one carry the same
  // fields.
  const web::FormFields fields = FieldsOf(shownPage);
  // Faults of the post leave every result new.
  for (const char* fault : {"5xx", "dropped", "time-out"}) {
    SCOPED_TRACE(fault);
    LoopbackServer peer;
    // Wrapped in QByteArray to compare the characters; two plain char pointers would compare
    // addresses.
    if (QByteArray(fault) == "5xx") peer.Serve("/bulk", "error", 500);
    if (QByteArray(fault) == "dropped") peer.Drop("/bulk");
    if (QByteArray(fault) == "time-out") peer.Hang("/bulk");
    const BrowserPost r = PostAsBrowser(QUrl(peer.Url("/bulk")), fields, 800);
    ASSERT_FALSE(r.ok);
    host.host.messages.clear();
    // The window is already closed, so the test posts by itself and reports the result. A failure
    // must leave the awaiting results in place, because the later success still has to mark them.
    sub.FormPosted(false, r.failure);
    EXPECT_EQ(ReadTrackingFile(QString(), path), kHeader + kResults);
    // One message, naming what went wrong and that nothing was sent.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("The results were not sent: ") + r.failure +
                                   QStringLiteral(".\nThey stay unsent and can be submitted again.")});
  }
  host.host.messages.clear();
  // A result recorded while the page was open is kept and stays new.
  ASSERT_EQ(tracking::AppendTrackingRecord(path, QStringLiteral("Late|3/9/24|1:00|1|1|100.00%|")),
            tracking::AppendOutcome::Saved);
  server.Serve("/bulk", "thanks");
  ASSERT_TRUE(PostAsBrowser(QUrl(server.Url("/bulk")), fields, 2000).ok);
  EXPECT_TRUE(server.Last("/bulk").body.contains("TC_ActivityName_1"));
  EXPECT_TRUE(server.Last("/bulk").contentType.startsWith("multipart/form-data"));
  // Marking works on the file as it is now, not on a copy from when the page was built: "75.00%"
  // becomes "75.00% ", "Old" keeps its single space, and "Late", which was not posted, gets none.
  sub.FormPosted(true);
  EXPECT_TRUE(Texts().isEmpty());
  EXPECT_EQ(ReadTrackingFile(QString(), path),
            kHeader + QStringLiteral("Quiz 1|3/7/24|2:05 PM|3|4|75.00% |Old|1/1/24|1:00|1|1|100.00% |Quiz 2|3/8/24|9:41 AM|0|4|.00% |"
                                     "Late|3/9/24|1:00|1|1|100.00%|"));
}

TEST_F(SubmissionTest, ExitsBeforeAnyRequest) {
  // Cancelled instructor dialog: nothing sent, nothing said.
  Submit(true);
  EXPECT_EQ(server.TotalRequests(), 0);
  EXPECT_TRUE(Texts().isEmpty());
  // Form type above 4, and incomplete student data.
  server.Serve("/q1", kOk.toUtf8());
  // The request for the instructor file succeeds, so the run gets as far as checking the form type
  // and stops on 5.
  server.Serve(kSub, (server.Url("/r.asp") + "|5").toUtf8());
  Submit();
  EXPECT_EQ(Texts(), QStringList{"AmbrelSubmitDataType 5 is not yet supported!"});
  host.host.messages.clear();
  CurrentFile(QStringLiteral("Bo.tk4"), QStringLiteral("|Bo|Lee|S1||"));
  // The type goes back to 1 so that the student check, not the type check, ends this run. The
  // blank section leaves two spaces in the message.
  server.Serve(kSub, (server.Url("/r.asp") + "|1").toUtf8());
  Submit();
  EXPECT_EQ(Texts(), QStringList{"Tracking data for student Bo Lee using ID S1 from section  is incomplete and cannot be sent."});
  EXPECT_TRUE(shownPage.isEmpty());
}

TEST_F(SubmissionTest, FallbackOpensTheWaitingPageOnlyWhenTheWindowDidNot) {
  TrackingSubmission& sub = pages->submission();
  sub.PendingSubmitPage = QStringLiteral("<html>page</html>");
  // While the window counts as shown, the fallback opens nothing and keeps the page pending, so a
  // later call can still use it.
  settings().MyHTMLShown = true;
  sub.tmrSubmitBackup_Action();
  EXPECT_TRUE(host.host.openedUrls.isEmpty());
  EXPECT_FALSE(sub.PendingSubmitPage.isEmpty());
  // Now the page is written to the temporary folder, opened as a local file and cleared, which is
  // why a further call does nothing.
  settings().MyHTMLShown = false;
  sub.tmrSubmitBackup_Action();
  const QString file = platform::TemporaryFolder().Child(QStringLiteral("study.htm")).AbsolutePath();
  EXPECT_EQ(host.host.openedUrls, QList<QUrl>{QUrl::fromLocalFile(file)});
  EXPECT_EQ(Bytes(file), QByteArray("<html>page</html>"));
  EXPECT_TRUE(sub.PendingSubmitPage.isEmpty());
  sub.tmrSubmitBackup_Action();  // nothing waits now
  EXPECT_EQ(host.host.openedUrls.size(), 1);
}

TEST_F(SubmissionTest, VersionFourPostingPage) {
  settings().UseAmbrel4 = true;
  server.Serve("/q1", kOk.toUtf8());
  server.Serve(kSub, (server.Url("/r.asp") + "|3").toUtf8());
  Submit();
  // Submit has closed the window, but the object remains and its loaded page can still be read.
  ASSERT_TRUE(pages->web().MyHTMLWindowExists());
  const QString html = pages->web().MyHTMLWindow().loadedHtml;
  const web::FormFields f = FieldsOf(html);
  ASSERT_EQ(f.size(), 4);
  EXPECT_EQ(f[0], qMakePair(QStringLiteral("ID"), QStringLiteral("prof@school.example")));
  // The second field carries the tracking file's stored bytes unchanged, not the decoded text.
  EXPECT_EQ(f[1].second.toUtf8(), Bytes(path));
  EXPECT_EQ(f[2], qMakePair(QStringLiteral("FileName"), QStringLiteral("Ann")));
  // Line breaks in the file go into the page as they are; beyond them the page has exactly one of
  // its own.
  EXPECT_EQ(html.count(QLatin1Char('\n')), 1 + Bytes(path).count('\n'));
  EXPECT_EQ(pages->web().MyHTMLWindow().width(), 750);
  EXPECT_EQ(Texts().size(), 1);  // the six-line check of the data
  EXPECT_TRUE(Texts()[0].startsWith(QStringLiteral("FirstName: Ann\nLastName: Lee\n")));
}
