#pragma once
// Calls that page display and hotspot loading make into features of the reader that are
// not built yet (study aids, keyboard table, activity reports, the
// hot-list editor). Each does the least that keeps the reader running and notes that it
// was called; as each feature lands, its call here is replaced by the feature's own method.

#include <QString>
#include <QStringList>

#include "window/ScratchTable.h"

class Pages;

namespace pending {

// What was asked of the pending parts, for whoever needs to see it (tests).
struct Calls {
  int displayKeyTerms = 0;
  int buildKeyTable = 0;
  int saveHotListData = 0;
  QStringList activities;  // "name|verb"
};
Calls& calls();

// Study aids: the definitions list, the annotations, the bookmark (left as it is), the
// key-term lists of a key-term page.
void LoadKeyTerms(Pages& p);
void ReadAnnotationFile(Pages& p);
void ReadBookMarkPage(Pages& p);
void DisplayKeyTerms(Pages& p);

// The keyboard table of the polling.
void BuildKeyTable();

// Activity reports: a statement with the activity's name and verb.
void ActivityTracking(Pages& p, const QString& name, const QString& verb);

// The hot-list editor of authoring mode: its list of the page's records (columns "#",
// Type, Left, Top, Width, Height, Link, Stamp) and title.
struct HotList {
  ScratchTable lbHot;
  QString Title;
  int ScrollPosition = 0;
  void SaveHotListData();
  void ShowAnswersInTextBoxes() {}
  void StopRedrawHotSpot() {}
};
HotList& HotListWindow();

}  // namespace pending
