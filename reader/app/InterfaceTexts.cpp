/*
 * Turns lines of a key, a bar and a text into menu titles and message texts. ApplyFile splits the
 * content with Parse and passes each line to Apply, which looks up the upper-cased key in a table
 * built once: a menu key leads to a function that finds the item in the given menu bar, a text key
 * to a pointer to a Settings member. Lines are applied in file order, so a later line for the same
 * key wins, and an unknown key is passed over.
 */
#include "InterfaceTexts.h"

#include <QHash>

#include "app/Settings.h"
#include "menus/MyMenuBar.h"
#include "platform/TextEncodings.h"

namespace {

using TextField = QString Settings::*;
using MenuAccess = MenuItem* (*)(MyMenuBar&);

// The table holds no menu items or settings, only ways to reach them: a function without captures
// for a menu item, a member pointer for a text. One shared table therefore serves any MyMenuBar
// and any Settings. The separate key list keeps the order of registration, which a QHash does not.
struct KeyTable {
  QHash<QString, TextField> texts;
  QHash<QString, MenuAccess> menus;
  QStringList keys;

  // A text setting's key is its name in upper case.
  void text(const char* name, TextField field) {
    // Btn_Continue, for example, is stored as BTN_CONTINUE, the form Apply gives a key before it
    // looks it up.
    const QString key = QString::fromLatin1(name).toUpper();
    texts.insert(key, field);
    keys << key;
  }
  // The key is stored as given, so it must be written in upper case at the call; otherwise Apply
  // would never find it.
  void menu(const char* key, MenuAccess access) {
    menus.insert(QLatin1String(key), access);
    keys << QLatin1String(key);
  }

  KeyTable() {
    menu("MNU_FILE", [](MyMenuBar& m) { return &m.mnuFileMenu; });
    menu("MNU_FILE_EXIT", [](MyMenuBar& m) { return &m.mnuFileQuit; });
    // The numbers are positions in the menu bar's arrays. When items are moved there, these must
    // follow, or a key renames the wrong item.
    menu("MNU_FILE_VIEW", [](MyMenuBar& m) { return &m.mnuFile[1]; });
    menu("MNU_FILE_SUBMIT", [](MyMenuBar& m) { return &m.mnuFile[2]; });
    menu("MNU_FILE_CHANGE", [](MyMenuBar& m) { return &m.mnuFile[3]; });
    menu("MNU_FILE_BACKUP", [](MyMenuBar& m) { return &m.mnuFile[4]; });
    menu("MNU_FILE_MOVE", [](MyMenuBar& m) { return &m.mnuFile[5]; });
    menu("MNU_FILE_TEXT", [](MyMenuBar& m) { return &m.mnuFile[6]; });
    menu("MNU_CONTENTS", [](MyMenuBar& m) { return &m.mnuContentsMenu; });
    menu("MNU_WEBLINKS", [](MyMenuBar& m) { return &m.mnuWebLinksMenu; });
    menu("MNU_WEBLINKS_VLP", [](MyMenuBar& m) { return &m.mnuWeb[6]; });
    menu("MNU_HELP_MENU", [](MyMenuBar& m) { return &m.mnuHelpMenu; });
    menu("MNU_HELP_ONLINE", [](MyMenuBar& m) { return &m.mnuHelp[1]; });
    menu("MNU_HELP_OPTIONS", [](MyMenuBar& m) { return &m.mnuHelp[3]; });
    menu("MNU_HELP_ABOUT", [](MyMenuBar& m) { return &m.mnuHelp[6]; });
    // MNU_SEARCH is a text setting that also shows in the search field.
    keys << QStringLiteral("MNU_SEARCH");

// Key and member pointer come from the same token, so they cannot drift apart and a misspelt name
// does not compile. Renaming a member in Settings also changes the key that a text file has to
// use.
#define TEXT(name) text(#name, &Settings::name)
    TEXT(Message_QC_Correct);
    TEXT(Message_QC_CorrectTitle);
    TEXT(Message_QC_Incorrect);
    TEXT(Message_QC_IncorrectTitle);
    TEXT(Message_QC_CorrectlyAnswered);
    TEXT(Message_QC_OutOf);
    TEXT(Message_QC_Questions);
    TEXT(Message_QC_YourScoreIs);
    TEXT(Message_QC_YourResults);
    TEXT(Message_QC_NoTracking);
    TEXT(Message_QC_YourDataHasBeenSavedIn);

    TEXT(Msg_Quiz_ExitNoCheck);
    TEXT(Msg_Quiz_ExitNoCheckTitle);
    TEXT(Msg_Quiz_Question);
    TEXT(Msg_Quiz_Of);
    TEXT(Msg_Quiz_True);
    TEXT(Msg_Quiz_False);
    TEXT(Msg_Quiz_NotAllAnsweredTitle);
    TEXT(Msg_Quiz_NotAllAnswered);
    TEXT(Msg_Quiz_YouCorrectlyAnswered);
    TEXT(Msg_Quiz_OutOf);
    TEXT(Msg_Quiz_Questions);
    TEXT(Msg_Quiz_YourScoreIs);
    TEXT(Msg_Quiz_ReviewIncorrect);
    TEXT(Msg_Quiz_ReviewOr);
    TEXT(Msg_Quiz_ReviewCorrect);
    TEXT(Msg_QuizGuide_NoAnswer);
    TEXT(Msg_QuizGuide_CorrectAnswer);
    TEXT(Msg_QuizGuide_IncorrectAnswer);

    TEXT(Msg_QuizGuide_Name);
    TEXT(Msg_QuizGuide_StudentID);
    TEXT(Msg_QuizGuide_Section);
    TEXT(Msg_QuizGuide_TrackingFile);
    TEXT(Msg_QuizGuide_HeadingQuestion);
    TEXT(Msg_QuizGuide_HeadingReviewPage);
    TEXT(Msg_QuizGuide_HeadingScoredAs);
    TEXT(Msg_QuizGuide_HeadingYourAnswer);
    TEXT(Msg_QuizGuide_ResultsCorrect);
    TEXT(Msg_QuizGuide_ResultsPointsPossible);
    TEXT(Msg_QuizGuide_ResultsScore);
    TEXT(Msg_QuizGuide_Activity);
    TEXT(Msg_QuizGuide_Date);
    TEXT(Msg_QuizGuide_Time);

    TEXT(Btn_Continue);
    TEXT(Btn_Cancel);
    TEXT(Msg_Track_OptionsTitle);
    TEXT(Msg_Track_OptionsInfo);
    TEXT(Msg_Track_OptionsSave);
    TEXT(Msg_Track_OptionsUse);
    TEXT(Msg_Track_OptionsCreate);
    TEXT(Msg_Track_OptionsCreateButton);
    TEXT(Msg_Track_OptionsOpenFile);
    TEXT(Msg_Track_OptionsOpenFileButton);
    TEXT(Msg_Track_CancelMsg);
    TEXT(Msg_Track_CreateTitle);
    TEXT(Msg_Track_CreateFName);
    TEXT(Msg_Track_CreateLName);
    TEXT(Msg_Track_CreateID);
    TEXT(Msg_Track_CreateSection);
    TEXT(Msg_Track_CreateExtMsg1);
    TEXT(Msg_Track_CreateExtMsg2);
    TEXT(Msg_Track_CreateNoOverwrite);
    TEXT(Msg_Track_CreateSavedAs);
    TEXT(Msg_CreateSavedNote);
    TEXT(Msg_Track_BackupTitle);
    TEXT(Msg_Track_BackupMsg);
    TEXT(Msg_Track_BackupCancelTitle);
    TEXT(Msg_Track_BackupCancelMsg);
    TEXT(Msg_Track_DestTitle);
    TEXT(Msg_Track_DestMsg);
    TEXT(Msg_Track_MoveTitle);
    TEXT(Msg_Track_MoveMsg);
    TEXT(Msg_Track_MoveCancelTitle);
    TEXT(Msg_Track_MoveCancelMsg);
    TEXT(Msg_Track_MoveCompTitle);
    TEXT(Msg_Track_MoveCompSavedIn);

    TEXT(Msg_Track_ExportMsgTitle);
    TEXT(Msg_Track_ExportMsgTo);
    TEXT(Msg_Track_ExportMsgViewData);
    TEXT(Msg_SaveNotesAndCloseWindow);
#undef TEXT
  }
};

const KeyTable& table() {
  // Built at the first call and constant afterwards; C++ guarantees that this initialisation
  // happens once even with several threads.
  static const KeyTable t;
  return t;
}

// Blanks, control characters, a byte-order mark and any non-ASCII character cannot begin a key.
bool dropsFromKeyStart(QChar c) { return c.unicode() <= 32 || c.unicode() >= 127; }

// Lines end at CR or CR LF, and a text may hold a LF of its own. A file without any CR was
// written with LF line ends, so there a LF ends the line.
QStringList fileLines(const QString& content) {
  // A single CR anywhere puts the whole file under the CR rules, so in a file with mixed line ends
  // a lone LF stays inside its text.
  if (!content.contains(QLatin1Char('\r'))) return platform::SplitLines(content);
  QStringList lines = content.split(QLatin1Char('\r'));
  // Splitting "A", CR, LF, "B" at the CR leaves the LF at the front of "B", so one leading LF is
  // removed from each part after the first. A second LF there belongs to the text and stays.
  for (qsizetype i = 1; i < lines.size(); ++i)
    if (lines[i].startsWith(QLatin1Char('\n'))) lines[i].remove(0, 1);
  return lines;
}

}  // namespace

QVector<InterfaceTextLine> InterfaceTexts::Parse(const QString& content) {
  QVector<InterfaceTextLine> out;
  for (const QString& line : fileLines(content)) {
    if (line.trimmed().isEmpty()) continue;
    // Only the first two parts are used: "KEY|a|b" gives the text "a".
    const QStringList parts = line.split(QLatin1Char('|'));
    QString key = parts.at(0);
    // Stripping applies to the start of the key alone. A blank before the bar stays, so "MNU_FILE
    // |x" gives a key that the table does not hold.
    qsizetype start = 0;
    while (start < key.size() && dropsFromKeyStart(key.at(start))) ++start;
    key = key.mid(start);
    // Tested after the stripping, so an indented apostrophe still marks a comment.
    if (key.isEmpty() || key.startsWith(QLatin1Char('\''))) continue;
    // A line without a bar gets an empty text here instead of an out-of-range access. Applied to a
    // message text, it empties the setting, and TextOr then falls back to the built-in wording.
    out.append({key, parts.value(1)});
  }
  return out;
}

bool InterfaceTexts::Apply(const QString& key, const QString& text, Settings& s, MyMenuBar* menu,
                           const std::function<void(const QString&)>& setSearchField) {
  const QString upper = key.toUpper();
  const KeyTable& t = table();
  if (const auto m = t.menus.constFind(upper); m != t.menus.constEnd()) {
    // Without a menu bar the key still counts as known: the result tells whether the key is in the
    // table, not whether anything was renamed.
    if (menu) (*m)(*menu)->SetText(text);
    return true;
  }
  // This key is listed by Keys but stands in neither hash, so it needs its own branch; without it
  // the key would be reported as unknown.
  if (upper == QLatin1String("MNU_SEARCH")) {
    s.Mnu_Search = text;
    if (setSearchField) setSearchField(s.Mnu_Search);
    return true;
  }
  if (const auto f = t.texts.constFind(upper); f != t.texts.constEnd()) {
    // The iterator points at a stored member pointer: *f fetches the pointer, and s.* applies it
    // to the settings passed in.
    s.*(*f) = text;
    return true;
  }
  return false;
}

void InterfaceTexts::ApplyFile(const QString& content, Settings& s, MyMenuBar* menu,
                               const std::function<void(const QString&)>& setSearchField) {
  // The file's lines go first, so a title given for MNU_HELP_MENU is in place before the
  // placeholder is tested below and is not overwritten.
  if (!content.isEmpty())
    for (const InterfaceTextLine& line : Parse(content)) Apply(line.key, line.text, s, menu, setSearchField);
  // The menu bar is built with a placeholder Help title that only this step settles.
  if (menu && menu->mnuHelpMenu.Text().compare(QLatin1String("&Help_"), Qt::CaseInsensitive) == 0)
    menu->mnuHelpMenu.SetText(QStringLiteral("&Help"));
}

QStringList InterfaceTexts::Keys() { return table().keys; }
