#include <QByteArray>
#include <QString>

#include <cstdint>

#include "authoring/HotLinkListing.h"

extern const char* const kFuzzSeeds[] = {
    "<iframe width=\"560\" height=\"315\" src=\"//www.youtube.com/embed/abc\" allowfullscreen></iframe>",
    "<iframe width=560 height=\"315\" src='https://youtube.com/embed/x' onload=\"a()\"></iframe>",
    "https://www.youtube.com/watch?v=abc",
    "<iframe src=\"https://evil.example/?youtube.com/embed/x\"></iframe><script>x</script>",
    nullptr};

// The clipboard text of a video capture: its size reading, the embed check and the page
// built from what the check keeps. What the check keeps must be one lone player frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const authoring::EmbedSize s = authoring::WrapperSize(text);
  const QString embed = authoring::CheckedEmbed(text, QStringLiteral("youtube.com"));
  if (!embed.isEmpty()) {
    if (!embed.startsWith(QLatin1String("<iframe ")) || !embed.endsWith(QLatin1String("></iframe>")) ||
        embed.count(QLatin1Char('<')) != 2 || embed.count(QLatin1Char('>')) != 2)
      __builtin_trap();
    authoring::VideoWrapperPage(s.width, s.height, embed);
  }
  return 0;
}
