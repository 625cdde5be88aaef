/*
 * Splits and rebuilds the one-line author settings record, leaving the number rules to RuleN.
 */
#include "AuthorSettings.h"

#include <QStringList>

#include "app/BookConfiguration.h"

void AuthorSettings::Parse(const QString& text, int* ipSizingMode, int* permRectMode) {
  // In "IPSizingMode|2|5\n" the last field is "5\n"; RuleN stops at the line end and gives 5.
  const QStringList fields = text.split(QLatin1Char('|'));
  *ipSizingMode = fields.size() > 1 ? RuleN(fields[1]) : 0;
  if (fields.size() > 2) *permRectMode = RuleN(fields[2]);
}

int AuthorSettings::SizingModeChoice(int ipSizingMode) { return ipSizingMode >= 0 && ipSizingMode <= 3 ? ipSizingMode : 0; }

QString AuthorSettings::Compose(int ipSizingMode, int permRectMode) {
  return QStringLiteral("IPSizingMode|%1|%2\n").arg(ipSizingMode).arg(permRectMode);
}
