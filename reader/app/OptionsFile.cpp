/*
 * Turns "|"-separated option lines into rows, lays rows over the settings, and writes settings
 * back as lines of the same kind. Rows only splits the text; ApplyRows reads from a scratch table,
 * so the split rows must be put there in between. Compose may write its keys in mixed case because
 * ApplyRows upper-cases each key before comparing.
 */
#include "OptionsFile.h"

#include "app/Settings.h"
#include "platform/TextEncodings.h"
#include "window/ScratchTable.h"

namespace {

// Nothing is trimmed: "TRUE " is not "TRUE".
void applyBoolean(const QString& value, bool& target) {
  // Any other value, the empty one included, leaves target as it was, so an earlier row or the
  // default stands.
  const QString upper = value.toUpper();
  if (upper == QLatin1String("TRUE"))
    target = true;
  else if (upper == QLatin1String("FALSE"))
    target = false;
}

}  // namespace

QVector<QStringList> OptionsFile::Rows(const QString& text) {
  QVector<QStringList> rows;
  for (const QString& line : platform::SplitLines(text)) rows.append(line.split(QLatin1Char('|')));
  return rows;
}

void OptionsFile::ApplyRows(const ScratchTable& rows, Settings& s) {
  for (int i = 0; i < rows.ListCount(); ++i) {
    const QString key = rows.Cell(i, 0).toUpper();
    // Only the second field counts: "AMBRELSUBMIT|a|b" sets AmbrelSubmit to "a".
    const QString value = rows.Cell(i, 1);
    if (key == QLatin1String("CLOSEMODAL"))
      applyBoolean(value, s.CloseModal);
    else if (key == QLatin1String("SHOWTRACKING"))
      applyBoolean(value, s.ShowTrackingDialog);
    else if (key == QLatin1String("AMBRELSUBMIT"))
      s.AmbrelSubmit = value;
    else if (key == QLatin1String("RUNVIDEOFROMHD"))
      applyBoolean(value, s.RunVideoFromHD);
    else if (key == QLatin1String("PLAYVIDEOEXTERNAL"))
      applyBoolean(value, s.PlayVideoExternal);
  }
}

QString OptionsFile::Compose(const Settings& s) {
  auto flag = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
  const QString eol = QStringLiteral("\n");
  QString text = QStringLiteral("RunVideoFromHD|") + flag(s.RunVideoFromHD) + eol;
  text += QStringLiteral("PlayVideoExternal|") + flag(s.PlayVideoExternal) + eol;
  // Leaving the line out does not mean True: ApplyRows then keeps what earlier rows or the
  // defaults gave.
  if (!s.CloseModal) text += QStringLiteral("CloseModal|False") + eol;
  if (!s.ShowTrackingDialog) text += QStringLiteral("ShowTracking|False") + eol;
  // Under the key the options readers take, so the address chosen holds at the next start.
  if (s.AmbrelSubmit != s.AmbrelSubmitDefault) text += QStringLiteral("AMBRELSUBMIT|") + s.AmbrelSubmit + eol;
  return text + eol;
}
