/*
 * Owns the one application object in g_app and gives access to its settings, making the object on
 * first use. CreateAppObject replaces an object that already exists, so references taken earlier
 * from AppObject or settings are dangling afterwards.
 */
#include "App.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenuBar>
#include <QThread>
#include <QTimer>

#include "menus/MyMenuBar.h"
#include "platform/Wait.h"

namespace {
std::unique_ptr<App> g_app;
}  // namespace

App::App() : menu_(std::make_unique<MyMenuBar>()) {}

App::~App() = default;

MyMenuBar& App::MyMenu() { return *menu_; }

void App::DoEvents(int ms) {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (ms >= 0) {
    QElapsedTimer t;
    t.start();
    // With ms of 0 the loop ends at once. The 1 ms sleep keeps a longer wait from spinning while
    // no events arrive.
    while (t.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, int(ms - t.elapsed()));
      QThread::msleep(1);
    }
  }
}

App& AppObject() {
  if (!g_app) CreateAppObject();
  return *g_app;
}

void CreateAppObject() { g_app = std::make_unique<App>(); }
void ReleaseAppObject() { g_app.reset(); }
bool AppObjectExists() { return g_app != nullptr; }
Settings& settings() { return AppObject().settings; }

void DoEventsTwice() {
  App::DoEvents();
  App::DoEvents();
}

void DoEventsTwice(QObject* owner) {
  platform::LetEventsRun(owner);
  platform::LetEventsRun(owner);
}

void SetOSType() {
  const QByteArray forced = qgetenv("VELMORA_PLATFORM_NAME");
  settings().PlatformName = forced.isEmpty() ? QStringLiteral("Linux") : QString::fromUtf8(forced);
}
