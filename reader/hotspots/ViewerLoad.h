#pragma once
// Showing a local file in one of the program's HTML viewers. A Flash movie or animation
// cannot play here: the viewer shows a page naming it, with a button that leaves a result
// message on the clipboard the way a finished activity does.

#include <QString>

#include "platform/FolderItem.h"

class WebView;

// The page shown in place of the movie named name. Its button leaves
// "ZRV|<name>|<date>|<time>|1|1|100.00%|" on the clipboard, the date and time taken when it
// is pressed, in the form every writer of results uses ("12/27/26", "3:21 AM").
QString ActivityStandInPage(const QString& name);

void LoadFileInViewer(WebView& viewer, const platform::FolderItem& file);
