/*
 * Hands out one shared Calls record, made on first use.
 */
#include "PendingServices.h"

#include "window/Pages.h"

namespace pending {

Calls& calls() {
  static Calls c;
  return c;
}



}  // namespace pending
