/*
 * Opens a reader window on a bench book and turns paint events on its page canvas into a flag that
 * timed code can wait for. The constructor binds the cipher, resets the shared settings, opens the
 * window and waits for its first paint. A failure leaves a text in error_, which callers test
 * through ok() before they turn pages.
 */
#include "BenchBooks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include "app/App.h"
#include "app/CipherTable.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"

namespace bench {

QString BookFolder(const QString& name) { return QStringLiteral(VELMORA_BENCH_BOOKS "/") + name; }

int Iterations(int n) { return qEnvironmentVariableIsSet("VELMORA_BENCH_QUICK") ? 1 : n; }

bool BindCipher() {
  // The load runs once per process: a failure is remembered too, and later calls return false
  // without another try.
  static const bool bound = [] {
    CipherTable t;
    QString error;
    const bool ok =
        CipherTable::Load(QCoreApplication::applicationDirPath() + QStringLiteral("/libcipher.so"), &t, &error);
    if (ok) CipherTable::SetCurrent(t);
    return ok;
  }();
  return bound;
}

OpenBook::OpenBook(const QString& name) {
  if (!BindCipher()) {
    error_ = QStringLiteral("cipher module missing");
    return;
  }
  // A screen that holds the whole 1100-pixel page and its toolbar.
  host_.host.setScreenGeometry(QRect(0, 0, 1920, 1600), QRect(0, 0, 1920, 1560));
  AppObject().settings = Settings();
  settings().ProgramFolder = platform::FolderItem(BookFolder(name));
  settings().ProgramFolderFromArgument = true;
  pages_ = std::make_unique<Pages>();
  pages_->Event_Open();
  if (pages_->QuickExitFlag || !host_.host.messages.isEmpty()) {
    error_ = QStringLiteral("the bench book did not open: ") + BookFolder(name);
    return;
  }
  // The filter is installed and the flag cleared before show(), so the first paint is seen.
  pages_->Page->installEventFilter(this);
  painted_ = false;
  pages_->show();
  WaitPainted();
}

OpenBook::~OpenBook() {
  if (pages_) pages_->Page->removeEventFilter(this);
}

PageDisplay& OpenBook::display() { return pages_->display(); }

bool OpenBook::eventFilter(QObject* watched, QEvent* e) {
  if (pages_ && watched == pages_->Page && e->type() == QEvent::Paint) painted_ = true;
  // False lets the paint go on to the canvas, which draws just after the flag is set.
  return false;
}

void OpenBook::WaitPainted() {
  const QDeadlineTimer deadline(10000);
  while (!painted_ && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (!painted_) error_ = QStringLiteral("the page canvas did not paint");
}

void OpenBook::Read(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace bench
