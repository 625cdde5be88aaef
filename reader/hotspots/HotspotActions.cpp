#include "HotspotActions.h"

bool HotspotActions::HotSpot_MouseDown(int, int, int) { return true; }

void HotspotActions::HotSpot_MouseUp(int index, int x, int y) { lastRelease = Release{index, x, y}; }

void HotspotActions::HotSpot_MouseEnter(int) {}
void HotspotActions::HotSpot_MouseExit(int) {}
bool HotspotActions::HotSpot_MouseWheel(int, int, int, int, int) { return false; }
void HotspotActions::ClipTimer_Action() {}
void HotspotActions::CheckExitTimer_Action() {}
