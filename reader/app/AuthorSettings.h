#pragma once
// The author settings file ("<TitleID>-options.dat" in the per-user folder): one line
// "IPSizingMode|<sizing mode>|<outline width>".

#include <QString>

class AuthorSettings {
 public:
  static QString FileName(const QString& titleID) { return titleID + QStringLiteral("-options.dat"); }

  // Reads the file's text: the sizing mode from field 2 (0 when missing), the outline
  // width from field 3 only when there is one. Values outside their ranges (0 to 3, 1 to
  // 2) give 0 and 2.
  static void Parse(const QString& text, int* ipSizingMode, int* permRectMode);

  // The file's content: the line and its line end.
  static QString Compose(int ipSizingMode, int permRectMode);
};
