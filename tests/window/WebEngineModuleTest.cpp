// The web engine lives in a module of its own: the reader program does not load it at
// start-up, and a web view gets its engine from the module on first use.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <memory>

#include <gtest/gtest.h>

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
