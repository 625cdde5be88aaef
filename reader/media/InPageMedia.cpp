#include "InPageMedia.h"

#include "platform/Host.h"
#include "window/Pages.h"

bool InPageMedia::cnFlash_MouseDown(int, int) { return true; }
bool InPageMedia::cnFlashWin_MouseDown(int, int) { return true; }
bool InPageMedia::cnFlashM_MouseDown(int, int, int) { return true; }
bool InPageMedia::cnFlashWinM_MouseDown(int, int, int) { return true; }
bool InPageMedia::cnVideoControls_MouseDown(int, int) { return true; }
bool InPageMedia::slMovie_MouseDown(int, int) { return false; }
void InPageMedia::slMovie_ValueChanged() {}
bool InPageMedia::cnPause_MouseDown(int, int) { return true; }
bool InPageMedia::cnStart_MouseDown(int, int) { return true; }
void InPageMedia::tmrVideoUpdate_Action() {}

void InPageMedia::DisplayIPW() { platform::host().MsgBox(QStringLiteral("In-place web box: ") + pages_.curPagename); }
