#pragma once
// The button bar of the quiz and test windows, drawn from the book's pictures, and the
// fetch of a picture a web-served book has not sent yet.

#include <QString>

#include <functional>

#include "platform/FolderItem.h"

class Canvas;
class QNetworkAccessManager;
class QObject;

namespace quizzes {

// Gives the bar and its five buttons (Close, Back, Next, Check, Study) the book's pictures
// ("buttonbar.png", "btnqClose.png" ...) and lays the buttons side by side from 10 times
// the zoom, each as wide as its picture times the zoom (its design width when the picture
// is missing). A web-served book fetches a missing picture first through download.
void LoadButtonBar(Canvas* bar, Canvas* const buttons[5],
                   const std::function<void(const QString& location, const QString& name,
                                            const platform::FolderItem& file)>& download);

// Fetches location + name into the book folder; the status ("OK", "404", "Path error",
// "HTTP " + code, "Socket Error: " + reason). Anything but "OK" is shown as
// "Error during HTTP file transfer: " + status. The fetch is a wait of owner (the quiz or
// test window): the window's close or *cancel turning true ends it, and then the status
// is empty and nothing is shown. It takes at most PictureFetchDeadlineMs in all.
QString FetchBookFile(QNetworkAccessManager& manager, const QString& location, const QString& name, QString* webFile,
                      QObject* owner = nullptr, const bool* cancel = nullptr);
extern int PictureFetchDeadlineMs;

}  // namespace quizzes
