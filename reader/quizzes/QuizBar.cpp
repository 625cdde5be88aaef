/*
 * Gives the button bar its pictures and layout, and fetches a book file over the network into the
 * book's folder. The layout asks the caller's download function for a missing picture, then reads
 * the file from disk whatever came of that, so a failed download simply leaves a null picture.
 */
#include "QuizBar.h"

#include <QUrl>

#include "app/App.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/PngImporter.h"
#include "web/FileFetch.h"
#include "window/Controls.h"

namespace quizzes {

// The buttons must be five non-null controls in the order of the file names: close, back, next,
// check, study.
void LoadButtonBar(Canvas* bar, Canvas* const buttons[5],
                   const std::function<void(const QString&, const QString&, const platform::FolderItem&)>& download) {
  const Settings& s = settings();
  const platform::FolderItem book = s.ProgramFolder.Child(s.BookFileName);
  const bool local = s.PageLoc.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0;
  const int z = std::max(1, s.ZoomFactor);
  static const char* const files[] = {"buttonbar.png", "btnqClose.png", "btnqBack.png",
                                      "btnqNext.png",  "btnqCheck.png", "btnqStudy.png"};
  Canvas* previous = nullptr;
  for (int row = 0; row < 6; ++row) {
    Canvas* control = row == 0 ? bar : buttons[row - 1];
    const QString name = QString::fromLatin1(files[row]);
    const platform::FolderItem file = book.Child(name);
    if (!local && !file.Exists() && s.TempFolderWritable && download) download(s.PageLoc, name, file);
    const QImage picture = platform::PngImporter::OpenFromFile(book.Child(name));
    if (!picture.isNull()) control->SetBackdrop(QPixmap::fromImage(picture));
    if (row == 0) {
      control->move(0, control->y());
    } else {
      // A picture that is missing leaves the button its design width.
      if (!picture.isNull()) control->resize(picture.width() * z, control->height());
      // The first button starts 10 zoomed pixels in from the bar, and the others touch their
      // neighbour. At zoom 2 with a close picture 30 wide, Close sits at 20, is 60 wide, and Back
      // starts at 80.
      const int left = previous == bar ? previous->x() + 10 * z : previous->x() + previous->width();
      control->move(left, control->y());
    }
    previous = control;
  }
}

int PictureFetchDeadlineMs = 60000;

// Returns "OK", an error text already shown to the user, or an empty string when the wait was
// abandoned. The location and name are joined as they are, so the location must bring its own
// separator.
QString FetchBookFile(QNetworkAccessManager& manager, const QString& location, const QString& name, QString* webFile,
                      QObject* owner, const bool* cancel) {
  const Settings& s = settings();
  const std::optional<platform::FolderItem> dest = platform::SafeChild(s.ProgramFolder.Child(s.BookFileName), name);
  *webFile = location + name;
  QString status;
  // Without a destination inside the book's folder nothing is fetched.
  if (webFile->isEmpty() || !dest) {
    status = QStringLiteral("Path error");
  } else {
    // The window's wait: its close (or the flag) ends it, and nothing is reported then.
    web::FetchLimits limits;
    limits.deadlineMs = PictureFetchDeadlineMs;
    limits.owner = owner;
    const web::FetchResult r = web::FetchFile(manager, QUrl(*webFile), dest->Path(), limits, cancel);
    if (r.Abandoned()) return QString();
    // The same words as the reader window's fetches: "Socket Error: " and the code.
    status = web::StatusText(r);
    if (status.isEmpty()) status = r.status;
  }
  if (status != QLatin1String("OK"))
    platform::host().MsgBox(QStringLiteral("Error during HTTP file transfer: ") + status);
  return status;
}

}  // namespace quizzes
