// The reader's start-up: settings defaults, the cipher module, the application object
// with its menu bar, the first window, the event loop, and releasing it all at exit.
#include <QApplication>
#include <QDir>

#include "app/App.h"
#include "app/CipherTable.h"
#include "app/SplashScreen.h"
#include "platform/SpecialFolders.h"
#include "platform/FileUtility.h"
#include "window/Pages.h"

int main(int argc, char** argv) {
  // A file-size limit makes a write fail, which every writer reports ("could not be
  // saved"), instead of ending the program with whatever it had not yet saved.
  platform::IgnoreFileSizeLimitSignal();
  // The web engine, loaded with the first web view, shares its OpenGL contexts; that is
  // settled before the application starts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("VelmoraReader"));
  QCoreApplication::setApplicationName(QStringLiteral("VelmoraReader"));
  // The program quits through the host when start-up fails or the reader window closes.
  QApplication::setQuitOnLastWindowClosed(true);

  // The cipher is bound before any window opens; without it no book can be read.
  if (!LoadCipherModule()) return 1;

  // The file type of books needs no registration here.
  CreateAppObject();

  // An argument names another program folder (the folder that holds "titles.dat").
  for (const QString& arg : QCoreApplication::arguments().mid(1)) {
    if (arg.startsWith(QLatin1String("--"))) continue;
    settings().ProgramFolder = platform::FolderItem(QDir(arg).absolutePath());
    settings().ProgramFolderFromArgument = true;
    break;
  }

  OpenFirstWindow();
  const int rc = app.exec();

  ReleasePagesWindow();
  ReleaseSplashScreenWindow();
  platform::RemoveTemporaryFolder();
  ReleaseAppObject();
  return rc;
}
