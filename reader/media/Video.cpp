/*
 * Shows one movie in a black window with a bar that closes it on a click. Event_Open sizes and
 * places the window, then either lays out the bar under the player and plays at once (Mac) or
 * leaves the start to tmrStartVideo. The player's Started callback leads to MP1_Play, which brings
 * the player into view. laidOut_ holds the size the children were last fitted to, so a resize
 * changes them by the difference only.
 */
#include "Video.h"

#include <QCloseEvent>
#include <QResizeEvent>

#include "app/App.h"
#include "display/PageDisplay.h"
#include "hotspots/HotSpotRecord.h"
#include "media/MediaGeometry.h"
#include "media/MoviePlayer.h"
#include "platform/Host.h"
#include "platform/PngImporter.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"

Video::Video(Pages& pages) : QDialog(&pages), pages_(pages) {
  setObjectName(QStringLiteral("Video"));
  setWindowTitle(QStringLiteral("Video"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  resize(kDesignWidth, kDesignHeight);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);

  MP1 = new MoviePlayer(this);
  MP1->setObjectName(QStringLiteral("MP1"));
  MP1->setGeometry(0, -412, 768, 462);
  MP1->setVisible(false);
  MP1->ControllerStyle = 1;
  MP1->Started = [this] { MP1_Play(); };

  cnbar = new Canvas(this);
  cnbar->setObjectName(QStringLiteral("cnbar"));
  cnbar->setGeometry(-5, 0, 778, 22);
  cnbar->Transparent = true;
  cnbar->setFocusPolicy(Qt::NoFocus);
  cnbar->events.MouseDown = [this](int, int) {
    close();
    return true;
  };
  cnbar->events.MouseEnter = [this] { setCursor(Qt::PointingHandCursor); };
  cnbar->events.MouseExit = [this] { setCursor(Qt::ArrowCursor); };

  cnClose = new Canvas(cnbar);
  cnClose->setObjectName(QStringLiteral("cnClose"));
  cnClose->setGeometry(348, 0, 54, 20);
  cnClose->Transparent = true;
  cnClose->events.MouseDown = cnbar->events.MouseDown;
  cnClose->events.MouseEnter = cnbar->events.MouseEnter;
  cnClose->events.MouseExit = cnbar->events.MouseExit;

  tmrStartVideo = new Timer(this);
  tmrStartVideo->setObjectName(QStringLiteral("tmrStartVideo"));
  tmrStartVideo->SetPeriod(1000);
  tmrStartVideo->SetMode(0);
  tmrStartVideo->Action = [this] { tmrStartVideo_Action(); };
  // The geometry set above belongs to the design size; the first stretch is measured from it.
  laidOut_ = size();
}

// The player and the bar keep their distances to the anchored edges.
void Video::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (laidOut_ == e->size()) return;
  stretchTo(e->size());
}

void Video::stretchTo(const QSize& size) {
  // From 768 x 494 to 800 x 600 the differences are 32 and 106: the player grows from 768 x 462 to
  // 800 x 568, the bar from 778 to 810 wide.
  if (anchored_ && laidOut_.isValid()) {
    const int dw = size.width() - laidOut_.width();
    const int dh = size.height() - laidOut_.height();
    MP1->resize(std::max(0, MP1->width() + dw), std::max(0, MP1->height() + dh));
    cnbar->resize(std::max(0, cnbar->width() + dw), cnbar->height());
  }
  laidOut_ = size;
}

void Video::Event_Open() {
  const Settings& s = settings();
  const QRect reader = pages_.geometry();
  const int RW = pages_.display().WindowWidth();
  if (!s.conf_VLR_FloatVideoSize.isEmpty()) {
    const QStringList f = s.conf_VLR_FloatVideoSize.split(QLatin1Char('x'));
    // "640x480" is split at the x; value() gives an empty string for a missing part instead of
    // failing.
    const int w = hotspots::Trunc(hotspots::Val(f.value(0)));
    const int h = hotspots::Trunc(hotspots::Val(f.value(1)));
    resize(std::max(64, w), std::max(64, h));
    // Qt holds back the resize event of a hidden window until it shows, so the children are
    // stretched here, before the layout below uses their sizes.
    stretchTo(size());
  }
  const int W = width();
  const int H = height();
  const int left =
      media::FloatingLeft(s.PagePosition, reader.x(), RW, W, platform::host().AvailableGeometry().width());
  const int top = reader.y() > 10 ? reader.y() : 10;
  setGeometry(left, top, W, H);
  // Sized by the book, never by the reader: the window cannot be resized.
  setFixedSize(W, H);

  if (s.PlatformName == QLatin1String("Mac")) {
    setWindowTitle(s.conf_Title.isEmpty() ? QStringLiteral("VelmoraReader") : s.conf_Title);
    const platform::FolderItem book = pages_.display().BookFolder();
    cnbar->SetBackdrop(QPixmap::fromImage(platform::PngImporter::OpenFromFile(book.Child(QStringLiteral("buttonbar.png")))));
    cnClose->SetBackdrop(QPixmap::fromImage(platform::PngImporter::OpenFromFile(book.Child(QStringLiteral("btnqClose.png")))));
    // Centred on the bar: at a bar width of 778 this is 389 - 27 = 362.
    cnClose->move(cnbar->width() / 2 - cnClose->width() / 2, cnClose->y());
    MP1->AutoResize = false;
    // The layout is now set by hand; a later resize only records its size.
    anchored_ = false;
    // The bar takes the lowest 22: in a window 494 high the player gets 472 and the bar starts at
    // y 472.
    MP1->setGeometry(MP1->x(), 0, MP1->width(), H - cnbar->height());
    MP1->Play();
    cnbar->move(cnbar->x(), H - cnbar->height());
    cnbar->setVisible(true);
    MP1->setVisible(true);
  } else {
    MP1->resize(MP1->width(), H);
    // The player stays hidden here; the timer's action plays it, and MP1_Play then shows it.
    tmrStartVideo->SetMode(1);
    MP1->move(MP1->x(), 1);
  }
}

void Video::tmrStartVideo_Action() { MP1->Play(); }

void Video::MP1_Play() {
  const Settings& s = settings();
  if (s.PlatformName != QLatin1String("Mac") &&
      s.CurMediaFileName.right(3).compare(QLatin1String("MOV"), Qt::CaseInsensitive) == 0) {
    MP1->setGeometry(0, 0, width(), height());
    MP1->update();
  }
  MP1->setVisible(true);
  // Raised last, so that the bar lies over the player and still gets the click that closes the
  // window.
  cnbar->raise();
}

void Video::closeEvent(QCloseEvent* e) {
  closed_ = true;
  MP1->Stop();
  // Without this, a window closed before the timer fires could still start its movie while it
  // waits to be deleted.
  tmrStartVideo->SetMode(0);
  QDialog::closeEvent(e);
}
