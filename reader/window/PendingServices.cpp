#include "PendingServices.h"

#include "media/MediaWindows.h"
#include "window/Controls.h"
#include "window/Pages.h"

namespace pending {

Calls& calls() {
  static Calls c;
  return c;
}

void StopSoundVideo(Pages& p) {
  ++calls().stopSoundVideo;
  p.media().StopSoundVideo();
}

void HideHTMLViewer(Pages& p) {
  if (p.IP_HTML) p.IP_HTML->setVisible(false);
}

void HideIPFlashViewer(Pages& p) {
  if (p.IP_Flash) p.IP_Flash->setVisible(false);
  if (p.cnFlash) {
    p.cnFlash->setVisible(false);
    SetWindowTop(p.cnFlash, p.HideMP);
  }
}

void LoadFlashMedia(Pages&) { ++calls().loadFlashMedia; }
void AutoPlayIPV(Pages&, const QString& box) { calls().autoPlayIPV << box; }
void AutoPlayIPW(Pages&, const QString& box) { calls().autoPlayIPW << box; }
void PageSpeak(Pages&) { ++calls().pageSpeak; }

void PositionPageSpeakControls(Pages& p) {
  if (p.slMovie1) p.slMovie1->setVisible(false);
}

void InterruptSpeech(Pages&) {}
void SpeakRoutine(Pages&) { ++calls().speakRoutine; }
void SubmitTrackingData(Pages&) { ++calls().submitTrackingData; }


}  // namespace pending
