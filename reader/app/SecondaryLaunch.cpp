/*
 * Writes the one-line hand-off between two readers, judges its age and reads it back into the
 * settings by field position, so Compose and Apply must keep the same order.
 */
#include "SecondaryLaunch.h"

#include "app/BookConfiguration.h"
#include "app/Settings.h"

QString SecondaryLaunch::Compose(const QString& trackingPath, const QString& position, int left, int width) {
  const QString path = trackingPath.contains(QLatin1Char('|')) ? QString() : trackingPath;
  const QString bar = QStringLiteral("|");
  return path + bar + position + bar + QString::number(left) + bar + QString::number(width) + bar + QLatin1Char('\n');
}

bool SecondaryLaunch::IsStale(const QDateTime& writtenAt, const QDateTime& now) {
  // Exactly 60 seconds is still accepted, and so is a writing time later than now, which gives a
  // negative count.
  return writtenAt.secsTo(now) > kMaxAgeSeconds;
}

void SecondaryLaunch::Apply(const QString& text, Settings& s) {
  // Splitting an empty text still gives one empty field, which would clear TrackingFilePath.
  if (text.isEmpty()) return;
  const QStringList fields = text.split(QLatin1Char('|'));
  s.TrackingFilePath = fields[0];
  if (fields.size() >= 2) s.PagePosition = fields[1].toUpper();
  if (fields.size() >= 3) s.VLPWindowLeft = RuleN(fields[2]);
  if (fields.size() >= 4) s.VLPWindowWidth = RuleN(fields[3]);
}
