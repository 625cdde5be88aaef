/*
 * Owns one object per subsystem and gives the window its accessors to them. Control handlers
 * capture the references these accessors return, so each component has to stay at its address
 * until the destructor has cleared the handlers. The window's close request also passes through
 * here to the page display.
 */
#include "PagesComponents.h"

#include "app/BookStartup.h"
#include "app/LaunchOptions.h"
#include "authoring/AuthoringMode.h"
#include "hotspots/HotspotActions.h"
#include "hotspots/HotspotLoader.h"
#include "media/InPageMedia.h"
#include "media/MediaWindows.h"
#include "menus/MenuHandlers.h"
#include "questions/InPageQuestions.h"
#include "quizzes/QuizLaunchers.h"
#include "study/StudyAids.h"
#include "tracking/TrackingStartup.h"
#include "tracking/TrackingSubmission.h"
#include "web/HTTPSocket.h"
#include "web/WebEdition.h"
#include "window/Controls.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"
#include "window/Timer.h"

// Runs while the window is still being constructed: Pages::components_ is assigned only after this
// constructor returns and no control exists yet. A component's constructor may keep the reference,
// but calling an accessor such as pages.display() from it would dereference a null pointer.
PagesComponents::PagesComponents(Pages& pages)
    : startup(std::make_unique<BookStartup>(pages)),
      display(std::make_unique<PageDisplay>(pages)),
      hotspotLoader(std::make_unique<HotspotLoader>(pages)),
      hotspotActions(std::make_unique<HotspotActions>(pages)),
      questions(std::make_unique<InPageQuestions>(pages)),
      inPageMedia(std::make_unique<InPageMedia>(pages)),
      media(std::make_unique<MediaWindows>(pages)),
      study(std::make_unique<StudyAids>(pages)),
      quizzes(std::make_unique<QuizLaunchers>(pages)),
      trackingStartup(std::make_unique<TrackingStartup>(pages)),
      submission(std::make_unique<TrackingSubmission>(pages)),
      launch(std::make_unique<LaunchOptions>(pages)),
      web(std::make_unique<WebEdition>(pages)),
      menus(std::make_unique<MenuHandlers>(pages)),
      authoring(std::make_unique<AuthoringMode>(pages)),
      pages_(pages) {}

// The controls outlive the components (they go with the window's base class), and closing
// the window still raises focus and enter events: unbind every handler first, so that no
// event reaches a component that is gone.
PagesComponents::~PagesComponents() {
  // The search is recursive, so it also finds nested controls such as the slider inside the video
  // strip. This body runs before the member pointers are destroyed, so the components are still
  // alive while their handlers are being removed.
  for (QObject* o : pages_.findChildren<QObject*>()) {
    // ControlInfo is a second base beside the Qt class, as in PagePanel, so dynamic_cast has to
    // cross from one base to the other; it gives null for objects that are not controls.
    if (auto* control = dynamic_cast<ControlInfo*>(o)) {
      control->events = ControlEvents{};
    } else if (auto* timer = dynamic_cast<Timer*>(o)) {
      timer->Action = nullptr;
      timer->SetMode(0);
    } else if (auto* socket = dynamic_cast<HTTPSocket*>(o)) {
      socket->Error = nullptr;
      socket->DownloadComplete = nullptr;
      socket->PageReceived = nullptr;
    }
  }
}

bool PagesComponents::CancelClose() { return display->Event_CancelClose(); }
void PagesComponents::CloseSendMessageWindow() { web->CloseSendMessageWindow(); }

// These accessors do not check for null, so they may be called only once components_ has been
// assigned in the Pages constructor.
BookStartup& Pages::startup() { return *components_->startup; }
PageDisplay& Pages::display() { return *components_->display; }
HotspotLoader& Pages::hotspots() { return *components_->hotspotLoader; }
LaunchOptions& Pages::launch() { return *components_->launch; }
TrackingStartup& Pages::tracking() { return *components_->trackingStartup; }
MediaWindows& Pages::media() { return *components_->media; }
StudyAids& Pages::study() { return *components_->study; }
AuthoringMode& Pages::authoring() { return *components_->authoring; }
HotspotActions& Pages::activation() { return *components_->hotspotActions; }
InPageQuestions& Pages::questions() { return *components_->questions; }
InPageMedia& Pages::inPageMedia() { return *components_->inPageMedia; }
QuizLaunchers& Pages::quizzes() { return *components_->quizzes; }
TrackingSubmission& Pages::submission() { return *components_->submission; }
WebEdition& Pages::web() { return *components_->web; }
MenuHandlers& Pages::menus() { return *components_->menus; }
