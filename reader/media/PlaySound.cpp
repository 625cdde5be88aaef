/*
 * Builds a small floating player, places it and plays the current media file in it. The settings
 * carry the window's place from one opening to the next, 0 meaning that none is kept. Qt deletes
 * the object after its close, so no pointer to it may be used later.
 */
#include "PlaySound.h"

#include <QCloseEvent>

#include "app/App.h"
#include "display/PageDisplay.h"
#include "media/MediaWindows.h"
#include "media/MoviePlayer.h"
#include "window/Controls.h"
#include "window/Pages.h"

PlaySound::PlaySound(Pages& pages) : QWidget(&pages, Qt::Tool), pages_(pages) {
  setObjectName(QStringLiteral("PlaySound"));
  setWindowTitle(QStringLiteral("Play"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(350, 177);

  pbContinue = new PushButton(this);
  pbContinue->setObjectName(QStringLiteral("pbContinue"));
  pbContinue->setText(QStringLiteral("&Continue"));
  pbContinue->setGeometry(230, 137, 100, 20);
  pbContinue->setAutoDefault(false);
  pbContinue->events.Action = [this] { pbContinue_Action(); };

  MPSnd = new MoviePlayer(this);
  MPSnd->setObjectName(QStringLiteral("MPSnd"));
  MPSnd->setGeometry(20, 14, 310, 111);
  MPSnd->SetControllerStyle(1);
}

void PlaySound::Event_Open() {
  Settings& s = settings();
  const QRect reader = pages_.geometry();
  // With no place kept, the window is centred: reader x 100 and width 800 give 100 + (800 - 350) /
  // 2 = 325.
  const int left = s.SoundWindowLeft != 0 ? s.SoundWindowLeft
                                          : reader.x() + (pages_.display().WindowWidth() - width()) / 2;
  const int top = s.SoundWindowTop != 0 ? s.SoundWindowTop : reader.y() - 100;
  setGeometry(left, top, width(), height());
  show();
  setGeometry(left, top, width(), height());
  // Opened at the click, it can reach past the screen's foot or side: moved inside, so
  // that Continue can be pressed.
  MoveInsideScreen(this);
  // Read back after the move inside the screen, so the place kept is where the window really
  // stands.
  s.SoundWindowLeft = Left();
  s.SoundWindowTop = Top();
  setWindowTitle(s.TitleID);
  MPSnd->Stop();
  if (!s.CurMediaFileName.isEmpty()) MPSnd->SetMovie(s.CurMediaFileName);
  pages_.PlaySoundOpen = true;
  MPSnd->Play();
}

void PlaySound::pbContinue_Action() {
  Settings& s = settings();
  // Zeroed before close(), because closeEvent writes the place back only while SoundWindowLeft is
  // not 0.
  s.SoundWindowLeft = 0;
  s.SoundWindowTop = 0;
  close();
  DoEventsTwice();
}

void PlaySound::closeEvent(QCloseEvent* e) {
  Settings& s = settings();
  if (s.SoundWindowLeft != 0) {
    s.SoundWindowLeft = Left();
    s.SoundWindowTop = Top();
  }
  MPSnd->Stop();
  pages_.media().PlaySoundClosed(this);
  QWidget::closeEvent(e);
}
