#include "AuthorSettings.h"

#include <QStringList>

#include "app/BookConfiguration.h"

void AuthorSettings::Parse(const QString& text, int* ipSizingMode, int* permRectMode) {
  const QStringList fields = text.split(QLatin1Char('|'));
  const int sizing = fields.size() > 1 ? RuleN(fields[1]) : 0;
  *ipSizingMode = sizing >= 0 && sizing <= 3 ? sizing : 0;
  if (fields.size() > 2) {
    const int width = RuleN(fields[2]);
    *permRectMode = width == 1 || width == 2 ? width : 2;
  }
}

QString AuthorSettings::Compose(int ipSizingMode, int permRectMode) {
  return QStringLiteral("IPSizingMode|%1|%2\n").arg(ipSizingMode).arg(permRectMode);
}
