// A bare Qt window program: reports on stdout the monotonic clock in nanoseconds when its
// window has painted, and ends at once. It starts its application as the reader does (the
// same attributes and names), so that the two differ only in what the reader does.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

class PaintWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      timespec t;
      clock_gettime(CLOCK_MONOTONIC, &t);
      std::printf("splash %lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
      std::fflush(stdout);
      _exit(0);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("VelmoraReader"));
  QCoreApplication::setApplicationName(QStringLiteral("VelmoraReader"));
  QApplication::setQuitOnLastWindowClosed(true);
  PaintWatch watch;
  app.installEventFilter(&watch);
  QMainWindow w;
  w.resize(362, 81);
  w.show();
  return app.exec();
}
