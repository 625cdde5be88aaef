#pragma once
// The toolbar and the window-level service controls of the reader window: the toolbar
// strip and its buttons and fields, the scroll bar, the web views, the timers, the HTTP
// socket and the movie players. Made by the last three control groups.

#include <vector>

#include "media/MoviePlayer.h"
#include "web/HTTPSocket.h"
#include "window/Controls.h"
#include "window/HiddenList.h"
#include "window/ImageWell.h"
#include "window/Line.h"
#include "window/Timer.h"
#include "window/WebView.h"

struct ToolbarControls {
  // The toolbar strip, in creation order.
  ImageWell* iwToolBar = nullptr;
  Canvas* buttonbar = nullptr;
  PushButton* Menu = nullptr;
  PushButton* OpenButton = nullptr;
  Canvas* btnGlossary = nullptr;
  Canvas* btnAnnotations = nullptr;
  Canvas* btnGoToPageText = nullptr;
  EditFieldTag* efPage = nullptr;
  Canvas* btnGoToPage = nullptr;
  Canvas* btnPrev = nullptr;
  Canvas* btnNext = nullptr;
  Canvas* btnGoBack = nullptr;
  Canvas* btnSpeak = nullptr;
  Canvas* btnQuiz = nullptr;
  Canvas* btnTest = nullptr;
  Canvas* btnMidterm = nullptr;
  Canvas* btnFinal = nullptr;
  Canvas* btnPipit = nullptr;
  Canvas* btnProcess = nullptr;
  EditFieldTag* tfSearch = nullptr;
  Canvas* btnNotes = nullptr;
  Canvas* btnZoom = nullptr;
  Slider* slMovie1 = nullptr;
  Canvas* cnStartSound = nullptr;
  Canvas* cnPauseSound = nullptr;

  // Window-level controls.
  Line* linDivider = nullptr;
  ImageWell* iwTemp = nullptr;
  HiddenList* lbVidInfo = nullptr;
  WebView* IP_Flash = nullptr;
  WebView* IPW_Web = nullptr;
  ScrollBar* vScroll = nullptr;
  // Member 0 is made with the window; page loading and the in-page media add the rest.
  std::vector<Canvas*> GIFCanvas;
  std::vector<Canvas*> cnFlashWinM;
  std::vector<WebView*> IP_FlashWinM;

  // Timers.
  Timer* tmrMacRefresh = nullptr;
  Timer* tmrRefreshPages = nullptr;
  Timer* PollTimer = nullptr;
  Timer* ClipTimer = nullptr;
  Timer* CheckExitTimer = nullptr;
  Timer* QueryTimer = nullptr;
  Timer* tmrDrawHot = nullptr;
  Timer* tmrVideoUpdate = nullptr;
  Timer* tmrVideoUpdate1 = nullptr;
  Timer* tmrAutoAdvance = nullptr;
  Timer* tmrSubmitBackup = nullptr;

  HTTPSocket* HTTPSocket1 = nullptr;

  // Movie players: mp1 the page narration, mp the in-page video.
  MoviePlayer* mp1 = nullptr;
  MoviePlayer* mp = nullptr;
};
