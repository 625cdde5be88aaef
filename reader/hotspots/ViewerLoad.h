#pragma once
// Showing a local file in one of the program's HTML viewers. A Flash movie or animation
// cannot play here: the viewer shows a page naming it, with a button that leaves a result
// message on the clipboard the way a finished activity does.

#include "platform/FolderItem.h"

class WebView;

void LoadFileInViewer(WebView& viewer, const platform::FolderItem& file);
