/*
 * Turns page positions and zoom into rectangles for the in-page web and video boxes, and places
 * floating windows; no function here keeps state or calls another.
 */
#include "MediaGeometry.h"

#include "hotspots/HotSpotRecord.h"

namespace media {

using hotspots::Trunc;

WebBox DisplayIpwBox(bool mac, double x, double y, double w, double h, int Z, int pageLeft, int pageTop) {
  // The offset is added before the fraction is dropped: 1.5 at zoom 1 with pageLeft -3 gives -1,
  // not -2.
  const int left = Trunc(x * Z + pageLeft);
  const int top = Trunc(y * Z + pageTop);
  const int W = Trunc(w * Z);
  const int H = Trunc(h * Z);
  if (mac) return {QRect(left, top, W, H), QRect(left + Z, top + Z, W - 20 * Z, H - 2 * Z)};
  // At zoom 2 the viewer starts 4 left of and above the frame, passes its right edge by 36 and
  // ends 4 above its bottom.
  return {QRect(left, top, W - 20 * Z, H), QRect(left - 2 * Z, top - 2 * Z, W, H)};
}

WebBox AutoIpwBox(bool mac, int x, int y, int w, int h, int Z, int pageLeft, int pageTop) {
  const int left = x + pageLeft;
  const int top = y + pageTop;
  const int W = w * Z;
  const int H = h * Z;
  if (mac) return {QRect(left, top, W, H), QRect(left + Z, top + Z, W - 20 * Z, H - 2 * Z)};
  return {QRect(left, top, W - 20 * Z, H), QRect(left - 2 * Z, top - 2 * Z, W, H)};
}

QRect AutoIpvRect(int x, int y, int w, int h, int Z, int leftOffset) {
  return QRect(x * Z - 2 * Z + leftOffset, y * Z - 2 * Z, w * Z + 4 * Z, h * Z + 4 * Z);
}

int FloatingLeft(const QString& pagePosition, int readerLeft, int readerWidth, int width, int availableWidth) {
  const QString pos = pagePosition.toUpper();
  int left;
  if (pos == QLatin1String("LEFT"))
    left = readerLeft + 10;
  else if (pos == QLatin1String("RIGHT"))
    left = readerLeft + readerWidth - width - 10;
  else
    left = readerLeft + (readerWidth - width) / 2;
  if (left < 10) left = 10;
  // Tested last, so it overrides the left margin: width 1020 in 1024 gets 10, then -6.
  if (availableWidth < left + width) left = availableWidth - width - 10;
  return left;
}

}  // namespace media
