#pragma once
// Calls that page display and hotspot loading make into features of the reader that are
// not built yet (media, narration, study aids, keyboard table, activity reports, the
// hot-list editor). Each does the least that keeps the reader running and notes that it
// was called; as each feature lands, its call here is replaced by the feature's own method.

#include <QString>
#include <QStringList>


class Pages;

namespace pending {

// What was asked of the pending parts, for whoever needs to see it (tests).
struct Calls {
  int stopSoundVideo = 0;
  int loadFlashMedia = 0;
  int pageSpeak = 0;
  int speakRoutine = 0;
  int submitTrackingData = 0;
  QStringList autoPlayIPV;  // the box arguments, in call order
  QStringList autoPlayIPW;
};
Calls& calls();

// Media: stops everything that plays.
void StopSoundVideo(Pages& p);
void HideHTMLViewer(Pages& p);
void HideIPFlashViewer(Pages& p);
void LoadFlashMedia(Pages& p);
void AutoPlayIPV(Pages& p, const QString& box);
void AutoPlayIPW(Pages& p, const QString& box);
// Narration of the page and the speech controls beside the toolbar buttons.
void PageSpeak(Pages& p);
void PositionPageSpeakControls(Pages& p);
// Interrupts speech in progress.
void InterruptSpeech(Pages& p);

// Speech of the page: starts speaking it, or stops when it is being spoken.
void SpeakRoutine(Pages& p);
// The tracking submission.
void SubmitTrackingData(Pages& p);


}  // namespace pending
