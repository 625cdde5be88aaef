#pragma once
// The book configuration: its enciphered file form, its rows of "|"-separated fields and
// the key table that turns rows into settings, reader-window properties and menu items.
// Plain code, so that the rules can be tested on rows without a window or a file.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/FolderItem.h"

struct Settings;
class MyMenuBar;

// One configuration line: the key as written, then its value fields.
struct ConfigRow {
  QString key;
  QStringList values;

  QString value(int i = 0) const { return values.value(i); }
};

// Splits deciphered configuration text into rows. Lines end at CR LF, LF or CR; a field
// that begins with a control character loses that one character; empty lines are skipped.
QVector<ConfigRow> ParseConfigText(const QString& text);

// Reads an enciphered one-line file: Base64, deciphered under the password, as UTF-8.
// False when the file cannot be opened, is no regular file or is beyond the configuration's
// size ceiling. whole, when given, tells whether the file passed the checks for a cut copy
// (see ConfigLooksWhole).
bool ReadEncipheredConfig(const platform::FolderItem& file, const QByteArray& password, QString* text,
                          bool* whole = nullptr);
// A configuration that was cut short: its Base64 text does not end on a whole group, or it
// lacks the key every book has (TITLE). The records are separated by line ends, and a
// final one is no part of the form, so a book without it is whole; a cut that falls on a
// group's end after the title can pass.
bool ConfigLooksWhole(const QByteArray& encoded, const QString& text);
// The most pages a book is taken to hold: a page count beyond it is clamped to it.
inline constexpr int kMaxBookPages = 100000;

// The value rules of the key table.
bool RuleW(const QString& value);                   // the whole value is "TRUE", any case
void RuleWPlus(const QString& value, bool& target);  // only ever switches on
bool RuleF4(const QString& value);                  // the first four characters are "TRUE"
int RuleN(const QString& value);                    // the leading number, truncated; 0 if none
QString RuleU(const QString& value);                // upper-cased

// "i" to "xx" in either case as 1 to 20; 0 for anything else.
int RomanLabelValue(const QString& label);

// The book file name without its single-file extension (".vlf", ".vlf2", ".vlf3").
QString StripBookExtension(const QString& bookFileName);

// What the key table writes besides the module settings: the reader window's properties
// and the menu bar (null when there is none, as in tests of the rules alone).
struct ConfigTarget {
  Settings& s;
  int& FMPages;
  int& LastPage;
  int& LastContentPage;
  int& DeductCoverFromLastPage;
  int& OrientationPageStart;
  int& Chap1_Offset;
  bool& ShowTestButton;
  bool& conf_VLR_AutoLoadIPV;
  bool& conf_VLR_AutoLoadIPW;
  QString& AmbrelSubmitFolder;
  QString& AmbrelDataFolder;
  MyMenuBar* menu = nullptr;
};

// What a pass over the rows found, for the steps that follow it.
struct ConfigApplyResult {
  int knownRows = 0;           // rows whose key the table knows
  int highestChapter = 0;      // highest n of CHAP1 to CHAP50; 0 when none
  bool dexlsAlt = false;       // CONF_DEXLSALT
  QString ipFlash;             // CONF_VLRHOT_IPFLASH as written
  QString bookAmbrelSubmit;    // the book's own AMBRELSUBMIT
};

// Applies every row in order (a later row wins; unknown keys are ignored). Chapter counts,
// the chapter list and the chapters' section items are rebuilt from these rows.
ConfigApplyResult ApplyConfigRows(const QVector<ConfigRow>& rows, ConfigTarget& target);

// The defaults and consequences that follow the keys: the learning-record address form,
// the in-place Flash switch, empty service addresses, the last content page and, on the
// Mac branch, the chapter items above the highest chapter and the File menu.
void ApplyAfterKeys(const ConfigApplyResult& result, ConfigTarget& target);

// After the options file and the interface texts: the submission address and its default,
// and saving results as HTML switching the tracking file off.
void ApplyFinalConfigRules(const ConfigApplyResult& result, Settings& s);
