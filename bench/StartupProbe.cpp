// The reader's start-up as its own program runs it (the same steps as the reader's main),
// on the program folder given as the argument, reporting on stdout the monotonic clock in
// nanoseconds when the splash window and then the first page have painted. It ends at
// once after the report that --until names ("splash" or "page").

#include <QApplication>
#include <QDir>
#include <QEvent>

#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "app/App.h"
#include "app/CipherTable.h"
#include "app/SplashScreen.h"
#include "window/Pages.h"

namespace {

long long Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

class PaintWatch : public QObject {
 public:
  explicit PaintWatch(bool untilSplash) : untilSplash_(untilSplash) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    if (!splash_ && dynamic_cast<SplashScreen*>(watched)) {
      splash_ = true;
      std::printf("splash %lld\n", Now());
      std::fflush(stdout);
      if (untilSplash_) _exit(0);
    }
    if (PagesWindowExists() && watched == PagesWindow().Page && PagesWindow().FirstPageLoaded) {
      std::printf("page %lld\n", Now());
      std::fflush(stdout);
      _exit(0);
    }
    return false;
  }

 private:
  bool untilSplash_;
  bool splash_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // The web engine, loaded with the first web view, shares its OpenGL contexts; that is
  // settled before the application starts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("VelmoraReader"));
  QCoreApplication::setApplicationName(QStringLiteral("VelmoraReader"));
  QApplication::setQuitOnLastWindowClosed(true);
  bool untilSplash = false;
  QString folder;
  for (const QString& arg : QCoreApplication::arguments().mid(1)) {
    if (arg == QLatin1String("--until=splash"))
      untilSplash = true;
    else if (!arg.startsWith(QLatin1String("--")))
      folder = QDir(arg).absolutePath();
  }
  PaintWatch watch(untilSplash);
  app.installEventFilter(&watch);
  if (!LoadCipherModule()) return 1;
  CreateAppObject();
  if (!folder.isEmpty()) {
    settings().ProgramFolder = platform::FolderItem(folder);
    settings().ProgramFolderFromArgument = true;
  }
  OpenFirstWindow();
  return app.exec();
}
