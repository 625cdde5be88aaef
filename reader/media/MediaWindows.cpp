#include "MediaWindows.h"

bool MediaWindows::btnSpeak_MouseDown(int, int) { return false; }
bool MediaWindows::cnStartSound_MouseDown(int, int) { return true; }
bool MediaWindows::cnPauseSound_MouseDown(int, int) { return true; }
void MediaWindows::cnStartSound_MouseEnter() {}
void MediaWindows::cnStartSound_MouseExit() {}
void MediaWindows::cnPauseSound_MouseEnter() {}
void MediaWindows::cnPauseSound_MouseExit() {}
bool MediaWindows::slMovie1_MouseDown(int, int) { return false; }
void MediaWindows::slMovie1_ValueChanged() {}
void MediaWindows::tmrVideoUpdate1_Action() {}

void MediaWindows::StopSoundVideo() {}
void MediaWindows::DelTempMediaFiles() {}
void MediaWindows::ShowCoverWindow() {}
void MediaWindows::CloseCoverWindow() {}
void MediaWindows::ClosePlaySoundWindow() {}
void MediaWindows::CloseFlashRolvy() {}
