#pragma once
// The user's options file, laid over the book configuration: lines of "|"-separated
// fields, the key first and its value second. Plain code over the scratch table.

#include <QString>
#include <QStringList>
#include <QVector>

struct Settings;
class ScratchTable;

class OptionsFile {
 public:
  // One row per line, its "|"-separated fields; an empty file still gives one empty row.
  static QVector<QStringList> Rows(const QString& text);

  // Walks every row in order (the book configuration's rows, then the options file's), so
  // the last row for a key wins. CLOSEMODAL, SHOWTRACKING, RUNVIDEOFROMHD and
  // PLAYVIDEOEXTERNAL take only "TRUE" or "FALSE" (any case); AMBRELSUBMIT takes its
  // value as written.
  static void ApplyRows(const ScratchTable& rows, Settings& s);

  // The file's text from the settings: the two video lines, then "CloseModal|False",
  // "ShowTracking|False" and "AMBRELSUBMIT|<address>" when they differ from what a
  // start gives, each line ended, and one more line end after the last.
  static QString Compose(const Settings& s);
};
