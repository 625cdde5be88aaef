#include "InPageMedia.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "app/App.h"
#include "authoring/AuthoringMode.h"
#include "authoring/HotList.h"
#include "display/PageDisplay.h"
#include "hotspots/HotSpotRecord.h"
#include "media/MediaGeometry.h"
#include "media/MoviePlayer.h"
#include "platform/DamagedFiles.h"
#include "platform/FileCeilings.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/SpecialFolders.h"
#include "platform/TextEncodings.h"
#include "platform/Volume.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"
#include "window/WebView.h"

using hotspots::Trunc;
using hotspots::Val;

bool InPageMedia::cnFlash_MouseDown(int, int) { return true; }
bool InPageMedia::cnFlashWin_MouseDown(int, int) { return true; }
bool InPageMedia::cnFlashM_MouseDown(int, int, int) { return true; }
bool InPageMedia::cnFlashWinM_MouseDown(int, int, int) { return true; }
bool InPageMedia::cnVideoControls_MouseDown(int, int) { return true; }
bool InPageMedia::slMovie_MouseDown(int, int) { return false; }
bool InPageMedia::cnPause_MouseDown(int, int) { return true; }
bool InPageMedia::cnStart_MouseDown(int, int) { return true; }

void InPageMedia::tmrVideoUpdate_Action() {
  Pages& p = pages_;
  p.SliderControlFlag = false;
  if (p.slMovie && p.mp) p.slMovie->setValue(Trunc(p.mp->Position()));
  p.SliderControlFlag = true;
}

// Only the tick moves the slider, and it does so with the flag down.
void InPageMedia::slMovie_ValueChanged() {}

platform::FolderItem InPageMedia::BlankMovie() const {
  return pages_.display().BookFolder().Child(QStringLiteral("zrv-stopflash.swf"));
}

void InPageMedia::LoadBlank(WebView& viewer) { viewer.Load(BlankUrl()); }

void InPageMedia::HideHTMLViewer() {
  Pages& p = pages_;
  p.IP_HTML->setVisible(false);
  SetWindowTop(p.IP_HTML, -1000);
  if (!settings().ShutDownStarted && BlankMovie().Exists()) LoadBlank(*p.IP_HTML);
  p.Page->setFocus();
}

void InPageMedia::HideIPFlashViewer() {
  Pages& p = pages_;
  const bool load = !settings().ShutDownStarted && BlankMovie().Exists();
  if (p.cnFlashWin->isVisible()) {
    p.IP_FlashWin->setVisible(false);
    p.cnFlashWin->setVisible(false);
    if (load) LoadBlank(*p.IP_FlashWin);
  }
  if (p.IP_Flash->isVisible()) {
    p.IP_Flash->setVisible(false);
    p.cnFlash->setVisible(false);
    if (load) LoadBlank(*p.IP_Flash);
  }
  for (QWidget* w : {static_cast<QWidget*>(p.cnFlash), static_cast<QWidget*>(p.IP_Flash),
                     static_cast<QWidget*>(p.cnFlashWin), static_cast<QWidget*>(p.IP_FlashWin)})
    SetWindowTop(w, p.HideMP);
  p.Page->setFocus();
}

// ---- The second pass over the page's records ----

void InPageMedia::LoadFlashMedia() {
  Pages& p = pages_;
  Settings& s = settings();
  const QString name = QStringLiteral("page") + QString::number(p.CurPage) + QStringLiteral(".dat");
  p.curPagename = name;
  s.HotSpotPageName = name;
  HotList* hotList = nullptr;
  if (s.AuthoringMode) {
    hotList = &p.authoring().HotListWindow();
    hotList->lbHot->DeleteAllRows();
    hotList->setWindowTitle((s.VLFBookFlag && s.HotLinksFileExists) ? QStringLiteral("HotLinks") : name);
  }
  p.lbDat.DeleteAllRows();
  for (StaticTextTag* h : p.HotSpot) {
    h->setText(QString());
    h->setEnabled(true);
    h->SetTransparent(true);
  }
  for (CanvasTag* mark : p.Issues) {
    mark->setVisible(false);
    SetWindowTop(mark, -800);
  }
  s.DefinitionTerm.clear();

  // One source only: the HotLinks volume, else the packed file's section, else the page
  // file. A source without the page gives no rows.
  QList<hotspots::HotSpotRecord> records;
  if (s.HotLinksFileExists) {
    platform::Volume volume;
    if (volume.Open(s.HotLinksFile.Path()))
      if (const std::optional<QByteArray> bytes = volume.Read(name))
        records = hotspots::ParseRecords(hotspots::DecodeHotspotText(*bytes));
  } else if (p.BulkDAT) {
    bool ok = false;
    const QByteArray bytes =
        p.BulkDATFile.Exists() ? p.BulkDATFile.ReadAll(platform::ceilings::BulkHotspotFile, &ok) : QByteArray();
    // The page's hotspot reader tells a file that does not read.
    if (ok && platform::LooksLikeText(bytes))
      records = hotspots::ParseBulkSection(hotspots::DecodeHotspotText(bytes), name);
  } else {
    const platform::FolderItem file = p.display().BookFolder().Child(name);
    bool ok = false;
    const QByteArray bytes =
        file.Exists() && !file.IsFolder() ? file.ReadAll(platform::ceilings::HotspotFile, &ok) : QByteArray();
    // Read as the page's hotspot reader reads it (which tells a damaged file): a line that
    // is no text is left out, and the text is decoded as the writers write it.
    if (ok) records = hotspots::ParseRecords(hotspots::DecodeHotspotText(platform::WithoutDamagedLines(bytes)));
  }
  for (const hotspots::HotSpotRecord& r : records) p.lbDat.AddRow(r.Cells());

  if (hotList && p.lbDat.ListCount() > 0) {
    int counts[3] = {0, 0, 0};
    for (int m = 0; m < p.lbDat.ListCount(); ++m) {
      QStringList row{QString::number(m + 1)};
      for (int c = 0; c < 7; ++c) row << p.lbDat.Cell(m, c);
      hotList->lbHot->AddRow(row);
      const QString type = p.lbDat.Cell(m, 0).toUpper();
      const int set = type == QLatin1String("TXT") ? 0 : type == QLatin1String("TXTB") ? 1 : type == QLatin1String("TXTC") ? 2 : -1;
      if (set < 0) continue;
      const int n = counts[set]++;
      auto& fields = set == 0 ? p.txtAnswer : set == 1 ? p.txtAnswerB : p.txtAnswerC;
      if (n < PageAreaControls::kFieldCount) fields[n]->setText(p.lbDat.Cell(m, 5));
    }
    s.SelectedHotSpot = -1;
  }

  const double Z = s.ZoomFactor;
  int issuesPlaced = 0;
  // Rows past the last hotspot label place nothing of any kind; the hot list above keeps
  // them all.
  const int placedRows = std::min(p.lbDat.ListCount(), std::min(s.MaxHotSpotIndex + 1, int(p.HotSpot.size())));
  for (int row = 0; row < placedRows; ++row) {
    const QString type = p.lbDat.Cell(row, 0).toUpper();
    const double x = Val(p.lbDat.Cell(row, 1)), y = Val(p.lbDat.Cell(row, 2));
    const double w = Val(p.lbDat.Cell(row, 3)), h = Val(p.lbDat.Cell(row, 4));
    if (type == QLatin1String("ISU")) {
      // The marks are used in order; an eleventh record moves none of them.
      if (issuesPlaced >= PageAreaControls::kIssueCount) continue;
      CanvasTag* mark = p.Issues[issuesPlaced++];
      SetWindowBounds(mark, Trunc(x * Z + p.LeftOffset), Trunc(y * Z + p.TopOffset - 2), Trunc(w * Z + 6),
                      Trunc(h * Z + 6));
      mark->setVisible(true);
    } else if (type == QLatin1String("SAV")) {
      SetWindowBounds(p.cmdSave, Trunc(x * Z + p.LeftOffset), Trunc(y * Z + p.TopOffset - 1), Trunc(w * Z + 1),
                      Trunc(h * Z + 2));
      p.cmdSave->Tag = p.lbDat.Cell(row, 5);
      p.cmdSave->setText(QString());
      p.cmdSave->setEnabled(true);
      p.cmdSave->setVisible(true);
    } else if (type == QLatin1String("HOT")) {
      // Row j uses label j.
      StaticTextTag* label = p.HotSpot[row];
      SetWindowBounds(label, Trunc(x * Z + p.LeftOffset), Trunc(y * Z + p.TopOffset), Trunc(w * Z), Trunc(h * Z));
      label->setEnabled(true);
      label->setVisible(true);
      label->Tag = p.lbDat.Cell(row, 5);
    }
  }
  if (s.AuthoringMode)
    for (StaticTextTag* h : p.HotSpot) SetWindowTop(h, p.HideMP);
}

// ---- Targets of the web boxes ----

bool InPageMedia::IsAddress(const QString& target) {
  const QString head = target.left(4).toLower();
  return head == QLatin1String("http") || head == QLatin1String("file") || head == QLatin1String("ftp:") ||
         head == QLatin1String("mail");
}

QUrl InPageMedia::TargetUrl(const QString& target) const {
  const platform::FolderItem book = pages_.display().BookFolder();
  if (target.left(4).compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
    // A file address from a link file (which may have come over HTTP) shows a file of
    // the book or nothing. What is loaded is the checked file's own absolute path: the
    // engine reads a relative file address ("file:etc/passwd") from the root.
    const QUrl url(target);
    if (!url.isValid() || !url.isLocalFile()) return QUrl();
    QString local = url.toLocalFile();
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    std::optional<platform::FolderItem> file;
    if (!QDir::isAbsolutePath(local)) {
      // Relative to the book folder, as a relative path is.
      file = platform::SafeSubPath(book, local);
    } else {
      local = QDir::cleanPath(local);
      for (const QString& base : {book.AbsolutePath(), QFileInfo(book.AbsolutePath()).canonicalFilePath()}) {
        if (base.isEmpty()) continue;
        const QString relative = QDir(base).relativeFilePath(local);
        if (relative.isEmpty() || relative == QLatin1String("..") ||
            relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative)) continue;
        file = platform::SafeSubPath(book, relative);
        if (file) break;
      }
    }
    if (!file) return QUrl();
    QUrl checked = QUrl::fromLocalFile(file->AbsolutePath());
    // An anchor or a query names no other file.
    checked.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    checked.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return checked;
  }
  if (IsAddress(target)) return QUrl(target);
  if (target.isEmpty()) return QUrl::fromLocalFile(book.AbsolutePath() + QLatin1Char('/'));
  QString path = target;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const std::optional<platform::FolderItem> file = platform::SafeSubPath(book, path);
  return file ? QUrl::fromLocalFile(file->AbsolutePath()) : QUrl();
}

// ---- The in-page web box of an "IPW" hotspot ----

void InPageMedia::DisplayIPW() {
  Pages& p = pages_;
  const Settings& s = settings();
  p.RunningIPSAnim = true;
  p.lbDat.DeleteAllRows();
  QString linkName = p.curPagename;
  linkName.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const std::optional<platform::FolderItem> linkFile = platform::SafeSubPath(p.display().BookFolder(), linkName);
  if (!linkFile || !linkFile->Exists() || linkFile->IsFolder()) return;
  bool opened = false;
  const QByteArray bytes = linkFile->ReadAll(platform::ceilings::HotspotFile, &opened);
  if (!opened) {
    platform::TellDamagedFile(*linkFile);
    return;
  }
  QStringList lines = platform::SplitLines(platform::DecodeUtf8OrMacRoman(bytes));
  if (lines.isEmpty()) lines << QString();
  for (const QString& line : lines) {
    const QStringList f = line.split(QLatin1Char('|'));
    QStringList row;
    for (int c = 0; c < 6; ++c) row << f.value(c);
    p.lbDat.AddRow(row);
  }
  const QString target = p.lbDat.Cell(0, 5);
  p.curPagename = target;
  const QUrl url = TargetUrl(target);

  const bool mac = s.PlatformName == QLatin1String("Mac");
  Canvas* frame = mac ? p.cnFlash : p.cnFlashWin;
  WebView* viewer = mac ? p.IP_Flash : p.IP_FlashWin;
  if (mac) {
    LoadBlank(*viewer);
  } else if (viewer->parentWidget() != frame) {
    viewer->setParent(frame);
  }
  // A refused target shows nothing, not the page of the box before it.
  viewer->Load(url.isValid() ? url : BlankUrl());

  const media::WebBox box = media::DisplayIpwBox(mac, Val(p.lbDat.Cell(0, 1)), Val(p.lbDat.Cell(0, 2)),
                                                 Val(p.lbDat.Cell(0, 3)), Val(p.lbDat.Cell(0, 4)), s.ZoomFactor,
                                                 WindowLeft(p.Page), WindowTop(p.Page));
  SetWindowBounds(frame, box.frame.x(), box.frame.y(), std::max(0, box.frame.width()), std::max(0, box.frame.height()));
  SetWindowBounds(viewer, box.viewer.x(), box.viewer.y(), std::max(0, box.viewer.width()),
                  std::max(0, box.viewer.height()));
  if (mac && WindowTop(frame) < WindowTop(p.buttonbar) + p.buttonbar->height()) {
    SetWindowTop(frame, p.HideMP);
    SetWindowTop(viewer, p.HideMP);
  }
  platform::host().SetClipboardText(QString());
  p.CheckExitTimer->SetEnabled(true);
  p.CheckExitTimer->SetMode(2);
  frame->setVisible(true);
  viewer->setVisible(true);
  viewer->raise();
  frame->update();
}

// ---- Automatic in-place boxes ----

void InPageMedia::AutoPlayIPV(const QString& box) {
  Pages& p = pages_;
  Settings& s = settings();
  MoviePlayer& mp = *p.mp;
  mp.Stop();
  const QStringList f = box.split(QLatin1Char('|'));
  const int x = Trunc(Val(f.value(0)));
  const int y = Trunc(Val(f.value(1)) + WindowTop(p.Page));
  const int w = Trunc(Val(f.value(2)));
  const int h = Trunc(Val(f.value(3)));
  p.curPagename = f.value(4);
  const QRect r = media::AutoIpvRect(x, y, w, h, s.ZoomFactor, p.LeftOffset);

  platform::FolderItem movie;
  const platform::FolderItem titleFolder = s.VLFBookFile.Parent().Child(s.TitleID);
  if (s.MediaDatExists) {
    // Copies go into the program's private temporary folder, under their bare name only.
    if (const std::optional<platform::FolderItem> copy = platform::SafeChild(platform::TemporaryFolder(), p.curPagename)) {
      platform::Volume volume;
      const platform::FolderItem archive = titleFolder.Child(QStringLiteral("Media.dat"));
      // A damaged, locked or non-file archive is told; the box stays empty as without it.
      if (!archive.Exists() || !volume.OpenForReading(archive.AbsolutePath()))
        platform::TellDamagedFile(archive);
      else if (volume.Exists(p.curPagename))
        volume.CopyOut(p.curPagename, *copy);
      s.TempMediaFiles.append(*copy);
      movie = *copy;
    }
  } else if (const std::optional<platform::FolderItem> file = platform::SafeChild(titleFolder, p.curPagename)) {
    movie = *file;
  }
  mp.SetMovieLater(movie.Exists() ? movie.AbsolutePath() : QString());
  SetWindowBounds(&mp, r.x(), WindowTop(&mp), r.width(), r.height());
  mp.setVisible(true);
  mp.setFocus();
  // Cued at one second and not playing; the reader starts it with the controller.
  mp.SetPosition(1.0);
  mp.Stop();
  SetWindowTop(&mp, r.y());
  mp.SetControllerStyle(1);
  mp.resize(mp.width(), mp.height() + mp.ControllerHeight());
  mp.raise();
  // Playing and stopping at once shows the first picture. The engine is made and the
  // picture read only once the page has painted, so that the turn itself stays cheap; a
  // movie taken away or started meanwhile is left alone.
  const QString cued = mp.Movie();
  if (cued.isEmpty()) return;
  QTimer::singleShot(0, &mp, [&mp, cued] {
    if (mp.Movie() != cued || mp.IsPlaying()) return;
    mp.Play();
    mp.Stop();
    mp.SetPosition(1.0);
    mp.Stop();
  });
}

void InPageMedia::AutoPlayIPW(const QString& box) {
  Pages& p = pages_;
  const Settings& s = settings();
  p.RunningIPSAnim = true;
  const QStringList f = box.split(QLatin1Char('|'));
  const int x = Trunc(Val(f.value(0)));
  const int y = Trunc(Val(f.value(1)));
  const int w = Trunc(Val(f.value(2)));
  const int h = Trunc(Val(f.value(3)));
  const QString name = f.value(4);
  p.curPagename = name;

  // The box's folder must be there: the book folder, and for a name of two parts
  // (joined by a backslash) the sub-folder the first part names.
  const platform::FolderItem book = p.display().BookFolder();
  if (!book.Exists()) return;
  const QStringList parts = name.split(QLatin1Char('\\'));
  if (parts.size() == 2) {
    const std::optional<platform::FolderItem> sub = platform::SafeChild(book, parts[0]);
    if (!sub || !sub->IsFolder()) return;
  }
  const QUrl url = TargetUrl(name);

  const bool mac = s.PlatformName == QLatin1String("Mac");
  auto& canvases = mac ? p.cnFlashM : p.cnFlashWinM;
  auto& viewers = mac ? p.IP_FlashM : p.IP_FlashWinM;
  const int index = int(canvases.size());
  auto* canvas = new Canvas(canvases.front()->parentWidget());
  canvas->Transparent = true;
  canvas->setObjectName(canvases.front()->objectName());
  canvas->Index = index;
  canvas->events.MouseDown = mac ? std::function<bool(int, int)>([this, index](int X, int Y) {
    return cnFlashM_MouseDown(index, X, Y);
  })
                                 : std::function<bool(int, int)>([this, index](int X, int Y) {
                                     return cnFlashWinM_MouseDown(index, X, Y);
                                   });
  canvases.push_back(canvas);
  auto* viewer = new WebView(mac ? viewers.front()->parentWidget() : canvas);
  viewer->setObjectName(viewers.front()->objectName());
  viewers.push_back(viewer);
  if (mac) LoadBlank(*viewer);
  viewer->Load(url.isValid() ? url : BlankUrl());

  const media::WebBox b = media::AutoIpwBox(mac, x, y, w, h, s.ZoomFactor, WindowLeft(p.Page), WindowTop(p.Page));
  SetWindowBounds(canvas, b.frame.x(), b.frame.y(), std::max(0, b.frame.width()), std::max(0, b.frame.height()));
  SetWindowBounds(viewer, b.viewer.x(), b.viewer.y(), std::max(0, b.viewer.width()), std::max(0, b.viewer.height()));
  if (mac && WindowTop(canvas) < WindowTop(p.buttonbar) + p.buttonbar->height()) {
    SetWindowTop(canvas, p.HideMP);
    SetWindowTop(viewer, p.HideMP);
  }
  platform::host().SetClipboardText(QString());
  p.CheckExitTimer->SetEnabled(true);
  p.CheckExitTimer->SetMode(2);
  canvas->setVisible(true);
  viewer->setVisible(true);
  canvas->raise();
  viewer->raise();
  canvas->update();
}
