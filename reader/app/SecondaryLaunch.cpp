#include "SecondaryLaunch.h"

#include <QRandomGenerator>

#include "app/BookConfiguration.h"
#include "app/Settings.h"

QString SecondaryLaunch::Compose(const QString& trackingPath, const QString& position, int left, int width,
                                 const QString& token, qint64 writtenAtSeconds) {
  const QString path = trackingPath.contains(QLatin1Char('|')) ? QString() : trackingPath;
  const QString bar = QStringLiteral("|");
  return path + bar + position + bar + QString::number(left) + bar + QString::number(width) + bar + token + bar +
         QString::number(writtenAtSeconds) + bar + QLatin1Char('\n');
}

bool SecondaryLaunch::Accepts(const QString& text, const QString& token, qint64 nowSeconds) {
  const QStringList fields = text.split(QLatin1Char('|'));
  if (token.isEmpty() || fields.size() < 6 || fields[4] != token) return false;
  bool ok = false;
  const qint64 writtenAt = fields[5].toLongLong(&ok);
  return ok && nowSeconds >= writtenAt && nowSeconds - writtenAt <= kMaxAgeSeconds;
}

void SecondaryLaunch::Apply(const QString& text, Settings& s) {
  if (text.isEmpty()) return;
  const QStringList fields = text.split(QLatin1Char('|'));
  s.TrackingFilePath = fields[0];
  if (fields.size() >= 2) s.PagePosition = fields[1].toUpper();
  if (fields.size() >= 3) s.VLPWindowLeft = RuleN(fields[2]);
  if (fields.size() >= 4) s.VLPWindowWidth = RuleN(fields[3]);
}

QString SecondaryLaunch::NewToken() {
  quint64 words[2];
  QRandomGenerator::system()->fillRange(words);
  return QString::number(words[0], 16).rightJustified(16, QLatin1Char('0')) +
         QString::number(words[1], 16).rightJustified(16, QLatin1Char('0'));
}

QString SecondaryLaunch::TokenFromArguments(const QStringList& arguments) {
  const QString option = QLatin1String(kTokenArgument);
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == option && i + 1 < arguments.size()) return arguments[i + 1];
    if (arguments[i].startsWith(option + QLatin1Char('='))) return arguments[i].mid(option.size() + 1);
  }
  return QString();
}
