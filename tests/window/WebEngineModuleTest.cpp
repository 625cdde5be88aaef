// The web engine lives in a module of its own: the reader program does not load it at
// start-up, and a web view gets its engine from the module on first use.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <QFile>

#include <memory>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

#include "hotspots/ViewerLoad.h"
#include "tracking/TrackingText.h"
#include "web/HtmlView.h"
#include "web/WebEngineModule.h"
#include "window/WebView.h"

namespace {

TEST(WebEngineModule, TheProgramNeedsNoWebEngineLibraryToStart) {
  QFile program(QStringLiteral(VELMORA_BIN_DIR "/VelmoraReader"));
  ASSERT_TRUE(program.open(QIODevice::ReadOnly));
  const QByteArray bytes = program.readAll();
  ASSERT_TRUE(bytes.contains("libQt6Widgets.so"));
  // Any call of the engine outside the module would make the program name it again.
  EXPECT_FALSE(bytes.contains("libQt6WebEngineCore.so"));
  EXPECT_FALSE(bytes.contains("libQt6WebEngineWidgets.so"));
}

TEST(WebEngineModule, AViewMakesItsEngineFromTheModuleOnFirstUse) {
  ASSERT_TRUE(webengine::Available());
  WebView viewer;
  viewer.resize(200, 100);
  EXPECT_FALSE(viewer.HasView());
  QWidget* engine = viewer.EngineWidget();
  ASSERT_NE(engine, nullptr);
  EXPECT_TRUE(viewer.HasView());
  EXPECT_TRUE(engine->inherits("QWebEngineView"));
  EXPECT_EQ(engine->parentWidget(), &viewer);
  EXPECT_EQ(engine->size(), QSize(200, 100));
  EXPECT_EQ(viewer.EngineWidget(), engine);
  // Calls on no view do nothing.
  webengine::Load(nullptr, QUrl(QStringLiteral("about:blank")));
  EXPECT_TRUE(webengine::Url(nullptr).isEmpty());
}

}  // namespace

namespace {

// The web view window's viewer also comes from the module, and reports a loaded page.
TEST(WebEngineModule, TheHtmlViewerComesFromTheModuleAndCompletesAPage) {
  ASSERT_TRUE(webengine::Available());
  QWidget parent;
  std::unique_ptr<web::HtmlView> view(webengine::MakeHtmlView(&parent));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->widget()->inherits("QWebEngineView"));
  bool complete = false;
  view->DocumentComplete = [&] { complete = true; };
  view->LoadHtml(QStringLiteral("<html><body>x</body></html>"), QUrl(QStringLiteral("file:///tmp/")), false);
  QElapsedTimer t;
  t.start();
  while (!complete && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(complete);
}

}  // namespace

#include "LoopbackServer.h"

namespace {

// A page handed over as text (a submission page) posts its form to the tracking service
// over http, and the viewer reports the accepted reply.
TEST(WebEngineModule, AGeneratedPagePostsItsFormToTheService) {
  ASSERT_TRUE(webengine::Available());
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  server.Serve(QStringLiteral("/post"), "<html><body>Ambrel Server Response: OK</body></html>");
  QWidget parent;
  std::unique_ptr<web::HtmlView> view(webengine::MakeHtmlView(&parent));
  ASSERT_NE(view, nullptr);
  int posted = -1;
  view->FormPosted = [&](bool ok) { posted = ok ? 1 : 0; };
  const QString action = QStringLiteral("http://127.0.0.1:%1/post").arg(server.Port());
  view->LoadHtml(QStringLiteral("<html><body onload=\"document.forms[0].submit()\"><form method=\"POST\" action=\"") +
                     action + QStringLiteral("\"><input name=\"Student_ID\" value=\"S1\"></form></body></html>"),
                 QUrl(QStringLiteral("file:///tmp/")), true);
  QElapsedTimer t;
  t.start();
  while (posted < 0 && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(server.Requests(QStringLiteral("/post")), 1);
  EXPECT_TRUE(server.LastBody(QStringLiteral("/post")).contains("Student_ID=S1"));
  EXPECT_TRUE(view->PostFailure.isEmpty());

  // A post the service refuses or never answers is reported, with what went wrong.
  const struct {
    const char* name;
    std::function<void(LoopbackServer&)> fault;
    QString failure;
  } faults[] = {
      {"a 503 reply", [](LoopbackServer& srv) { srv.Serve(QStringLiteral("/post"), "busy", 503); },
       QStringLiteral("HTTP status 503")},
      // The engine's own error text.
      {"a dropped connection", [](LoopbackServer& srv) { srv.Drop(QStringLiteral("/post")); },
       QStringLiteral("net::ERR_EMPTY_RESPONSE")},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.name);
    f.fault(server);
    posted = -1;
    view->PostFailure.clear();
    view->LoadHtml(QStringLiteral("<html><body onload=\"document.forms[0].submit()\"><form method=\"POST\" action=\"") +
                       action + QStringLiteral("\"><input name=\"Student_ID\" value=\"S1\"></form></body></html>"),
                   QUrl(QStringLiteral("file:///tmp/")), true);
    t.restart();
    while (posted < 0 && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(view->PostFailure, f.failure);
  }
}

}  // namespace

namespace {

// A generated page runs without script, but the service's page it leads to runs its own.
TEST(WebEngineModule, ScriptComesBackForAPageFromAWebServer) {
  ASSERT_TRUE(webengine::Available());
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  server.Serve(QStringLiteral("/reply"),
               "<html><body><script>new Image().src = '/js-ran';</script>reply</body></html>");
  server.Serve(QStringLiteral("/js-ran"), "");
  QWidget parent;
  std::unique_ptr<web::HtmlView> view(webengine::MakeHtmlView(&parent));
  ASSERT_NE(view, nullptr);
  const QString reply = QStringLiteral("http://127.0.0.1:%1/reply").arg(server.Port());
  // The generated page's own script does not run; its refresh leads to the server.
  view->LoadHtml(QStringLiteral("<html><head><meta http-equiv=\"refresh\" content=\"0;url=") + reply +
                     QStringLiteral("\"></head><body><script>new Image().src = '") + reply +
                     QStringLiteral("-generated';</script></body></html>"),
                 QUrl(QStringLiteral("file:///tmp/")), false);
  QElapsedTimer t;
  t.start();
  while (server.Requests(QStringLiteral("/js-ran")) == 0 && t.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(server.Requests(QStringLiteral("/reply")), 1);
  EXPECT_EQ(server.Requests(QStringLiteral("/js-ran")), 1);
  EXPECT_EQ(server.Requests(QStringLiteral("/reply-generated")), 0);
}

}  // namespace

namespace {

// The reader's own stand-in for an activity leaves its result with the date and time in the
// form of every other writer of results.
TEST(WebEngineModule, TheActivityStandInWritesTheWritersDateAndTime) {
  ASSERT_TRUE(webengine::Available());
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  WebView viewer;
  viewer.resize(300, 200);
  QWidget* view = viewer.EngineWidget();
  ASSERT_NE(view, nullptr);
  QString page = ActivityStandInPage(QStringLiteral("quake.swf"));
  // The student's press of the button.
  page.replace(QStringLiteral("</body>"), QStringLiteral("<script>document.getElementById('done').click();</script></body>"));
  const QDate before = QDate::currentDate();
  webengine::SetHtml(view, page, true);
  QElapsedTimer t;
  t.start();
  while (!clipboard->text().startsWith(QLatin1String("ZRV|")) && t.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  const QString result = clipboard->text();
  const QStringList f = result.split(QLatin1Char('|'));
  ASSERT_EQ(f.size(), 8) << result.toStdString();
  EXPECT_EQ(f[1], QStringLiteral("quake.swf"));
  EXPECT_TRUE(f[2] == tracking::RecordDate(before) || f[2] == tracking::RecordDate(QDate::currentDate()))
      << result.toStdString();
  static const QRegularExpression time(QStringLiteral("^(1[0-2]|[1-9]):[0-5][0-9] (AM|PM)$"));
  EXPECT_TRUE(time.match(f[3]).hasMatch()) << result.toStdString();
  EXPECT_EQ(f.mid(4), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100.00%"), QString()}));
}

}  // namespace
