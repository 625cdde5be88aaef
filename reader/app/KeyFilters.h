#pragma once
// Key filters of text fields. Each sets IllegalChar and returns it; a key handler returns
// that value, so true keeps the key out of the field.

#include <QString>

// Identifier fields: refuses a key found in IllegalCharSet; an empty key counts as found.
bool CheckIllegalChar(const QString& key);
// Name and address fields: refuses one of the 24 characters that cannot go into a name,
// a mail address or a form field.
bool CheckIllegalNameChar(const QString& key);
// Fields whose text goes between "|" separators: refuses "|" and the empty key.
bool CheckIllegalBarChar(const QString& key);
