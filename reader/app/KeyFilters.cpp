#include "KeyFilters.h"

#include "app/App.h"

namespace {

// Substring search, as the filters always did it: the empty key is found at once.
bool foundIn(const QString& set, const QString& key) { return key.isEmpty() || set.indexOf(key) >= 0; }

}  // namespace

bool CheckIllegalChar(const QString& key) {
  Settings& s = settings();
  s.IllegalChar = foundIn(s.IllegalCharSet, key);
  return s.IllegalChar;
}

bool CheckIllegalNameChar(const QString& key) {
  static const QString kNameCharSet = QStringLiteral("`^*()+=,<>?;:\\|/[]{}\"#%&");
  Settings& s = settings();
  s.IllegalChar = key.size() == 1 && kNameCharSet.contains(key.at(0));
  return s.IllegalChar;
}

bool CheckIllegalBarChar(const QString& key) {
  Settings& s = settings();
  s.IllegalChar = foundIn(s.IllegalBarCharSet, key);
  return s.IllegalChar;
}
