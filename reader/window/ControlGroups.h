#pragma once
// The nine control groups of the reader window, run once each and in this order by
// Pages::CreateControls while the window is constructed. Groups 0-5 make the page-area
// controls, groups 6-8 finish the page-area arrays and make the toolbar, the window-level
// viewers, the timers, the HTTP socket and the movie players.

class Pages;

void CreateControls0(Pages& p);
void CreateControls1(Pages& p);
void CreateControls2(Pages& p);
void CreateControls3(Pages& p);
void CreateControls4(Pages& p);
void CreateControls5(Pages& p);
void CreateControls6(Pages& p);
void CreateControls7(Pages& p);
void CreateControls8(Pages& p);
