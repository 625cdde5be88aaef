#include "PendingServices.h"

#include "window/Pages.h"

namespace pending {

Calls& calls() {
  static Calls c;
  return c;
}

void BuildKeyTable() { ++calls().buildKeyTable; }

void ActivityTracking(Pages&, const QString& name, const QString& verb) {
  calls().activities << name + QLatin1Char('|') + verb;
}

}  // namespace pending
