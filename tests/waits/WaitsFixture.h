#pragma once
// What the tests of the program's waits share: a reader window without its open event
// over a book folder of its own that the loopback server serves, a program folder of its
// own for each row, long limits on every wait, and the ways to run a call that waits while
// the test acts inside it.

#include <QCoreApplication>
#include <QElapsedTimer>

#include "FakeHtmlView.h"
#include "LoopbackServer.h"
#include "ReaderFixture.h"
#include "platform/Wait.h"
#include "tracking/GetInstructorID.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingSubmission.h"
#include "web/DownloadWindow.h"
#include "web/MyHTML.h"
#include "web/SendMessage.h"
#include "web/WebEdition.h"
#include "window/Timer.h"

namespace waits {

inline const QString kHeader = QStringLiteral("|Ann|Lee|S100|B2|");
inline const QString kResults =
    QStringLiteral("Quiz 1|3/7/24|2:05 PM|3|4|75.00%|Quiz 2|3/8/24|9:41 AM|0|4|.00%|");
inline const QString kOk = QStringLiteral("<html>Ambrel Server Response: OK</html>");
inline const QString kInstructor = QStringLiteral("prof@school.example");
inline const QString kAnn = QStringLiteral("/data/prof@school.example.ann");
inline const QString kSub = QStringLiteral("/data/prof@school.example.sub");
// Far longer than any row may take: a wait that returns well before it was ended by the test.
constexpr int kLongMs = 8000;

inline void RunDeferredDeletes() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

class WaitsFixture : public ReaderFixture {
 public:
  static void SetUpTestSuite() { UsePrivateHome(); }

  void SetUp() override { Fresh(); }
  void TearDown() override {
    ReaderFixture::TearDown();
    server.reset();
    FakeHtmlView::completes = true;
    RunDeferredDeletes();
  }

  // A new reader window, server and settings (each row of a table starts from these).
  void Fresh() {
    pages.reset();
    RunDeferredDeletes();
    server = std::make_unique<LoopbackServer>();
    ASSERT_TRUE(server->IsListening());
    NewProgramFolder();
    Settings& s = LocalBook(QStringLiteral("BIO"));
    s.PageLoc = server->Url(QStringLiteral("/book/"));
    s.TempFolderWritable = true;
    s.VLFBookFlag = true;
    FakeHtmlView::completes = true;
    FakeHtmlView::last = nullptr;
    host.host.messages.clear();
    host.host.openedUrls.clear();
    OpenWindow();
    // Long limits everywhere: a wait that ends early was ended by the test.
    pages->QueryTimer->SetPeriod(kLongMs);
    SendMessage::PostTimeoutMs = kLongMs;
    DownloadWindow::TransferTimeoutMs = kLongMs;
    DownloadWindow::FileDeadlineMs = kLongMs;
    TrackingSubmission::RequestTimeoutMs = kLongMs;
    TrackingSubmission::FallbackMs = 6000;
    MyHTML::LoadWaitMs = kLongMs;
  }

  WebEdition& web() { return pages->web(); }
  LoopbackServer& srv() { return *server; }

  // A current tracking file with results, for the submission.
  QString TrackingFile() { return CurrentFile(QStringLiteral("Ann.tk4"), kHeader + kResults); }
  // The tracking service on the loopback server (each request answered unless a row hangs it).
  void Service(bool learningRecord = false) {
    Settings& s = settings();
    s.AmbrelQueryURL = server->Url(QStringLiteral("/q1"));
    s.AmbrelQueryURL2 = server->Url(QStringLiteral("/q2"));
    s.AmbrelSubmit2 = server->Url(QStringLiteral("/aspfiles/ambrel_DropBox.asp"));
    s.AmbrelSubmitDefault = server->Url(QStringLiteral("/aspfiles/ambrel_Check_Addressx.asp"));
    s.AmbrelSubmit = s.AmbrelSubmitDefault;
    pages->AmbrelDataFolder = server->Url(QStringLiteral("/data/"));
    if (learningRecord) {
      s.conf_DefaultTrackingSystem = QStringLiteral("Deruverir");
      s.conf_MiddlewareBulkPostURL = server->Url(QStringLiteral("/bulk"));
    }
  }
  // Runs the submit command; the instructor dialog is answered. The HTML window is left to
  // the test.
  void Submit() {
    WhenModal<GetInstructorID>(
        [](GetInstructorID& d) {
          d.efInstructorID->setText(kInstructor);
          d.Timer1_Action();
          d.pbContinue->click();
        },
        500);
    pages->submission().SubmitTrackingData();
  }

  // Runs call (which waits), doing act once, from inside the wait, as soon as ready() holds.
  // Returns how long call took; acted tells whether act ran.
  static qint64 During(const std::function<void()>& call, const std::function<bool()>& ready,
                       const std::function<void()>& act, bool* acted = nullptr) {
    bool done = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!done && ready()) {
        done = true;
        act();
      }
    });
    poll.start(10);
    QElapsedTimer t;
    t.start();
    call();
    const qint64 took = t.elapsed();
    poll.stop();
    if (acted) *acted = done;
    return took;
  }

  std::unique_ptr<LoopbackServer> server;
};

}  // namespace waits
