#pragma once
// In-page link files of in-place boxes: which kind a link makes, the file it is written
// to in the book folder, the one record the file holds, and the sizing of video boxes.
// Shared by the hot-list window and hotspot drawing.

#include <QString>

namespace authoring {

struct InPlaceLinkFile {
  QString tag;       // "IPV", "IPS" or "IPW"
  QString fileName;  // a name in the book folder
  bool video = false;
};

// By the link's last four characters, upper-cased: video (".WMV", ".AVI", ".MOV", ".M4V",
// ".MP4") gives the link with "ipv" in place of its last three characters, ".KTS" and
// ".SWF" the same with "ips"; anything else is a web target, "p" + page + web name + ".ipw".
InPlaceLinkFile InPlaceFileFor(const QString& link, int curPage);

// The web name of a link: "https:///" and "http:/" removed, "/" made "-", then
// percent-encoded as a URL component.
QString WebName(const QString& link);

// The whole content of an in-page link file: tag, left, top, width, height and link,
// each followed by "|".
QString InPlaceRecord(const QString& tag, int left, int top, int width, int height, const QString& link);

// Sizing of video boxes: 0 free (and any unknown mode), 1 snap near 320 x 240 or
// 640 x 480 (bounds exclusive), 2 always 320 x 240, 3 always 640 x 480.
void ApplyIPSizing(int mode, int& width, int& height);

}  // namespace authoring
