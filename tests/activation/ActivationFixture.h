#pragma once
// A reader window over a book folder of its own, without the open event: viewers and
// players that only record what they are given, statements sent nowhere, and a helper
// that releases a hotspot label carrying a link text.

#include <QFileInfo>

#include "FakeMedia.h"
#include "ReaderFixture.h"
#include "hotspots/HotspotActions.h"
#include "media/MediaWindows.h"
#include "media/MoviePlayer.h"
#include "media/Video.h"
#include "media/wImage.h"
#include "platform/SpecialFolders.h"
#include "platform/Volume.h"
#include "quizzes/Quiz.h"
#include "window/Controls.h"
#include "tracking/ActivityStatements.h"
#include "display/PageDisplay.h"
#include "window/Timer.h"
#include "window/WebView.h"

class ActivationFixture : public ReaderFixture {
 public:
  struct Load {
    QString viewer;  // the viewer's object name
    QString file;    // the file's name
  };

  void SetUp() override {
    ReaderFixture::SetUp();
    tracking::ActivityLog().clear();
    fakemedia::Install();
    Settings& s = LocalBook(QStringLiteral("BK1"));
    // Statements go to a loopback port nobody listens on.
    s.conf_ActivityTracking = true;
    s.conf_MiddlewarePostURL = QStringLiteral("http://127.0.0.1:9/showpost.php");
    s.TempFolderWritable = true;
    s.WindowsVersion = QStringLiteral("Mac");
    s.ScreenAvailWidth = host.host.AvailableGeometry().width();
    s.ScreenAvailHeight = host.host.AvailableGeometry().height();
    OpenWindow().move(40, 20);
    HotspotActions& a = pages->activation();
    a.LoadViewer = [this](WebView& v, const platform::FolderItem& f) { loads.push_back({v.objectName(), f.Name()}); };
    a.GiveMovie = [this](MoviePlayer&, const QString& path) { movie = path; };
    a.PlayMovie = [this](MoviePlayer&) { ++plays; };
    // Modal media windows are looked at, not run.
    pages->media().RunModal = [this](QDialog& d) {
      if (auto* v = dynamic_cast<Video*>(&d)) {
        windows << QStringLiteral("Video window: ") + QFileInfo(v->MP1->Movie()).fileName();
        shownVideo = v->MP1->Movie();
      } else if (auto* w = dynamic_cast<wImage*>(&d)) {
        windows << QStringLiteral("Picture window: ") + w->windowTitle();
        picture = {w->windowTitle(), QRect(w->Left(), w->Top(), w->Width(), w->Height()), w->Backdrop().size()};
      }
    };
    // The practice-quiz window is modal: note it and close it as soon as it shows.
    QObject::connect(&quizCloser, &QTimer::timeout, [this] {
      if (auto* q = dynamic_cast<Quiz*>(QApplication::activeModalWidget())) {
        quizWindows << q->windowTitle();
        q->close();
      }
    });
    quizCloser.start(10);
  }
  void TearDown() override {
    quizCloser.stop();
    ReaderFixture::TearDown();
  }

  // The reader window's content on the screen: under its menu bar.
  int ReaderLeft() const { return pages->content()->mapToGlobal(QPoint(0, 0)).x(); }
  int ReaderTop() const { return pages->content()->mapToGlobal(QPoint(0, 0)).y(); }
  HotspotActions& act() { return pages->activation(); }

  // Places hotspot label index below the toolbar with link as its Tag.
  StaticTextTag* Hotspot(const QString& link, int index = 0) {
    StaticTextTag* e = p().HotSpot[index];
    SetWindowBounds(e, 100, WindowTop(p().buttonbar) + p().buttonbar->height() + 60, 80, 20);
    e->Tag = link;
    e->setEnabled(true);
    return e;
  }
  // A release in the middle of a label carrying link.
  void Click(const QString& link, int index = 0) {
    Hotspot(link, index);
    act().HotSpot_MouseUp(index, 5, 5);
  }

  // The single-file book's media archive, holding the given members: each holds "archived",
  // followed by its name when named is set.
  void WriteArchive(const QStringList& members, bool named = false) {
    Settings& s = settings();
    s.VLFBookFile = platform::FolderItem(Path(QStringLiteral("Book.vlf")));
    s.MediaDatExists = true;
    QDir(dir.path()).mkpath(s.TitleID);
    platform::Volume v;
    ASSERT_TRUE(v.Open(Path(s.TitleID + QStringLiteral("/Media.dat")), true));
    for (const QString& m : members) ASSERT_TRUE(v.Write(m, named ? "archived " + m.toUtf8() : QByteArray("archived")));
  }

  QStringList Activities() const { return tracking::ActivityLog(); }
  QStringList Started() const {
    QStringList programs;
    for (const auto& s : host.host.startedPrograms) programs << s.program;
    return programs;
  }

  std::vector<Load> loads;
  // The modal windows shown, and what the last video and picture windows held.
  QStringList windows;
  QString shownVideo;
  struct Picture {
    QString title;
    QRect bounds;
    QSize backdrop;
  } picture;
  QString movie;
  int plays = 0;
  QTimer quizCloser;
  QStringList quizWindows;  // the title of each practice-quiz window shown
};
