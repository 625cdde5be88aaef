#pragma once
// The author settings file ("<TitleID>-options.dat" in the per-user folder): one line
// "IPSizingMode|<sizing mode>|<outline width>".

#include <QString>

class AuthorSettings {
 public:
  static QString FileName(const QString& titleID) { return titleID + QStringLiteral("-options.dat"); }

  // Reads the file's text: the sizing mode from field 2 (0 when missing), the outline
  // width from field 3 only when there is one, each by its leading number as written.
  static void Parse(const QString& text, int* ipSizingMode, int* permRectMode);

  // The index of the sizing-mode choice (0 to 3) that shows a sizing mode: a mode outside
  // the four choices shows as the first.
  static int SizingModeChoice(int ipSizingMode);

  // The file's content: the line and its line end.
  static QString Compose(int ipSizingMode, int permRectMode);
};
