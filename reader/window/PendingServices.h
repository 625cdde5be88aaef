#pragma once
// Calls that page display and hotspot loading make into features of the reader that are
// not built yet (study aids, keyboard table, activity reports, the
// hot-list editor). Each does the least that keeps the reader running and notes that it
// was called; as each feature lands, its call here is replaced by the feature's own method.

#include <QString>
#include <QStringList>


class Pages;

namespace pending {

// What was asked of the pending parts, for whoever needs to see it (tests).
struct Calls {
};
Calls& calls();




}  // namespace pending
