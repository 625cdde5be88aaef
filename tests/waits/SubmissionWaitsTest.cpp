// The submission's waits: the browser fallback for a page that never shows (and none for a
// page that does), the fallback without a web engine, the Cancel during each wait, the 10 s
// limit of each request; and the limits that are deadlines, not times without data: the
// service query's, and the bulk download's per file.

#include <QPointer>
#include <QPushButton>

#include "WaitsFixture.h"
#include "platform/SpecialFolders.h"
#include "study/StudyAids.h"

namespace waits {
namespace {

// A viewer that shows no pages, as when the web engine module cannot be loaded.
class NoPagesView : public FakeHtmlView {
 public:
  using FakeHtmlView::FakeHtmlView;
  bool ShowsPages() const override { return false; }
};

class SubmissionWaits : public WaitsFixture {
 public:
  void SetUp() override {
    WaitsFixture::SetUp();
    Ready();
  }
  void TearDown() override {
    FakeHtmlView::Install();
    WaitsFixture::TearDown();
  }
  // The service answers everything; the student's tracking file has results.
  void Ready(bool learningRecord = false) {
    Service(learningRecord);
    trackingPath = TrackingFile();
    trackingBefore = Bytes(trackingPath);
    srv().Serve(QStringLiteral("/q1"), kOk.toUtf8());
    srv().Serve(QStringLiteral("/q2"), kOk.toUtf8());
    srv().Serve(kAnn, "REF=1 http://example.org/\n");
    srv().Serve(kSub, (srv().Url(QStringLiteral("/aspfiles/recvx.asp")) + "|1").toUtf8());
    srv().Serve(QStringLiteral("/bulk"), "thanks");
  }
  QString StudyPage() const { return platform::TemporaryFolder().Child(QStringLiteral("study.htm")).AbsolutePath(); }

  QString trackingPath;
  QByteArray trackingBefore;
};

TEST_F(SubmissionWaits, AViewThatNeverCompletesHandsThePageToTheBrowserAfterTheTimerReArmedOnce) {
  FakeHtmlView::completes = false;
  MyHTML::LoadWaitMs = 100;
  TrackingSubmission::FallbackMs = 300;
  QFile::remove(StudyPage());
  // Nothing goes to the browser at the first firing: the page is still loading.
  bool openedEarly = true;
  QObject scope;  // the timers below end with the test
  QTimer::singleShot(450, &scope, [&] { openedEarly = !host.host.openedUrls.isEmpty(); });
  // A safety net: the window would otherwise stay open for good if the fallback failed.
  // Ten times what the whole submission takes on an idle machine; nothing then went to the
  // browser, which the checks below catch.
  QTimer::singleShot(7000, &scope, [&] {
    if (web().MyHTMLWindowExists()) web().MyHTMLWindow().close();
  });
  Submit();
  EXPECT_FALSE(openedEarly);
  // "study.htm" holds the page and went to the desktop; the HTML window is closed.
  EXPECT_EQ(host.host.openedUrls, QList<QUrl>{QUrl::fromLocalFile(StudyPage())});
  const QByteArray page = Bytes(StudyPage());
  EXPECT_TRUE(page.contains("Tracking_Data"));
  EXPECT_EQ(host.host.clipboard.toUtf8(), page);
  EXPECT_TRUE(pages->submission().PendingSubmitPage.isEmpty());
  RunDeferredDeletes();
  EXPECT_FALSE(web().MyHTMLWindowExists());
  EXPECT_FALSE(settings().MyHTMLShown);
}

TEST_F(SubmissionWaits, AViewThatCompletesHandsNothingOver) {
  TrackingSubmission::FallbackMs = 200;
  QPointer<MyHTML> shown;
  // The student reads the page for longer than the fallback's period, then closes it.
  auto* poll = new QTimer;
  QElapsedTimer since;
  QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
    if (!web().MyHTMLWindowExists() || !web().MyHTMLWindow().isVisible()) return;
    if (!shown) {
      shown = &web().MyHTMLWindow();
      since.start();
      // The page's successful load cancelled the fallback.
      EXPECT_TRUE(settings().MyHTMLShown);
      EXPECT_FALSE(p().tmrSubmitBackup->IsRunning());
    }
    if (since.elapsed() > 600) {
      poll->stop();
      shown->close();
    }
  });
  poll->start(20);
  Submit();
  delete poll;
  EXPECT_TRUE(settings().MyHTMLShown);
  EXPECT_TRUE(host.host.openedUrls.isEmpty());
  EXPECT_FALSE(p().tmrSubmitBackup->IsRunning());
}

TEST_F(SubmissionWaits, WithoutAWebEngineTheBrowserGetsThePageAndNoBlankWindowStays) {
  web::SetHtmlViewFactory([](QWidget* parent) { return std::make_unique<NoPagesView>(parent); });
  bool blankShown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (web().MyHTMLWindowExists() && web().MyHTMLWindow().isVisible()) blankShown = true;
  });
  watch.start(5);
  QElapsedTimer t;
  t.start();
  Submit();
  watch.stop();
  EXPECT_LT(t.elapsed(), 2000);
  EXPECT_FALSE(blankShown);
  EXPECT_EQ(host.host.openedUrls, QList<QUrl>{QUrl::fromLocalFile(StudyPage())});
  EXPECT_TRUE(Bytes(StudyPage()).contains("Tracking_Data"));
  RunDeferredDeletes();
  EXPECT_FALSE(web().MyHTMLWindowExists());
}

TEST_F(SubmissionWaits, CancelDuringEachWaitSendsNothingMoreAndMarksNothing) {
  struct Row {
    const char* name;
    bool learningRecord;
    std::function<void(SubmissionWaits&)> hang;
    std::function<bool(SubmissionWaits&)> waiting;
    // How the student cancels: the progress window's Cancel, or (once the page shows) the
    // submission's cancel, which closes the HTML window.
    bool viaButton;
  };
  const QList<Row> rows = {
      {"primary query", false, [](SubmissionWaits& f) { f.srv().Hang(QStringLiteral("/q1")); },
       [](SubmissionWaits& f) { return f.srv().Requests(QStringLiteral("/q1")) > 0; }, true},
      {"backup query", false,
       [](SubmissionWaits& f) {
         f.srv().Serve(QStringLiteral("/q1"), "down", 500);
         f.srv().Hang(QStringLiteral("/q2"));
       },
       [](SubmissionWaits& f) { return f.srv().Requests(QStringLiteral("/q2")) > 0; }, true},
      {"annotation file", false, [](SubmissionWaits& f) { f.srv().Hang(kAnn); },
       [](SubmissionWaits& f) { return f.srv().Requests(kAnn) > 0; }, true},
      {".sub file", false, [](SubmissionWaits& f) { f.srv().Hang(kSub); },
       [](SubmissionWaits& f) { return f.srv().Requests(kSub) > 0; }, true},
      {"HTML window's load", false, [](SubmissionWaits&) { FakeHtmlView::completes = false; },
       [](SubmissionWaits& f) {
         return f.web().MyHTMLWindowExists() && FakeHtmlView::last && FakeHtmlView::last->loads > 0;
       },
       true},
      {"the shown page (learning-record form)", true, [](SubmissionWaits&) {},
       [](SubmissionWaits& f) { return f.web().MyHTMLWindowExists() && f.web().MyHTMLWindow().isVisible(); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fresh();
    Ready(row.learningRecord);
    row.hang(*this);
    int requestsAtCancel = -1;
    bool acted = false;
    const qint64 took = During(
        [&] { Submit(); }, [&] { return row.waiting(*this); },
        [&] {
          requestsAtCancel = srv().TotalRequests();
          if (row.viaButton) {
            ASSERT_NE(pages->submission().ProgressCancelButton(), nullptr);
            EXPECT_TRUE(pages->submission().ProgressWindow()->isVisible());
            pages->submission().ProgressCancelButton()->click();
          } else {
            pages->submission().CancelSubmission();
          }
        },
        &acted);
    ASSERT_TRUE(acted) << "the wait was never reached";
    EXPECT_LT(took, kLongMs / 2);
    // Nothing was sent after the cancel, nothing marked, the student told once.
    EXPECT_EQ(srv().TotalRequests(), requestsAtCancel);
    EXPECT_EQ(Bytes(trackingPath), trackingBefore);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("The submission was cancelled. Nothing was sent.")});
    TrackingSubmission& sub = pages->submission();
    EXPECT_TRUE(sub.AwaitingMarks.isEmpty());
    EXPECT_TRUE(sub.PendingSubmitPage.isEmpty());
    EXPECT_FALSE(p().tmrSubmitBackup->IsRunning());
    // A late "accepted" from the service marks nothing either.
    sub.FormPosted(true);
    EXPECT_EQ(Bytes(trackingPath), trackingBefore);
    RunDeferredDeletes();
    EXPECT_FALSE(web().MyHTMLWindowExists());
    EXPECT_EQ(sub.ProgressWindow(), nullptr);
  }
}

TEST_F(SubmissionWaits, EachRequestGivesUpAtItsLimitTheAnnotationFileIncluded) {
  TrackingSubmission::RequestTimeoutMs = 300;
  srv().Hang(kAnn);
  srv().Hang(kSub);
  // The page is closed as soon as it shows.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
    if (web().MyHTMLWindowExists() && web().MyHTMLWindow().isVisible()) {
      poll->stop();
      web().MyHTMLWindow().close();
    }
  });
  poll->start(20);
  QElapsedTimer t;
  t.start();
  Submit();
  delete poll;
  // Two requests at 300 ms each, and the page (about 650 ms on an idle machine): not one
  // request left to the fixture's long limit.
  EXPECT_LT(t.elapsed(), kLongMs);
  EXPECT_EQ(srv().Requests(kAnn), 1);
  EXPECT_EQ(srv().Requests(kSub), 1);
  // A failed settings fetch: form type 1 with the book's address.
  EXPECT_EQ(pages->submission().AmbrelSubmitDataType, 1);
  p().tmrSubmitBackup->SetMode(0);
}

TEST_F(SubmissionWaits, TheAnnotationFetchHasTheLimitItIsGiven) {
  settings().InstructorID = kInstructor;
  srv().Hang(kAnn);
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(p().study().FetchAnnotationFile(200));
  // About 210 ms on an idle machine; half the default limit below.
  EXPECT_LT(t.elapsed(), 5000);
  // The default is the README's 10 s, not a minute.
  t.restart();
  bool cancel = false;
  QObject scope;
  QTimer::singleShot(100, &scope, [&] { cancel = true; });
  EXPECT_FALSE(p().study().FetchAnnotationFile(10000, &cancel));
  EXPECT_LT(t.elapsed(), 5000);
}

// ---- Deadlines, not times without data ----

TEST_F(SubmissionWaits, AServiceQueryThatTricklesItsReplyGetsErrorAtItsDeadline) {
  srv().Serve(QStringLiteral("/trickle"), kOk.toUtf8());
  srv().Trickle(QStringLiteral("/trickle"), 1, 100);
  p().QueryTimer->SetPeriod(300);
  // The whole reply would take about four seconds, each byte well within the period: only a
  // deadline ends the query before the marker arrives.
  web().QueryASPScript(srv().Url(QStringLiteral("/trickle")));
  EXPECT_EQ(p().ServerResponse, QStringLiteral("Error"));
  // The same reply at once is "OK".
  web().QueryASPScript(srv().Url(QStringLiteral("/q1")));
  EXPECT_EQ(p().ServerResponse, QStringLiteral("OK"));
}

TEST_F(SubmissionWaits, AListedFileThatTricklesPastItsDeadlineIsAFailedFile) {
  srv().Serve(QStringLiteral("/book/"),
              "<a HREF=\"../\">up</a><a HREF=\"big.png\">1</a><a HREF=\"first.png\">2</a>");
  // 120 KB at about 1 KB/s would take two minutes; data never stops for long.
  srv().Serve(QStringLiteral("/book/big.png"), QByteArray(120 * 1024, 'b'));
  srv().Trickle(QStringLiteral("/book/big.png"), 100, 100);
  srv().Serve(QStringLiteral("/book/first.png"), "first");
  DownloadWindow::TransferTimeoutMs = 5000;  // never reached: the data keeps coming
  DownloadWindow::FileDeadlineMs = 500;
  QElapsedTimer t;
  t.start();
  web().CheckWebFiles();
  // About 700 ms on an idle machine; the trickle alone would take two minutes.
  EXPECT_LT(t.elapsed(), 10000);
  EXPECT_FALSE(web().DownloadCancelled);
  EXPECT_GE(web().DownloadFailures, 1);
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("big.png"))));
  EXPECT_EQ(Bytes(BookPath(QStringLiteral("first.png"))), QByteArray("first"));
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("done.dat"))));
}

TEST_F(SubmissionWaits, TheDownloadWindowsCancelEndsThePassLikeItsClose) {
  srv().Serve(QStringLiteral("/book/"),
              "<a HREF=\"../\">up</a><a HREF=\"first.png\">1</a><a HREF=\"slow.png\">2</a>");
  srv().Serve(QStringLiteral("/book/first.png"), "first");
  srv().Hang(QStringLiteral("/book/slow.png"));
  QPointer<QWidget> window;
  const qint64 took = During([&] { web().CheckWebFiles(); },
                             [&] { return srv().Requests(QStringLiteral("/book/slow.png")) > 0; },
                             [&] {
                               window = &web().DownloadWindowWindow();
                               web().DownloadWindowWindow().pbCancel->click();
                             });
  EXPECT_LT(took, kLongMs / 2);
  EXPECT_TRUE(web().DownloadCancelled);
  EXPECT_EQ(Bytes(BookPath(QStringLiteral("first.png"))), QByteArray("first"));
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("slow.png"))));
  EXPECT_FALSE(QFile::exists(BookPath(QStringLiteral("done.dat"))));
  RunDeferredDeletes();
  EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace waits
