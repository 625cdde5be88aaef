#include "PendingServices.h"

#include "window/Pages.h"

namespace pending {

Calls& calls() {
  static Calls c;
  return c;
}

void LoadKeyTerms(Pages&) {}
void ReadAnnotationFile(Pages&) {}
void ReadBookMarkPage(Pages&) {}
void DisplayKeyTerms(Pages&) { ++calls().displayKeyTerms; }
void BuildKeyTable() { ++calls().buildKeyTable; }

void ActivityTracking(Pages&, const QString& name, const QString& verb) {
  calls().activities << name + QLatin1Char('|') + verb;
}

void HotList::SaveHotListData() { ++calls().saveHotListData; }

HotList& HotListWindow() {
  static HotList h;
  return h;
}

}  // namespace pending
