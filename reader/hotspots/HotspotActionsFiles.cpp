// The branches that hand something of the book to the person: file copies, second books
// and pictures.
#include <QCoreApplication>
#include <QFile>
#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>

#include "app/App.h"
#include "app/LaunchOptions.h"
#include "app/SecondaryLaunch.h"
#include "hotspots/HotspotActions.h"
#include "hotspots/LinkText.h"
#include "media/MediaGeometry.h"
#include "media/MediaWindows.h"
#include "media/wImage.h"
#include "platform/DamagedFiles.h"
#include "platform/FileCeilings.h"
#include "platform/Host.h"
#include "platform/MessageText.h"
#include "platform/PathGuard.h"
#include "platform/SpecialFolders.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"

using platform::Answer;
using platform::Buttons;
using platform::Icon;

void HotspotActions::FileCopy(const Click& c) {
  const QString name = hotspots::LinkTarget(c.link);
  Report(name);
  CopyFileFromBookFolder(name);
}

void HotspotActions::CopyFileFromBookFolder(const QString& name) {
  Pages& p = pages_;
  const Settings& s = settings();
  platform::Host& host = platform::host();
  const std::optional<platform::FolderItem> source = BookFile(name);
  if (!source) return;
  if (!IsLocalBook()) {
    p.LocalFile = *source;
    if (!source->Exists() && s.TempFolderWritable) Download(name, *source);
  }

  if (host.MsgBox(QStringLiteral("Click OK to copy the file ") + name + QStringLiteral(" to a new location.") +
                      QLatin1Char('\n'),
                  Icon::None, Buttons::OkCancel, QStringLiteral("Copy File")) != Answer::Ok)
    return;
  const QString chosen = host.SelectFolderDialog(QStringLiteral("Copy File"), platform::DocumentsFolder().AbsolutePath(),
                                                 QStringLiteral("Select the Destionation Folder"),
                                                 QStringLiteral("Select"));
  if (chosen.isEmpty()) return;

  const platform::FolderItem folder(chosen);
  QString result;
  if (!folder.IsFolder() || !folder.IsWriteable()) {
    result = QStringLiteral("Could not write to ") + folder.AbsolutePath() + QStringLiteral(".");
  } else {
    // The person's folder: the name exactly as the book has it, never a look-alike.
    const platform::FolderItem destination(folder.AbsolutePath() + QLatin1Char('/') + source->Name());
    DoEventsTwice();
    const QString path = destination.AbsolutePath();
    // The copy is written aside and put in place only when complete, so a missing source
    // or a copy onto the source itself leaves every file as it was.
    const auto copy = [&] {
      if (!source->CopyFileTo(destination))
        return QStringLiteral("Could not copy ") + name + QStringLiteral(" to ") + path + QStringLiteral(".");
      QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
      return path + QStringLiteral(" was successfully copied.");
    };
    if (destination.Exists()) {
      if (host.MsgBox(QStringLiteral("Do you want to over-write the existing copy of ") + path + QStringLiteral("."),
                      Icon::None, Buttons::YesNo, QString()) == Answer::Yes)
        result = copy();
      else
        result = QStringLiteral("The existing copy  of the file ") + path + QStringLiteral(" was not over-written.");
    } else {
      result = copy();
    }
  }
  host.MsgBox(result);
}

void HotspotActions::SecondBook(const Click& c) {
  Pages& p = pages_;
  const Settings& s = settings();
  const hotspots::SecondBookLink link = hotspots::ParseSecondBookLink(c.link);
  Report(link.book);
  // The second book is a folder beside this book's own, nowhere else.
  const std::optional<platform::FolderItem> folder = platform::SafeChild(s.ProgramFolder, link.book);
  if (!folder || !folder->IsFolder()) {
    platform::host().MsgBox(QStringLiteral("The book \"") + platform::QuotedForMessage(link.book, platform::kBookTextInMessage) +
                            QStringLiteral("\" cannot be found beside this book, so it was not opened."));
    return;
  }
  p.launch().WriteSecondaryVLPLaunchFile(link.position);
  // The second reader is this program, opened on the second book's folder.
  platform::host().StartProgram(QCoreApplication::applicationFilePath(), {folder->AbsolutePath()},
                                folder->AbsolutePath());
}

void HotspotActions::Image(const Click& c) {
  Pages& p = pages_;
  const Settings& s = settings();
  p.curPagename = hotspots::LinkTarget(c.link);
  const std::optional<platform::FolderItem> file = BookFile(p.curPagename);
  if (!file) return;
  // A web-served book fetches a picture the cache lacks, as it does its pages.
  if (!IsLocalBook()) FetchIntoBookFolder(p.curPagename, *file, false);
  if (!file->Exists()) return;
  // Read within the picture ceiling, and decoded only when its sides are within theirs:
  // one that does not read or declares larger sides is told. A file that is no picture at
  // all shows nothing, as before.
  bool read = false;
  const QByteArray bytes = file->ReadAll(platform::ceilings::Picture, &read);
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  const QSize sides = reader.size();
  if (!read || (sides.isValid() && (sides.width() > platform::ceilings::PictureSide ||
                                    sides.height() > platform::ceilings::PictureSide))) {
    platform::TellDamagedFile(*file);
    return;
  }
  const QImage picture = reader.read();
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return;

  wImage& w = p.media().wImageWindow();
  w.SetTop(-5000);
  w.setWindowTitle(p.curPagename);
  w.SetWidth(picture.width());
  w.SetHeight(picture.height());
  const int W = w.Width();
  const int H = w.Height();
  w.SetLeft(media::FloatingLeft(s.PagePosition, p.geometry().x(), p.display().WindowWidth(), W,
                                platform::host().AvailableGeometry().width()));

  const double scale = std::min({double(W) / picture.width(), double(H) / picture.height(), 1.0});
  const QSize size(int(picture.width() * scale), int(picture.height() * scale));
  w.SetBackdrop(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32));
  w.update();
  Report(c.link);
  w.SetTop(100);
  p.media().ShowImageWindowModal();
}
