#pragma once
// The interface-text file "altmenu.txt": lines of a key, a bar and a text that rename menu
// items and replace message texts. Plain code: the menu bar and the search field are
// handed in, so the rules can be tested without a window.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct Settings;
class MyMenuBar;

// One line that names a key: the key without the characters it may not start with, and
// the text between the first and the second bar, as written.
struct InterfaceTextLine {
  QString key;
  QString text;
};

class InterfaceTexts {
 public:
  // The lines of the file's content that name a key, in file order: blank lines, comments
  // (a key beginning with "'") and empty keys are left out. Lines end at CR LF or CR, and a
  // LF inside a line is part of its text; a file without any CR has LF line ends. The last
  // line counts without a line end.
  static QVector<InterfaceTextLine> Parse(const QString& content);

  // Applies one key (any letter case): a menu key renames its item, MNU_SEARCH sets the
  // search prompt and shows it in the search field at once, any other key sets its text.
  // False for a key that is not in the table. menu and setSearchField may be empty.
  static bool Apply(const QString& key, const QString& text, Settings& s, MyMenuBar* menu,
                    const std::function<void(const QString&)>& setSearchField);

  // Applies every line of the content, then gives a Help menu still titled "&Help_" its
  // proper title; an empty content (no file) changes nothing else.
  static void ApplyFile(const QString& content, Settings& s, MyMenuBar* menu,
                        const std::function<void(const QString&)>& setSearchField);

  // Every key of the table, upper case.
  static QStringList Keys();

  // The text to show: the setting's text, or the built-in wording while it is empty.
  static QString TextOr(const QString& setting, const QString& builtIn) {
    return setting.isEmpty() ? builtIn : setting;
  }
};
