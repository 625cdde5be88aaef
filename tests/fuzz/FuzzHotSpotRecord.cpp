/*
 * Decodes arbitrary bytes to text once and runs that text through the record parser, the
 * page-section lookup and the page-field reader. Most calls are made only to see that they return,
 * but the two ways of finding a section are held against each other, so a wrong answer traps even
 * when nothing crashes.
 */
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "hotspots/HotSpotRecord.h"
#include "display/PageLabels.h"

extern const char* const kFuzzSeeds[] = {
    "HOT|100|200|50|20|ch2.pag|star.png|\r\nTXT|100|765|200|22|hardness^Hardness||\r\n",
    "page12.dat\r\nISU|99|700|180|30|Q1NA||\r\n\r\npage13.dat\r\nKEY|1|1|1|1||",
    "HOT|0|0|1|1|10-25.tmr||\rQCM|-3.5|1e2|x|.5|msg|\n",
    "O-3",
    "2-iv",
    nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString text = hotspots::DecodeHotspotText(bytes);
  for (const hotspots::HotSpotRecord& r : hotspots::ParseRecords(text)) {
    r.Kind();
    r.ToLine();
    for (const QString& cell : r.Cells()) hotspots::Trunc(hotspots::Val(cell));
    hotspots::ParseTimedLink(r.Link);
  }
  // The sections read in one pass answer as the walk does.
  const hotspots::BulkSections sections(text);
  // PAGE13.DAT differs from a seed's heading only in case, and page is merely the start of one, so
  // both lookups must agree on such near matches too.
  for (const QString& name : {QStringLiteral("page12.dat"), QStringLiteral("PAGE13.DAT"), QStringLiteral("page")}) {
    const QList<hotspots::HotSpotRecord> walked = hotspots::ParseBulkSection(text, name);
    const QList<hotspots::HotSpotRecord> indexed = sections.Section(name);
    // Sizes come first because the loop below uses one index for both lists.
    if (walked.size() != indexed.size()) __builtin_trap();
    for (qsizetype i = 0; i < walked.size(); ++i)
      if (walked[i].Cells() != indexed[i].Cells()) __builtin_trap();
  }
  pagelabels::ReadPageField(text, pagelabels::Numbering{12, 400, 6, 13});
  return 0;
}
