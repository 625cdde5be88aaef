/*
 * Resolves each file password by name: a non-empty value under "keys/" in the application's
 * settings wins, otherwise the literal given at the call is used. Nothing is cached, so each call
 * reads the settings again. The two book-password functions join a book's name to one of these
 * values, so replacing the suffix or the word changes those passwords as well.
 */
#include "BuiltInKeys.h"

#include <QCoreApplication>
#include <QSettings>

namespace keys {

namespace {

QByteArray setting(const char* name, const char* builtIn) {
  // Only the application's own settings may replace a key; an unset one keeps the value
  // the files were made with.
  if (QCoreApplication::instance() == nullptr) return QByteArray(builtIn);
  QSettings settings;
  const QVariant v = settings.value(QStringLiteral("keys/") + QLatin1String(name));
  if (!v.isValid() || v.toString().isEmpty()) return QByteArray(builtIn);
  return v.toString().toUtf8();
}

}  // namespace

QByteArray TrackingDataPassword() { return setting("TrackingDataPassword", "ScrambleLedgerNotes"); }
QByteArray QuizDataPassword() { return setting("QuizDataPassword", "Piled near Westharrowfen"); }
QByteArray SearchIndexPassword() { return setting("SearchIndexPassword", "WanderPastHollowfields"); }
QByteArray BookFileSuffix() { return setting("BookFileSuffix", "Velmora*Binding*Ledger*Seal*Key*735"); }
QByteArray IndexBookWord() { return setting("IndexBookWord", "SEALWORDKEY13"); }
QByteArray PageCheckPassword() { return setting("PageCheckPassword", "PageStoreSealCheck"); }
QByteArray LaunchFilePassword() { return setting("LaunchFilePassword", "HandOffLaunchSeal"); }

QByteArray SingleFileBookPassword(const QString& vlfFileName) {
  return vlfFileName.toUtf8() + BookFileSuffix();
}

QByteArray IndexBookPassword(const QString& bookFileName) {
  // Upper-casing comes before the encoding, so any letter case of the name gives the same
  // password; the single-file form above keeps the name as passed.
  return bookFileName.toUpper().toUtf8() + IndexBookWord();
}

}  // namespace keys
