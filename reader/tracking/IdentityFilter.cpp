#include "IdentityFilter.h"

#include <QLineEdit>
#include <QString>

#include "app/App.h"

QString WithoutIllegalChars(const QString& text) {
  const QString& set = settings().IllegalCharSet;
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text)
    if (!set.contains(c)) kept.append(c);
  return kept;
}

void KeepIdentityCharactersOnly(QLineEdit* field) {
  QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
    const QString kept = WithoutIllegalChars(text);
    if (kept == text) return;
    const int cursor = field->cursorPosition() - int(text.left(field->cursorPosition()).size() -
                                                     WithoutIllegalChars(text.left(field->cursorPosition())).size());
    field->setText(kept);
    field->setCursorPosition(cursor);
  });
}
