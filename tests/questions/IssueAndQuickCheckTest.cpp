// The issue questions' save button and the quick-check message fields.

#include <QTest>

#include <functional>

#include "media/MediaWindows.h"
#include "QuestionsFixture.h"
#include "tracking/TrackingReport.h"

namespace {

using platform::Icon;

// Ends the three expected messages that begin "Your data could not be saved."; the missing-folder
// and "None" messages come without it.
const QString kNotSavedTail = QStringLiteral(
    "\n\nTo save results, insert the media containing your tracking file or click File, Change Tracking Options to "
    "select a tracking file.");
// Expected whenever a click finds DefinitionTerm still at "SaveIssue" from an earlier click.
const QString kRefusal = QStringLiteral("Only the first response to each issue question will be saved or consolidated.");

class IssueTest : public QuestionsTest {
 protected:
  void SetUp() override {
    // The base set-up opens the reader window, so it has to run before the buttons are given new
    // parents.
    QuestionsTest::SetUp();
    // Each triple in its own canvas, as the page's loading puts them: one exclusive group.
    for (int i = 0; i < PageAreaControls::kIssueCount; ++i)
      for (RadioButton* b : {p().rbYes[i], p().rbNo[i], p().rbNotsure[i]}) b->setParent(p().Issues[i]);
    // The entry's page is CurPage less FMPages: 15 - 3 gives the "Page 12" that Entry() expects.
    p().CurPage = 15;
    p().FMPages = 3;
    p().cmdSave->setEnabled(true);
  }
  // Questions 0 to 2 on the page, answered yes, left open and not sure.
  void AnswerThree() {
    // Visible questions are the ones that count. Each gives one digit in the entry: yes 1, left
    // open 0, not sure 3, hence the "103" in Entry().
    for (int i = 0; i < 3; ++i) p().Issues[i]->setVisible(true);
    p().rbYes[0]->setChecked(true);
    p().rbNotsure[2]->setChecked(true);
  }
  QString Entry() const { return QStringLiteral("BIOIssue: Page 12|3/15/24|") + Time() + QStringLiteral("|||103|"); }
  static QString Time() { return QStringLiteral("10:30 AM"); }
  QString Saved(const QString& path) const {
    return QStringLiteral("Your responses have been saved in:\n") + path +
           QStringLiteral("\n\nYour Issue responses will not be displayed in your tracking report.\n\nYour Issue "
                          "responses will be anonymously consolidated with Issue responses from other students.");
  }
};

}  // namespace

TEST_F(IssueTest, SaveAppendsOneEntryLeftOutOfTheReport) {
  const QString path = CurrentFile();
  AnswerThree();
  q().cmdSave_MouseUp(0, 0);

  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(LastMessage().text, Saved(path));
  EXPECT_EQ(LastMessage().caption, QStringLiteral("Your Results"));
  const QString text = TextAt(path);
  // The entry follows the header directly, with no separator of its own, and the header is kept:
  // the save appends and does not rewrite.
  EXPECT_EQ(text, QString::fromUtf8(kHeader) + Entry());
  EXPECT_EQ(p().media().StopSoundVideoCount(), 1);
  EXPECT_TRUE(p().cmdSave->isEnabled());
  EXPECT_EQ(p().rbYes[0]->isChecked(), true);  // answers stay

  // The same text that was just saved goes through the report, so the entry is known to be in the
  // input and must be dropped on the way out.
  const QString report = TrackingReportLines(text, QStringLiteral("Book"), path, host.host.Now(), settings()).join('\n');
  EXPECT_FALSE(report.contains(QStringLiteral("Issue"))) << report.toStdString();

  // Refused until something else takes the last-action key; then a second entry.
  q().cmdSave_MouseUp(0, 0);
  // The refused click beeps and writes nothing: three clicks in this test leave two entries at the
  // end.
  EXPECT_EQ(LastMessage().text, kRefusal);
  EXPECT_EQ(host.host.beepCount, 1);
  settings().DefinitionTerm.clear();  // a click on the page canvas
  q().cmdSave_MouseUp(0, 0);
  EXPECT_EQ(TextAt(path), QString::fromUtf8(kHeader) + Entry() + Entry());
}

// Runs each way a save can end without an entry. Whatever the outcome, the file must stay as it
// was and DefinitionTerm must become "SaveIssue", so even a failed save uses up the click.
TEST_F(IssueTest, Outcomes) {
  struct Case {
    const char* name;
    // Runs after the common reset and AnswerThree(), so a case only has to undo or break what it
    // is about.
    std::function<void(IssueTest&)> prepare;
    QString message;  // "" for none
    QString caption;
    // False in one case only, the pointer into a missing folder; after the other failures the
    // student can still press the button.
    bool saveEnabledAfter;
  };
  // The missing-folder message names this path too, although the pointer file then says
  // "gone/t.tk4".
  const QString path = Path(QStringLiteral("t.tk4"));
  const QString yours = QStringLiteral("Your Results");
  const Case cases[] = {
      {"no question answered",
       [](IssueTest& t) {
         // These are the two buttons AnswerThree() checks; with both cleared the three visible
         // questions are all open.
         for (RadioButton* b : {t.p().rbYes[0], t.p().rbNotsure[2]}) {
           // An exclusive button cannot be unchecked by itself.
           b->setAutoExclusive(false);
           b->setChecked(false);
           b->setAutoExclusive(true);
         }
       },
       QStringLiteral("No issue response to be saved."), QString(), true},
      {"the pointer names a folder that is not there",
       [](IssueTest& t) { tracking::WritePointer(t.Path(QStringLiteral("gone/t.tk4"))); },
       QStringLiteral("Cannot read Tracking data from: ") + path +
           QStringLiteral("\nCheck that the media is correctly inserted into the drive and try again."),
       QString(), false},
      {"no pointer file: the student is told to choose a tracking file",
       [](IssueTest&) { tracking::PointerFile().Delete(); },
       QStringLiteral("Your data could not be saved. No tracking file is remembered; choose one in Tracking Options.") +
           kNotSavedTail,
       yours, true},
      {"an unreadable tracking file",
       [](IssueTest& t) {
         QFile f(t.Path(QStringLiteral("t.tk4")));
         // A failed ASSERT_TRUE leaves only this lambda; the loop below would still go on to the
         // click.
         ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         f.write("not a tracking file");
       },
       QStringLiteral("Your data could not be saved. The file ") + path +
           QStringLiteral(" does not read as a tracking file.") + kNotSavedTail,
       yours, true},
      {"the write fails",
       [](IssueTest&) { tracking::SetWriteCheck([](const platform::FolderItem&) { return false; }); },
       QStringLiteral("Your data could not be saved. The tracking file ") + path +
           QStringLiteral(" could not be written.") + kNotSavedTail,
       yours, true},
      {"no tracking file chosen, tracking on", [](IssueTest&) { settings().TrackingFilePath = QStringLiteral("None"); },
       QStringLiteral("Your results have not been saved. You have not selected a Tracking file or you have turned "
                      "tracking off.\n"),
       QString(), true},
      {"no tracking file chosen, tracking off",
       [](IssueTest&) {
         // Both "None" cases write nothing; the tracking switch decides whether the student is
         // told so or the click stays silent.
         settings().TrackingFilePath = QStringLiteral("None");
         settings().TrackingEnabled = false;
       },
       QString(), QString(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings().TrackingEnabled = true;
    // Every case ends with "SaveIssue" here, so without the reset the second case on would meet
    // the refusal instead of its own outcome.
    settings().DefinitionTerm.clear();
    // Lifts the failing check that the "write fails" case installs, which would otherwise stay in
    // force for the cases after it.
    tracking::SetWriteCheck(nullptr);
    host.host.messages.clear();
    p().cmdSave->setEnabled(true);
    // Puts back a good file before prepare damages it, since the cases share one path.
    CurrentFile();
    AnswerThree();
    c.prepare(*this);
    // Read after prepare, so the unreadable file is compared with its damaged content and not with
    // the header.
    const QByteArray before = Bytes(path);

    q().cmdSave_MouseUp(0, 0);

    if (c.message.isEmpty()) {
      EXPECT_TRUE(host.host.messages.isEmpty());
    } else {
      // Stops the test here if no message came, because LastMessage() takes the last element of
      // the list.
      ASSERT_EQ(host.host.messages.size(), 1);
      EXPECT_EQ(LastMessage().text, c.message);
      EXPECT_EQ(LastMessage().caption, c.caption);
    }
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(p().cmdSave->isEnabled(), c.saveEnabledAfter);
    EXPECT_EQ(settings().DefinitionTerm, QStringLiteral("SaveIssue"));
  }
  // After "No issue response to be saved." the next click is refused too.
  tracking::SetWriteCheck(nullptr);
  host.host.messages.clear();
  settings().DefinitionTerm.clear();
  // The checked buttons stay checked, but hidden questions do not count. The last case also left
  // tracking off with "None" chosen, and the message still comes, so the answers are looked at
  // before the tracking settings.
  for (int i = 0; i < PageAreaControls::kIssueCount; ++i) p().Issues[i]->setVisible(false);
  q().cmdSave_MouseUp(0, 0);
  q().cmdSave_MouseUp(0, 0);
  EXPECT_EQ(Texts(), (QStringList{QStringLiteral("No issue response to be saved."), kRefusal}));
}

TEST_F(IssueTest, PathEndingInTk4InAnyCasePasses) {
  // The mixed-case ending "tK4" must be accepted just as "tk4" is.
  const QString path = CurrentFile(QString::fromUtf8(kHeader), QStringLiteral("t.tK4"));
  AnswerThree();
  q().cmdSave_MouseUp(0, 0);
  EXPECT_EQ(LastMessage().text, Saved(path));
}

// ---- Quick-check fields ----

TEST_F(QuestionsTest, ReturnInAQuickCheckFieldShowsItsMessage) {
  EditFieldTag* f = p().txtQCM[4];
  // Holds markup and a bare ampersand, to show that the message passes the tag on unescaped and
  // unstripped.
  f->Tag = QStringLiteral("<b>Tip</b> & <img src=x> more");
  const QString ret(QChar(13));

  EXPECT_FALSE(q().txtQCM_KeyDown(4, ret));  // empty field: nothing to show
  f->setText(QStringLiteral("x"));
  EXPECT_FALSE(q().txtQCM_KeyDown(4, QStringLiteral("a")));
  // Only character 13 triggers the message; a letter or character 3 does not.
  EXPECT_FALSE(q().txtQCM_KeyDown(4, QString(QChar(3))));
  EXPECT_TRUE(host.host.messages.isEmpty());
  EXPECT_FALSE(q().txtQCM_KeyDown(4, ret));
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(LastMessage().text, f->Tag);  // exactly, whatever was typed

  settings().AuthoringMode = true;
  // In authoring mode the handler returns true and beeps instead of showing the message, so the
  // count stays at one.
  EXPECT_TRUE(q().txtQCM_KeyDown(4, ret));
  EXPECT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.beepCount, 1);
}

TEST_F(QuestionsTest, TypedReturnReachesTheQuickCheckHandler) {
  EditFieldTag* f = p().txtQCM[0];
  f->Tag = QStringLiteral("Igneous rock forms from magma.");
  f->setVisible(true);
  p().show();
  f->setFocus();
  QTest::keyClicks(f, QStringLiteral("lava"));
  // Goes through the widget's real key event, where the tests above call the handler directly. The
  // Return must show the tag and leave the typed text alone.
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_EQ(f->text(), QStringLiteral("lava"));
  EXPECT_EQ(Texts(), QStringList{f->Tag});
}
