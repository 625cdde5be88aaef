#pragma once
// Where the in-page boxes and the media windows go: plain arithmetic on window and
// screen coordinates, every fraction dropped toward zero.

#include <QRect>
#include <QString>

namespace media {

// A web box: its frame canvas and its viewer.
struct WebBox {
  QRect frame;
  QRect viewer;
};

// The in-page web box of an "IPW" hotspot: x, y, w, h in page units, Z the zoom, the page
// canvas at pageLeft, pageTop. The Mac pair has the viewer inside the frame; elsewhere the
// viewer is larger than the frame.
WebBox DisplayIpwBox(bool mac, double x, double y, double w, double h, int Z, int pageLeft, int pageTop);
// An automatic in-place web box: x and y are not zoomed, the sizes are.
WebBox AutoIpwBox(bool mac, int x, int y, int w, int h, int Z, int pageLeft, int pageTop);
// The in-page player of an automatic video box, 2 x Z larger on every side (y already
// holds the page's top), without the controller strip.
QRect AutoIpvRect(int x, int y, int w, int h, int Z, int leftOffset);

// The left edge of a floating window of the given width beside the reader window:
// "LEFT", "RIGHT" or centred (any other value), then kept at least 10 from the screen's
// left edge and, when it would pass the available width, 10 inside it.
int FloatingLeft(const QString& pagePosition, int readerLeft, int readerWidth, int width, int availableWidth);

}  // namespace media
