// Test main: every test program runs inside one offscreen QApplication.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FakeHtmlView.h"
#include "FakeMedia.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Each test process gets per-user folders of its own: tests run in parallel and must not
  // share preferences, documents or launch files.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Documents").toUtf8());
  QDir().mkpath(home.path() + "/Documents");
  // The web engine, loaded with the first web view, shares its OpenGL contexts; that is
  // settled before the application starts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // Per-user files of tests go to a test location, never the real one.
  QStandardPaths::setTestModeEnabled(true);
  // No test plays sound or speaks or starts a web engine.
  fakemedia::Install();
  // Web views use a viewer without a web engine unless a test asks for the engine.
  FakeHtmlView::Install();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
