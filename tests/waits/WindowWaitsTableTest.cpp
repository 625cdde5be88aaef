// One table over every wait that a window owns: the message window
// (service query, post), the download window (listing, file), the submission (query,
// annotation file, ".sub" file, the page's post, the HTML window's load), the web view's
// load, the Test and Quiz windows' picture fetches and the video-site capture. Each row
// has a loopback server hang the request, closes the window during the wait, and expects
// the wait to return at once (not at its time-out), nothing to crash, and the state that
// a close is meant to leave.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "WaitsFixture.h"
#include "authoring/GetLinkVLF.h"
#include "quizzes/Quiz.h"
#include "quizzes/Test.h"
#include "tracking/TrackingData.h"

namespace waits {
namespace {

// A fixed-order bank for the Test and Quiz windows.
const QString kBank = QStringLiteral(
    "_TST_Chapter 2\r\n"
    "|SA|Which scale ranks hardness?|||||||Mohs~Mohs scale|1.1|\r\n"
    "|TF|Granite is metamorphic.||||||F||1.2|\r\n"
    "|TF|Weathering breaks rock.||||||T||1.3|");
const char* const kPictures[] = {"buttonbar.png", "btnqClose.png", "btnqBack.png", "btnqNext.png", "btnqCheck.png",
                                 "btnqStudy.png"};

class WindowWaits : public WaitsFixture {
 public:
  struct Row {
    const char* name;
    // Serves and hangs what the row needs.
    std::function<void(WindowWaits&)> arrange;
    // The call that waits; returns once the wait has.
    std::function<void(WindowWaits&)> run;
    // True once the wait is under way.
    std::function<bool(WindowWaits&)> waiting;
    // Closes the window that owns the wait.
    std::function<void(WindowWaits&)> close;
    // The state the close leaves (after deferred deletions ran).
    std::function<void(WindowWaits&)> expect;
  };

  // Pictures of the quiz and test bar, all but name, in the book folder.
  void PicturesBut(const QString& name) {
    QImage img(60, 22, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    for (const char* n : kPictures)
      if (name != QLatin1String(n)) ASSERT_TRUE(img.save(BookPath(QString::fromLatin1(n)), "PNG"));
  }

  QPointer<SendMessage> message;
  QPointer<QWidget> window;  // the window a row closes
  std::unique_ptr<::Test> test;
  std::unique_ptr<Quiz> quiz;
  std::unique_ptr<GetLinkVLF> editor;
  QString trackingPath;
  QByteArray trackingBefore;
  QTemporaryDir served;
};

TEST_F(WindowWaits, ClosingTheWindowDuringEachOfItsWaitsEndsTheWaitAndLeavesItsClosedState) {
  const auto messageWindow = [](WindowWaits& f) {
    Settings& s = settings();
    s.AllowStudentMessages = true;
    f.p().AmbrelSubmitFolder = f.srv().Url(QStringLiteral("/svc/"));
    s.AmbrelQueryURL = f.srv().Url(QStringLiteral("/q"));
    f.web().btnPipit_MouseDown(0, 0);  // opened through the toolbar
    f.message = &f.web().SendMessageWindow();
    f.message->efInstructor->setText(QStringLiteral("prof"));
    f.message->efMessage->setPlainText(QStringLiteral("When is the test?"));
  };
  const auto messageClosed = [](WindowWaits& f) {
    EXPECT_FALSE(f.p().ShowingSendMessage);
    EXPECT_EQ(f.web().LastMessageInstructor, QStringLiteral("prof"));
    EXPECT_FALSE(f.web().SendMessageWindowExists());
    EXPECT_TRUE(f.message.isNull());  // deleted once the wait had returned
    EXPECT_TRUE(f.Texts().isEmpty()) << f.Texts().join('\n').toStdString();
  };
  const auto downloadClosed = [](WindowWaits& f) {
    EXPECT_TRUE(f.web().DownloadCancelled);
    EXPECT_FALSE(f.web().DownloadInProgress);
    EXPECT_FALSE(QFile::exists(f.BookPath(QStringLiteral("done.dat"))));
    EXPECT_FALSE(f.web().DownloadWindowExists());
    EXPECT_TRUE(f.window.isNull());
    // The pass ended: no other kind's listing was asked for.
    EXPECT_EQ(f.srv().Requests(QStringLiteral("/book/")), 1);
  };
  const auto submission = [](WindowWaits& f) {
    f.Service();
    f.trackingPath = f.TrackingFile();
    f.trackingBefore = Bytes(f.trackingPath);
    f.srv().Serve(QStringLiteral("/q1"), kOk.toUtf8());
    f.srv().Serve(kAnn, "REF=1 http://example.org/\n");
    f.srv().Serve(kSub, (f.srv().Url(QStringLiteral("/aspfiles/recvx.asp")) + "|1").toUtf8());
  };
  const auto progressClose = [](WindowWaits& f) { f.p().submission().ProgressWindow()->close(); };
  // Closing the progress window is the submission's Cancel.
  const auto submissionCancelled = [](WindowWaits& f) {
    EXPECT_EQ(f.Texts(), QStringList{QStringLiteral("The submission was cancelled. Nothing was sent.")});
    EXPECT_EQ(Bytes(f.trackingPath), f.trackingBefore);
    EXPECT_FALSE(f.web().MyHTMLWindowExists());
    EXPECT_TRUE(f.p().submission().PendingSubmitPage.isEmpty());
    EXPECT_FALSE(f.p().tmrSubmitBackup->IsRunning());
    EXPECT_FALSE(f.p().submission().SubmitInProgress());
  };
  const auto htmlWindow = [](WindowWaits& f) {
    return f.web().MyHTMLWindowExists() && FakeHtmlView::last && FakeHtmlView::last->loads > 0;
  };
  const auto closeHtml = [](WindowWaits& f) {
    f.window = &f.web().MyHTMLWindow();
    f.window->close();
  };

  const QList<Row> rows = {
      {"message window: service query",
       [&](WindowWaits& f) {
         messageWindow(f);
         f.srv().Hang(QStringLiteral("/q"));
       },
       [](WindowWaits& f) { f.message->pbSend_Action(); },
       [](WindowWaits& f) { return f.srv().Requests(QStringLiteral("/q")) > 0; },
       [](WindowWaits& f) { f.message->close(); },
       [&](WindowWaits& f) {
         messageClosed(f);
         EXPECT_EQ(f.srv().Requests(QStringLiteral("/svc/message_Receive.asp")), 0);  // nothing posted
       }},
      {"message window: post",
       [&](WindowWaits& f) {
         messageWindow(f);
         f.srv().Serve(QStringLiteral("/q"), kOk.toUtf8());
         f.srv().Hang(QStringLiteral("/svc/message_Receive.asp"));
       },
       [](WindowWaits& f) { f.message->pbSend_Action(); },
       [](WindowWaits& f) { return f.srv().Requests(QStringLiteral("/svc/message_Receive.asp")) > 0; },
       [](WindowWaits& f) { f.message->close(); }, messageClosed},
      {"download window: listing",
       [](WindowWaits& f) { f.srv().Hang(QStringLiteral("/book/")); },
       [](WindowWaits& f) { f.web().CheckWebFiles(); },
       [](WindowWaits& f) { return f.srv().Requests(QStringLiteral("/book/")) > 0 && f.web().DownloadWindowExists(); },
       [](WindowWaits& f) {
         // The window manager's close, not the Cancel button.
         f.window = &f.web().DownloadWindowWindow();
         f.window->close();
       },
       downloadClosed},
      {"download window: file",
       [](WindowWaits& f) {
         f.srv().Serve(QStringLiteral("/book/"),
                       "<a HREF=\"../\">up</a><a HREF=\"first.png\">1</a><a HREF=\"slow.png\">2</a>");
         f.srv().Serve(QStringLiteral("/book/first.png"), "first");
         f.srv().Hang(QStringLiteral("/book/slow.png"));
       },
       [](WindowWaits& f) { f.web().CheckWebFiles(); },
       [](WindowWaits& f) {
         return f.srv().Requests(QStringLiteral("/book/slow.png")) > 0 && f.web().DownloadWindowExists();
       },
       [](WindowWaits& f) {
         f.window = &f.web().DownloadWindowWindow();
         f.window->close();
       },
       [&](WindowWaits& f) {
         downloadClosed(f);
         EXPECT_EQ(Bytes(f.BookPath(QStringLiteral("first.png"))), QByteArray("first"));  // what arrived stays
         EXPECT_FALSE(QFile::exists(f.BookPath(QStringLiteral("slow.png"))));
       }},
      {"submission: service query",
       [&](WindowWaits& f) {
         submission(f);
         f.srv().Hang(QStringLiteral("/q1"));
       },
       [](WindowWaits& f) { f.Submit(); },
       [](WindowWaits& f) { return f.srv().Requests(QStringLiteral("/q1")) > 0; }, progressClose,
       [&](WindowWaits& f) {
         submissionCancelled(f);
         EXPECT_EQ(f.srv().Requests(QStringLiteral("/q2")), 0);
         EXPECT_EQ(f.srv().Requests(kAnn), 0);
       }},
      {"submission: annotation file",
       [&](WindowWaits& f) {
         submission(f);
         f.srv().Hang(kAnn);
       },
       [](WindowWaits& f) { f.Submit(); }, [](WindowWaits& f) { return f.srv().Requests(kAnn) > 0; }, progressClose,
       [&](WindowWaits& f) {
         submissionCancelled(f);
         EXPECT_EQ(f.srv().Requests(kSub), 0);
       }},
      {"submission: .sub file",
       [&](WindowWaits& f) {
         submission(f);
         f.srv().Hang(kSub);
       },
       [](WindowWaits& f) { f.Submit(); }, [](WindowWaits& f) { return f.srv().Requests(kSub) > 0; }, progressClose,
       submissionCancelled},
      {"submission: the HTML window's load",
       [&](WindowWaits& f) {
         submission(f);
         FakeHtmlView::completes = false;
       },
       [](WindowWaits& f) { f.Submit(); }, htmlWindow, closeHtml,
       [](WindowWaits& f) {
         // The student closed the window before its page showed: no cancel, nothing
         // marked; the page still waits for the browser fallback.
         EXPECT_TRUE(f.Texts().isEmpty()) << f.Texts().join('\n').toStdString();
         EXPECT_FALSE(settings().MyHTMLShown);
         EXPECT_FALSE(f.p().submission().PendingSubmitPage.isEmpty());
         EXPECT_TRUE(f.p().tmrSubmitBackup->IsRunning());
         EXPECT_TRUE(f.p().curHTMLCode.isEmpty());
         EXPECT_EQ(Bytes(f.trackingPath), f.trackingBefore);
         EXPECT_TRUE(f.window.isNull());
         f.p().tmrSubmitBackup->SetMode(0);
       }},
      {"submission: the page's own form post",
       [&](WindowWaits& f) {
         submission(f);
         f.Service(true);  // the learning-record page: its results wait for the post's reply
         f.srv().Hang(QStringLiteral("/bulk"));
         // The student sends the shown page's form: the viewer posts it, as the engine does.
         auto* post = new QTimer;
         QObject::connect(post, &QTimer::timeout, post, [&f, post] {
           if (!f.web().MyHTMLWindowExists() || !f.web().MyHTMLWindow().isVisible() || !FakeHtmlView::last) return;
           post->stop();
           post->deleteLater();
           FakeHtmlView::last->PostForm(QUrl(f.srv().Url(QStringLiteral("/bulk"))), "TC_Name_1=x");
         });
         post->start(10);
       },
       [](WindowWaits& f) { f.Submit(); },
       [](WindowWaits& f) { return f.srv().Requests(QStringLiteral("/bulk")) > 0; }, closeHtml,
       [](WindowWaits& f) {
         // The post went with the window: nothing marked, nothing reported, no window left.
         EXPECT_EQ(Bytes(f.trackingPath), f.trackingBefore);
         EXPECT_TRUE(f.Texts().isEmpty()) << f.Texts().join('\n').toStdString();
         EXPECT_TRUE(f.window.isNull());
         EXPECT_FALSE(f.web().MyHTMLWindowExists());
         f.p().tmrSubmitBackup->SetMode(0);
       }},
      {"web view: load",
       [](WindowWaits& f) {
         FakeHtmlView::completes = false;
         f.p().curHTMLCode = QStringLiteral("<p>report</p>");
       },
       [](WindowWaits& f) { f.web().MyHTMLWindow(); }, htmlWindow, closeHtml,
       [](WindowWaits& f) {
         EXPECT_FALSE(settings().MyHTMLShown);
         EXPECT_TRUE(f.p().curHTMLCode.isEmpty());  // the window's close drops the page
         EXPECT_FALSE(f.web().MyHTMLWindowExists());
         EXPECT_TRUE(f.window.isNull());
       }},
      {"Test window: picture fetch",
       [](WindowWaits& f) {
         f.PicturesBut(QStringLiteral("btnqNext.png"));
         f.srv().Hang(QStringLiteral("/book/btnqNext.png"));
         settings().QuizBankText = kBank;
         f.test = std::make_unique<::Test>(&f.p());
       },
       [](WindowWaits& f) { f.test->Run(); },
       [](WindowWaits& f) { return f.srv().Requests(QStringLiteral("/book/btnqNext.png")) > 0; },
       [](WindowWaits& f) { f.test->close(); },
       [](WindowWaits& f) {
         EXPECT_TRUE(f.test->IsClosing());
         EXPECT_FALSE(f.test->isVisible());
         // An abandoned fetch reports nothing and leaves no partial picture.
         for (const QString& t : f.Texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("Error during HTTP")));
         EXPECT_FALSE(QFile::exists(f.BookPath(QStringLiteral("btnqNext.png"))));
         EXPECT_EQ(f.srv().TotalRequests(), 1);  // no later picture was asked for
         f.test.reset();
       }},
      {"Quiz window: picture fetch",
       [](WindowWaits& f) {
         f.PicturesBut(QStringLiteral("btnqClose.png"));
         f.srv().Hang(QStringLiteral("/book/btnqClose.png"));
         settings().QuizBankText = kBank;
         f.quiz = std::make_unique<Quiz>(&f.p());
       },
       [](WindowWaits& f) { f.quiz->Run(); },
       [](WindowWaits& f) { return f.srv().Requests(QStringLiteral("/book/btnqClose.png")) > 0; },
       [](WindowWaits& f) { f.quiz->close(); },
       [](WindowWaits& f) {
         EXPECT_TRUE(f.quiz->IsClosed());
         EXPECT_FALSE(f.quiz->isVisible());
         EXPECT_TRUE(f.Texts().isEmpty()) << f.Texts().join('\n').toStdString();
         EXPECT_FALSE(QFile::exists(f.BookPath(QStringLiteral("btnqClose.png"))));
         EXPECT_EQ(f.srv().TotalRequests(), 1);
         f.quiz.reset();
       }},
      {"hot-link editor: video-site capture",
       [](WindowWaits& f) {
         settings().PageLoc = QStringLiteral("Local");
         settings().conf_VLRHOT_YouTube = QStringLiteral("ON");
         f.editor = std::make_unique<GetLinkVLF>(f.p(), &f.p());
         f.editor->Event_Open();
       },
       [](WindowWaits& f) { f.editor->pbBrowse_Action(7); },
       // The wait has begun once the video site was handed to the browser.
       [](WindowWaits& f) { return !f.host.host.openedUrls.isEmpty(); },
       // The editor has no close box: its Cancel closes it.
       [](WindowWaits& f) { f.editor->pbCancel->click(); },
       [](WindowWaits& f) {
         EXPECT_EQ(f.editor->result(), QDialog::Rejected);
         EXPECT_FALSE(f.editor->isVisible());
         EXPECT_FALSE(QFile::exists(f.BookPath(QStringLiteral("yt1.htm"))));  // nothing written
         EXPECT_EQ(f.editor->ClipTimer->Mode(), 0);
         f.editor.reset();
       }},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fresh();
    row.arrange(*this);
    bool closed = false;
    const qint64 took =
        During([&] { row.run(*this); }, [&] { return row.waiting(*this); }, [&] { row.close(*this); }, &closed);
    EXPECT_TRUE(closed) << "the wait was never reached";
    // The close ended the wait, not its time-out.
    EXPECT_LT(took, kLongMs / 2);
    EXPECT_EQ(platform::WaitDepth(), 0);
    RunDeferredDeletes();
    row.expect(*this);
  }
}

}  // namespace
}  // namespace waits
