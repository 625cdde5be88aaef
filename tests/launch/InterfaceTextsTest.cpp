// The interface-text file "altmenu.txt": how lines are taken apart, which keys change what.

#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "app/InterfaceTexts.h"
#include "app/LaunchOptions.h"
#include "menus/MyMenuBar.h"

namespace {

using Lines = QVector<QPair<QString, QString>>;

// Checks how altmenu.txt changes the program's wording, from raw text up to the real file. Parse
// turns the content into key and text lines, Apply carries one pair to a setting, a menu item or
// the search prompt, ApplyFile does so for a whole content, and Read_AltMenuFile starts from the
// file in the program folder. The Parse and Apply tests work on local objects, while the last one
// goes through the application's menu bar and page. The helper here flattens the parsed lines into
// pairs, so whole lists compare with one equality.
Lines parsed(const QString& content) {
  Lines out;
  for (const InterfaceTextLine& l : InterfaceTexts::Parse(content)) out.append({l.key, l.text});
  return out;
}

// One line end is chosen for the whole content: CR LF if it occurs, else CR, else LF. The
// characters not chosen stay inside the texts, which the cases near the end of the table pin down.
TEST(InterfaceTextsParse, TakesLinesApart) {
  struct Case {
    const char* name;
    QString content;
    Lines expected;
  };
  // Variants that differ just in line ends, leading blanks, comments or skipped lines must all
  // come out as these two entries.
  const Lines two{{"MNU_FILE", "Book"}, {"MNU_CONTENTS", "Parts"}};
  // In the last case CR LF is the separator, so the content is a single line. Its text runs to the
  // second bar and takes in the LF and the next key, and Parts is dropped.
  const Case cases[] = {
      {"CR LF", "MNU_FILE|Book\r\nMNU_CONTENTS|Parts\r\n", two},
      {"CR", "MNU_FILE|Book\rMNU_CONTENTS|Parts\r", two},
      {"LF", "MNU_FILE|Book\nMNU_CONTENTS|Parts\n", two},
      {"last line without a line end", "MNU_FILE|Book\r\nMNU_CONTENTS|Parts", two},
      {"blank, tab and byte-order mark before a key", QString::fromUtf8("\xEF\xBB\xBF MNU_FILE|Book\r\n\tMNU_CONTENTS|Parts"), two},
      {"blank lines and comments", "\r\n  \t\r\n'MNU_FILE|X\r\n  'MNU_FILE|Y\r\nMNU_FILE|Book\r\nMNU_CONTENTS|Parts", two},
      {"empty keys are skipped, later lines still count", "|Z\r\n\t|Z\r\nMNU_FILE|Book\r\nMNU_CONTENTS|Parts", two},
      {"text as written up to the second bar", "MNU_FILE| My Book |ignored|more", {{"MNU_FILE", " My Book "}}},
      {"no bar or nothing after it", "MNU_FILE\r\nMNU_HELP_MENU|", {{"MNU_FILE", ""}, {"MNU_HELP_MENU", ""}}},
      {"a blank before the bar stays in the key", "MNU_FILE |X", {{"MNU_FILE ", "X"}}},
      {"a LF inside a text of a CR LF file", "MSG_TRACK_MOVEMSG|First\nSecond\r\nMNU_FILE|Book\r\n",
       {{"MSG_TRACK_MOVEMSG", "First\nSecond"}, {"MNU_FILE", "Book"}}},
      {"a LF inside a text of a CR file", "MSG_TRACK_MOVEMSG|One\nTwo\n\rMNU_FILE|Book",
       {{"MSG_TRACK_MOVEMSG", "One\nTwo\n"}, {"MNU_FILE", "Book"}}},
      {"a LF after a CR LF opens the next line", "MNU_FILE|Book\r\n\nMNU_CONTENTS|Parts", two},
      {"LF and CR LF mixed", "MNU_FILE|Book\nMNU_CONTENTS|Parts\r\n", {{"MNU_FILE", "Book\nMNU_CONTENTS"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(parsed(c.content), c.expected) << c.name;
}

// The keys as the book's authors write them; each must reach its setting or menu item.
const char* const kAllKeys[] = {
    "MNU_FILE", "MNU_FILE_EXIT", "MNU_FILE_VIEW", "MNU_FILE_SUBMIT", "MNU_FILE_CHANGE", "MNU_FILE_BACKUP",
    "MNU_FILE_MOVE", "MNU_FILE_TEXT", "MNU_CONTENTS", "MNU_WEBLINKS", "MNU_WEBLINKS_VLP", "MNU_HELP_MENU",
    "MNU_HELP_ONLINE", "MNU_HELP_OPTIONS", "MNU_HELP_ABOUT", "MNU_SEARCH",
    "MESSAGE_QC_CORRECT", "MESSAGE_QC_CORRECTTITLE", "MESSAGE_QC_INCORRECT", "MESSAGE_QC_INCORRECTTITLE",
    "MESSAGE_QC_CORRECTLYANSWERED", "MESSAGE_QC_OUTOF", "MESSAGE_QC_QUESTIONS", "MESSAGE_QC_YOURSCOREIS",
    "MESSAGE_QC_YOURRESULTS", "MESSAGE_QC_NOTRACKING", "MESSAGE_QC_YOURDATAHASBEENSAVEDIN",
    "MSG_QUIZ_EXITNOCHECK", "MSG_QUIZ_EXITNOCHECKTITLE", "MSG_QUIZ_QUESTION", "msg_Quiz_OF", "msg_Quiz_TRUE",
    "MSG_QUIZ_FALSE", "msg_QUiz_NOTALLANSWEREDTITLE", "MSG_QUIZ_NOTALLANSWERED", "MSG_QUIZ_YOUCORRECTLYANSWERED",
    "MSG_QUIZ_OUTOF", "MSG_QUIZ_QUESTIONS", "MSG_QUIZ_YOURSCOREIS", "MSG_QUIZ_REVIEWINCORRECT", "MSG_QUIZ_REVIEWOR",
    "MSG_QUIZ_REVIEWCORRECT", "MSG_QUIZGUIDE_NOANSWER", "MSG_QUIZGUIDE_CORRECTANSWER",
    "MSG_QUIZGUIDE_INCORRECTANSWER", "MSG_QUIZGUIDE_NAME", "MSG_QUIZGUIDE_STUDENTID", "MSG_QUIZGUIDE_SECTION",
    "MSG_QUIZGUIDE_TRACKINGFILE", "MSG_QUIZGUIDE_HEADINGQUESTION", "MSG_QUIZGUIDE_HEADINGREVIEWPAGE",
    "MSG_QUIZGUIDE_HEADINGSCOREDAS", "MSG_QUIZGUIDE_HEADINGYOURANSWER", "MSG_QUIZGUIDE_RESULTSCORRECT",
    "MSG_QUIZGUIDE_RESULTSPOINTSPOSSIBLE", "MSG_QUIZGUIDE_RESULTSSCORE", "MSG_QUIZGUIDE_ACTIVITY",
    "MSG_QUIZGUIDE_DATE", "MSG_QUIZGUIDE_TIME", "BTN_CONTINUE", "BTN_CANCEL", "MSG_TRACK_OPTIONSTITLE",
    "MSG_TRACK_OPTIONSINFO", "MSG_TRACK_OPTIONSSAVE", "MSG_TRACK_OPTIONSUSE", "MSG_TRACK_OPTIONSCREATE",
    "MSG_TRACK_OPTIONSCREATEBUTTON", "MSG_TRACK_OPTIONSOPENFILE", "MSG_TRACK_OPTIONSOPENFILEBUTTON",
    "MSG_TRACK_CANCELMSG", "MSG_TRACK_CREATETITLE", "MSG_TRACK_CREATEFNAME", "MSG_TRACK_CREATELNAME",
    "MSG_TRACK_CREATEID", "MSG_TRACK_CREATESECTION", "MSG_TRACK_CREATEEXTMSG1", "MSG_TRACK_CREATEEXTMSG2",
    "MSG_TRACK_CREATENOOVERWRITE", "MSG_TRACK_CREATESAVEDAS", "MSG_CREATESAVEDNOTE", "MSG_TRACK_BACKUPTITLE",
    "MSG_TRACK_BACKUPMSG", "MSG_TRACK_BACKUPCANCELTITLE", "MSG_TRACK_BACKUPCANCELMSG", "MSG_TRACK_DESTTITLE",
    "MSG_TRACK_DESTMSG", "MSG_TRACK_MOVETITLE", "MSG_TRACK_MOVEMSG", "MSG_TRACK_MOVECANCELTITLE",
    "MSG_TRACK_MOVECANCELMSG", "MSG_TRACK_MOVECOMPTITLE", "MSG_TRACK_MOVECOMPSAVEDIN", "MSG_TRACK_EXPORTMSGTITLE",
    "MSG_TRACK_EXPORTMSGTO", "MSG_TRACK_EXPORTMSGVIEWDATA", "MSG_SAVENOTESANDCLOSEWINDOW",
};

TEST(InterfaceTextsApply, EveryKeyOfTheTableIsKnown) {
  // With no duplicates in the list, equal counts plus the lookup of each key below make both
  // tables the same set. A new key therefore goes into both, and both numbers rise.
  EXPECT_EQ(std::size(kAllKeys), 96u);
  EXPECT_EQ(InterfaceTexts::Keys().size(), 96);
  Settings s;
  MyMenuBar menu;
  for (const char* key : kAllKeys) {
    const QString k = QLatin1String(key);
    // Keys holds upper case while the list has spellings such as msg_Quiz_OF. The lookup raises
    // the key first, but Apply gets it as written and has to ignore case itself.
    EXPECT_TRUE(InterfaceTexts::Keys().contains(k.toUpper())) << key;
    // MNU_SEARCH is in the list too, so Apply must cope with an empty search callback.
    EXPECT_TRUE(InterfaceTexts::Apply(k, QStringLiteral("x"), s, &menu, {})) << key;
  }
}

TEST(InterfaceTextsApply, KeysReachTheirMenuItemsAndTexts) {
  Settings s;
  MyMenuBar m;
  QString searchField;
  // Catches the prompt that Apply passes on for the search field, so no page has to be built.
  const auto search = [&searchField](const QString& t) { searchField = t; };
  struct Case {
    const char* key;
    const char* text;
    // Reads the target after Apply has run. The lambdas hold references, so the settings, the menu
    // and searchField must outlive the table.
    std::function<QString()> shown;
  };
  const Case cases[] = {
      {"mnu_file", "Book", [&] { return m.mnuFileMenu.Text(); }},
      {"MNU_FILE_EXIT", "Quit", [&] { return m.mnuFileQuit.Text(); }},
      {"MNU_FILE_VIEW", "Report", [&] { return m.mnuFile[1].Text(); }},
      {"MNU_FILE_TEXT", "Export", [&] { return m.mnuFile[6].Text(); }},
      {"MNU_WEBLINKS_VLP", "Second book", [&] { return m.mnuWeb[6].Text(); }},
      {"MNU_HELP_OPTIONS", "Settings", [&] { return m.mnuHelp[3].Text(); }},
      {"MNU_HELP_ABOUT", "About", [&] { return m.mnuHelp[6].Text(); }},
      {"MESSAGE_QC_CORRECT", "Well done.", [&] { return s.Message_QC_Correct; }},
      {"Msg_Quiz_Of", "of", [&] { return s.Msg_Quiz_Of; }},
      {"MSG_TRACK_CREATEEXTMSG1", "Ext", [&] { return s.Msg_Track_CreateExtMsg1; }},
      {"btn_continue", "Go on", [&] { return s.Btn_Continue; }},
      {"MNU_SEARCH", "Find...", [&] { return s.Mnu_Search + QLatin1Char('/') + searchField; }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(InterfaceTexts::Apply(QLatin1String(c.key), QLatin1String(c.text), s, &m, search)) << c.key;
    QString expected = QLatin1String(c.text);
    // MNU_SEARCH has two targets, the setting and the callback, and its reader joins them, so the
    // expected value becomes Find.../Find... with one slash between.
    if (QLatin1String(c.key) == QLatin1String("MNU_SEARCH")) expected += QLatin1Char('/') + expected;
    EXPECT_EQ(c.shown(), expected) << c.key;
  }
  // Keys match whole and untrimmed. Parse leaves a blank before the bar in the key, and that blank
  // makes the key unknown here: Apply returns false and the File title stays Book.
  EXPECT_FALSE(InterfaceTexts::Apply(QStringLiteral("MNU_FILE "), QStringLiteral("X"), s, &m, search));
  EXPECT_FALSE(InterfaceTexts::Apply(QStringLiteral("MNU_FILES"), QStringLiteral("X"), s, &m, search));
  EXPECT_EQ(m.mnuFileMenu.Text(), QStringLiteral("Book"));
}

TEST(InterfaceTextsApply, EmptyTextsAndTheHelpTitle) {
  Settings s;
  MyMenuBar m;
  // MNU_FILE occurs twice and the later line wins, so Two replaces One.
  InterfaceTexts::ApplyFile(QStringLiteral("MESSAGE_QC_CORRECT|\r\nMSG_QUIZ_EXITNOCHECK|\r\nMNU_FILE|One\r\n"
                                           "MNU_FILE|Two\r\nUNKNOWN_KEY|x\r\nMNU_HELP_MENU|&hELP_"),
                            s, &m, {});
  // A text with a built-in default shows empty; the others fall back to the caller's wording.
  EXPECT_EQ(s.Message_QC_Correct, QString());
  // This setting stays empty and TextOr chooses at the point of use, so the caller has to pass its
  // own wording.
  EXPECT_EQ(InterfaceTexts::TextOr(s.Msg_Quiz_ExitNoCheck, QStringLiteral("Built-in")), QStringLiteral("Built-in"));
  EXPECT_EQ(m.mnuFileMenu.Text(), QStringLiteral("Two"));
  // The help title is not taken over as written: &hELP_ comes out as &Help, the same as the
  // default title.
  EXPECT_EQ(m.mnuHelpMenu.Text(), QStringLiteral("&Help"));

  // Fresh objects, because the first pair has been altered. Empty content has to leave the
  // built-in titles and texts in place.
  MyMenuBar untouched;
  Settings defaults;
  InterfaceTexts::ApplyFile(QString(), defaults, &untouched, {});
  EXPECT_EQ(untouched.mnuFileMenu.Text(), QStringLiteral("&File"));
  EXPECT_EQ(untouched.mnuHelpMenu.Text(), QStringLiteral("&Help"));
  EXPECT_EQ(defaults.Message_QC_Correct, QStringLiteral("You answered this question correctly."));
}

// Gives the test a suite name of its own while keeping the set-up of LaunchTest.
class AltMenuFileTest : public LaunchTest {};

TEST_F(AltMenuFileTest, TheProgramFoldersFileRenamesMenusAndTheSearchPrompt) {
  // The menu bar belongs to the application object, not to this test, so the Contents title is
  // first set to a known value.
  MyMenuBar& m = AppObject().MyMenu();
  m.mnuContentsMenu.SetText(QStringLiteral("&Contents"));
  pages->launch().Read_AltMenuFile();  // no file yet
  EXPECT_EQ(m.mnuContentsMenu.Text(), QStringLiteral("&Contents"));
  EXPECT_EQ(m.mnuHelpMenu.Text(), QStringLiteral("&Help"));

  // The lines end in LF and the last has no line end. C3 A9 is the UTF-8 form of e-acute, so the
  // third text also shows how the file is decoded.
  Write(Program(QStringLiteral("altmenu.txt")),
        QByteArray("MNU_CONTENTS|Chapters\nMNU_SEARCH|Look up...\nMESSAGE_QC_YOURRESULTS|R\xC3\xA9sultats"));
  pages->launch().Read_AltMenuFile();
  EXPECT_EQ(m.mnuContentsMenu.Text(), QStringLiteral("Chapters"));
  // Here the prompt travels the whole way, from the file to the search field of the page.
  EXPECT_EQ(pages->tfSearch->text(), QStringLiteral("Look up..."));
  EXPECT_EQ(settings().Message_QC_YourResults, QString::fromUtf8("R\xC3\xA9sultats"));
}

}  // namespace
