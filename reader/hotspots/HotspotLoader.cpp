#include "HotspotLoader.h"

#include "window/Pages.h"

void HotspotLoader::MoveHotSpots() {}
void HotspotLoader::LoadPageHotSpots() {}
