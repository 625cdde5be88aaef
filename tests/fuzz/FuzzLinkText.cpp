/*
 * Turns the input into one string and hands it to each link parser in turn, whatever kind of link
 * it resembles. No result is checked, so only a crash, a hang or a sanitizer report counts as a
 * failure.
 */
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "hotspots/LinkText.h"

extern const char* const kFuzzSeeds[] = {
    "activity x|pic1.BMP|loop.wav|anim01.FLC|",
    "a.WAV|SoundTrack1.WAV|b.bmp|",
    "o-5.pag",
    "CHAPQUIZ.EXE PRE-u1.qiz",
    "Unit3_VLP_800X600_intro.htm",
    "IPS|100|50|320|240|lesson3.kts|",
    "Vol2^RIGHT.vlp",
    "x|#LINK#|.wrf",
    nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  hotspots::ActivityMediaNames(text);
  hotspots::PageOfLink(text, 14, 3);
  hotspots::NameSize(text);
  hotspots::PlayerSizeFor(text, QStringLiteral("Linux"), text);
  hotspots::ParseBoxRecord(text);
  hotspots::ParseQuizLink(text);
  hotspots::ParseSecondBookLink(text);
  hotspots::ReferenceAddress(text, QStringLiteral("https://r/#LINK#"));
  hotspots::KindOfLocalHtml(text);
  hotspots::StartPageTarget(text);
  // The numbers follow the input's length: 5 bytes give 5 and -5, an empty input gives 0 twice, so
  // the page builder also meets sizes no real frame has.
  hotspots::IframeWrapperPage(int(size), -int(size), text, text);
  return 0;
}
