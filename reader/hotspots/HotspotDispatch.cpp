// The hotspot dispatch table: which branch a type code runs, in compare order.
#include "HotspotActions.h"

// The rows are built once, on the first call, and shared from then on. BranchFor reads them from
// the top and stops at the first match, so a code entered in two rows would run the upper one.
// Different rows may lead to the same method, as the MID and WAV rows do.
const std::vector<HotspotActions::DispatchRow>& HotspotActions::DispatchTable() {
  static const std::vector<DispatchRow> rows = {
      {{QStringLiteral("DEF")}, &HotspotActions::Definition},
      {{QStringLiteral("HTM")}, &HotspotActions::HtmlPage},
      {{QStringLiteral("WEB")}, &HotspotActions::WebLink},
      {{QStringLiteral("WRF")}, &HotspotActions::WebReference},
      {{QStringLiteral("MSG")}, &HotspotActions::Message},
      {{QStringLiteral("KTS"), QStringLiteral("SWF")}, &HotspotActions::Activity},
      {{QStringLiteral("LAB")}, &HotspotActions::Lab},
      {{QStringLiteral("IPV")}, &HotspotActions::InPlaceVideo},
      {{QStringLiteral("AVI"), QStringLiteral("WMV"), QStringLiteral("MOV"), QStringLiteral("M4V"),
        QStringLiteral("MP4")},
       &HotspotActions::FloatingVideo},
      {{QStringLiteral("IPS")}, &HotspotActions::InPlaceActivity},
      {{QStringLiteral("IPW")}, &HotspotActions::InPlaceWeb},
      {{QStringLiteral("PAG")}, &HotspotActions::PageJump},
      {{QStringLiteral("QIZ")}, &HotspotActions::ScrambledQuiz},
      {{QStringLiteral("QZ2"), QStringLiteral("TST")}, &HotspotActions::EncipheredQuiz},
      {{QStringLiteral("WAV"), QStringLiteral("WMA"), QStringLiteral("MP3")}, &HotspotActions::PlainSound},
      {{QStringLiteral("P3A")}, &HotspotActions::SoundWindow},
      {{QStringLiteral("MID"), QStringLiteral("IDI")}, &HotspotActions::PlainSound},
      {{QStringLiteral("CPY")}, &HotspotActions::FileCopy},
      {{QStringLiteral("VLP")}, &HotspotActions::SecondBook},
      {{QStringLiteral("IMG")}, &HotspotActions::Image},
  };
  return rows;
}

// The comparison respects case, so the code has to arrive in upper case: "SWF" gives Activity,
// "swf" gives nothing. A code without a row returns nullptr, which the caller must test for before
// calling through it.
HotspotActions::Branch HotspotActions::BranchFor(const QString& upperCode) {
  for (const DispatchRow& row : DispatchTable())
    if (row.codes.contains(upperCode)) return row.branch;
  return nullptr;
}
