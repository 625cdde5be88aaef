#pragma once
// The components of the reader window: one per subsystem whose methods act on the window,
// each made with the window and holding a reference to it.

#include <memory>

class Pages;
class BookStartup;
class PageDisplay;
class HotspotLoader;
class HotspotActions;
class InPageQuestions;
class InPageMedia;
class MediaWindows;
class StudyAids;
class QuizLaunchers;
class TrackingStartup;
class TrackingSubmission;
class LaunchOptions;
class WebEdition;
class MenuHandlers;
class AuthoringMode;

struct PagesComponents {
  explicit PagesComponents(Pages& pages);
  ~PagesComponents();

  // The window's close request: true refuses the close.
  bool CancelClose();
  void CloseSendMessageWindow();

  std::unique_ptr<BookStartup> startup;
  std::unique_ptr<PageDisplay> display;
  std::unique_ptr<HotspotLoader> hotspotLoader;
  std::unique_ptr<HotspotActions> hotspotActions;
  std::unique_ptr<InPageQuestions> questions;
  std::unique_ptr<InPageMedia> inPageMedia;
  std::unique_ptr<MediaWindows> media;
  std::unique_ptr<StudyAids> study;
  std::unique_ptr<QuizLaunchers> quizzes;
  std::unique_ptr<TrackingStartup> trackingStartup;
  std::unique_ptr<TrackingSubmission> submission;
  std::unique_ptr<LaunchOptions> launch;
  std::unique_ptr<WebEdition> web;
  std::unique_ptr<MenuHandlers> menus;
  std::unique_ptr<AuthoringMode> authoring;

 private:
  Pages& pages_;
};
