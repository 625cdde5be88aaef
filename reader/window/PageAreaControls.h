#pragma once
// The page-area controls of the reader window: the page panel, the cover and page
// canvases and everything that lies on the page (hotspot labels, answer fields, issue
// triples, check buttons, the in-page media boxes). Made by the first seven control groups.

#include <QLabel>

#include <array>
#include <vector>

#include "window/Controls.h"
#include "window/HiddenList.h"
#include "window/PagePanel.h"
#include "window/WebView.h"

struct PageAreaControls {
  static constexpr int kHotSpotCount = 46;  // 0 … MaxHotSpotIndex
  static constexpr int kFieldCount = 20;
  static constexpr int kIssueCount = 10;
  static constexpr int kKeyTermListCount = 3;

  PagePanel* ppMenu = nullptr;  // panel 1 (Value 0): the cover; panel 2 (Value 1): the page
  Canvas* Cover = nullptr;
  Canvas* Page = nullptr;

  std::array<StaticTextTag*, kHotSpotCount> HotSpot{};
  std::array<EditFieldTag*, kFieldCount> txtAnswer{};
  std::array<EditFieldTag*, kFieldCount> txtAnswerB{};
  std::array<EditFieldTag*, kFieldCount> txtAnswerC{};
  std::array<EditFieldTag*, kFieldCount> txtQCM{};

  std::array<CanvasTag*, kIssueCount> Issues{};
  std::array<RadioButton*, kIssueCount> rbYes{};
  std::array<RadioButton*, kIssueCount> rbNo{};
  std::array<RadioButton*, kIssueCount> rbNotsure{};

  StaticTextTag* cmdCheck = nullptr;
  StaticTextTag* cmdCheckB = nullptr;
  StaticTextTag* cmdCheckC = nullptr;
  StaticTextTag* cmdSave = nullptr;
  QLabel* TIpText = nullptr;

  Rectangle* recInPlace = nullptr;
  HiddenList* lbDefs = nullptr;  // term, definition, page
  Canvas* cnFlash = nullptr;
  Rectangle* recVideoBackground = nullptr;
  Rectangle* cnVideoControls = nullptr;  // the in-page video strip, parent of the three below
  Slider* slMovie = nullptr;
  StaticTextTag* cnPause = nullptr;
  StaticTextTag* cnStart = nullptr;

  std::array<ListBox*, kKeyTermListCount> lstKeyTermsA{};
  Rectangle* recBorder = nullptr;
  Canvas* cnFlashWin = nullptr;
  WebView* IP_FlashWin = nullptr;
  WebView* IP_HTML = nullptr;
  std::vector<Canvas*> cnIcon;

  ScrollBar* hScroll = nullptr;
  // Member 0 is made with the window; the in-page media add members at run time.
  std::vector<Canvas*> cnFlashM;
  std::vector<WebView*> IP_FlashM;
};
