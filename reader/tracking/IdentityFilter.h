#pragma once
// The ID character set guards typed keys through each field's key handler; text that
// arrives another way (pasted, dropped) is filtered here, so that names and IDs never
// carry those characters into file names, pages or submissions.

class QLineEdit;
class QString;

// The text without any character of the ID character set.
QString WithoutIllegalChars(const QString& text);
// Removes those characters whenever the person changes the field's text.
void KeepIdentityCharactersOnly(QLineEdit* field);
