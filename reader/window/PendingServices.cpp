#include "PendingServices.h"

#include "window/Pages.h"

namespace pending {

Calls& calls() {
  static Calls c;
  return c;
}

void SpeakRoutine(Pages&) { ++calls().speakRoutine; }
void BuildKeyTable() { ++calls().buildKeyTable; }

}  // namespace pending
