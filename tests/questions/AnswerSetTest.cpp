// The check buttons of answer sets A, B and C: marks, boxes, the result message and the
// record in the tracking file; and the events of answer fields and check buttons.

#include <functional>

#include <QTimer>

#include "media/MediaWindows.h"
#include "platform/Wait.h"
#include "QuestionsFixture.h"
#include "window/Timer.h"

namespace {

using platform::Icon;

// Fills the answer fields of a page, releases the check button of a set and looks at what came of
// it: field colours, message boxes, the record in the tracking file or the score page. Sets A, B
// and C run through the same tests by way of member pointers. The settings decide where a result
// goes, and their DefinitionTerm acts as a busy token that can make a release do nothing. Scripted
// host and settings are shared within a test, so tests clear messages and reset switches between
// checks. The last tests cover focus, keys and pointer events of the fields and buttons.
const QColor kWhite(255, 255, 255);
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

// The record date and time of the scripted clock (15 March 2024, 10:30).
QString When() { return QStringLiteral("3/15/24|10:30 AM"); }

// Spells the built-in wording out by hand, so a change to the wording in the program shows up as a
// failure here.
QString Summary(int correct, int possible, const QString& score) {
  return QStringLiteral("You correctly answered %1 out of %2 questions.\n\nYour score is: %3\n\n")
      .arg(correct)
      .arg(possible)
      .arg(score);
}

// Member pointers let one loop drive three sets that have separate controls and handlers; they are
// applied to p() and q() at the point of use.
struct SetUnderTest {
  const char* name;
  std::array<EditFieldTag*, 20> PageAreaControls::*fields;
  StaticTextTag* PageAreaControls::*button;
  void (InPageQuestions::*check)(int, int);
};
const SetUnderTest kSets[] = {
    {"A", &PageAreaControls::txtAnswer, &PageAreaControls::cmdCheck, &InPageQuestions::cmdCheck_MouseUp},
    {"B", &PageAreaControls::txtAnswerB, &PageAreaControls::cmdCheckB, &InPageQuestions::cmdCheckB_MouseUp},
    {"C", &PageAreaControls::txtAnswerC, &PageAreaControls::cmdCheckC, &InPageQuestions::cmdCheckC_MouseUp},
};

class AnswerSetTest : public QuestionsTest {
 protected:
  // Set A as a page would place it: three questions at 0, 2 and 3 (1 has no question but
  // holds typing), and the check button titled "Quiz 1".
  void PlaceSetA() {
    // Field 0 is right after trimming and ignoring case, field 2 is blank and so wrong, and field
    // 3 is right because "~" splits first and leaves "y^z" whole. Field 1 has no Tag and does not
    // count. The result is 2 of 3, 66.67%.
    Fill(p().txtAnswer[0], "Paris^London", " london ");
    Fill(p().txtAnswer[1], "", "stray");
    Fill(p().txtAnswer[2], "PARIS", "");
    Fill(p().txtAnswer[3], "x~y^z", "y^z");
    p().cmdCheck->Tag = QStringLiteral("Quiz 1");
    p().cmdCheck->setEnabled(true);
  }
  static void Fill(EditFieldTag* f, const char* tag, const char* typed) {
    f->Tag = QString::fromUtf8(tag);
    f->setText(QString::fromUtf8(typed));
  }
  // For example "Quiz 1|3/15/24|10:30 AM|2|3|66.67%|". A record ends in a bar and not in a line
  // break, so two records stand directly one after the other.
  QString Record(const QString& title, int correct, int possible, const QString& score) const {
    return title + QLatin1Char('|') + When() + QStringLiteral("|%1|%2|").arg(correct).arg(possible) + score +
           QLatin1Char('|');
  }
};

}  // namespace

TEST_F(AnswerSetTest, CheckMarksScoresAndRecordsTheSet) {
  const QString path = CurrentFile();
  PlaceSetA();
  // This flag and the cursor below are set to values the check must undo, so the checks on the
  // common ending cannot pass by chance.
  settings().TrackingChoiceFlag = true;
  p().setCursor(Qt::IBeamCursor);
  // The pause that lets the marks be drawn is the reader window's own wait.
  bool pausedAsWindowWait = false;
  QTimer watch;
  // The check is a blocking call, so this timer can fire during it only if the check runs an event
  // loop. The |= keeps a single sighting, as later ticks may fall outside the wait.
  QObject::connect(&watch, &QTimer::timeout, [&] { pausedAsWindowWait |= platform::IsWaiting(&p()); });
  watch.start(5);

  q().cmdCheck_MouseUp(5, 5);
  watch.stop();
  EXPECT_TRUE(pausedAsWindowWait);

  EXPECT_EQ(Colour(p().txtAnswer[0]), kGreen);
  EXPECT_EQ(Colour(p().txtAnswer[1]), kWhite);  // no question: not marked
  EXPECT_EQ(Colour(p().txtAnswer[2]), kRed);
  EXPECT_EQ(Colour(p().txtAnswer[3]), kGreen);
  // Score and saving note must come in one box, not two.
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(LastMessage().text, Summary(2, 3, QStringLiteral("66.67%")) +
                                    QStringLiteral("Your data has been saved in:\n") + path);
  EXPECT_EQ(LastMessage().caption, QStringLiteral("Your Results"));
  EXPECT_EQ(LastMessage().icon, Icon::None);
  EXPECT_EQ(TextAt(path), QString::fromUtf8(kHeader) + Record(QStringLiteral("Quiz 1"), 2, 3, QStringLiteral("66.67%")));
  EXPECT_EQ(p().media().StopSoundVideoCount(), 1);
  // The common ending put everything back.
  EXPECT_TRUE(p().cmdCheck->isEnabled());
  EXPECT_TRUE(p().PollTimer->Enabled());
  EXPECT_TRUE(settings().DefinitionTerm.isEmpty());
  EXPECT_FALSE(settings().TrackingChoiceFlag);
  EXPECT_EQ(p().cursor().shape(), Qt::ArrowCursor);
  // The check changes no text or Tag.
  EXPECT_EQ(p().txtAnswer[1]->text(), QStringLiteral("stray"));
  EXPECT_EQ(p().cmdCheck->Tag, QStringLiteral("Quiz 1"));

  // A second check adds a second record.
  q().cmdCheck_MouseUp(5, 5);
  // The second release is taken because the first check emptied DefinitionTerm; with the button's
  // Tag still in it, the release would be ignored. The first record stays and the new one is
  // appended.
  EXPECT_EQ(TextAt(path), QString::fromUtf8(kHeader) + Record(QStringLiteral("Quiz 1"), 2, 3, QStringLiteral("66.67%")) +
                              Record(QStringLiteral("Quiz 1"), 2, 3, QStringLiteral("66.67%")));
}

TEST_F(AnswerSetTest, SetWithoutQuestionsRecordsZeroOfZero) {
  const QString path = CurrentFile();
  // No field has a Tag, so each set scores 0 of 0, and the records land in one file in the order
  // of the checks.
  for (const SetUnderTest& set : kSets) {
    (p().*set.button)->Tag = QStringLiteral("Empty ") + QLatin1String(set.name);
    (q().*set.check)(0, 0);
  }
  EXPECT_EQ(TextAt(path), QString::fromUtf8(kHeader) + Record(QStringLiteral("Empty A"), 0, 0, QStringLiteral(".00%")) +
                              Record(QStringLiteral("Empty B"), 0, 0, QStringLiteral(".00%")) +
                              Record(QStringLiteral("Empty C"), 0, 0, QStringLiteral(".00%")));
  // An unguarded 0 / 0 in floating point would print as NaN.
  for (const QString& t : Texts()) EXPECT_FALSE(t.contains(QStringLiteral("NaN"))) << t.toStdString();
}

TEST_F(AnswerSetTest, EachSetGradesOnlyItsOwnFields) {
  CurrentFile();
  // The three sets are filled before the first check. A check that also counted another set's
  // fields would report 2 or 3 questions instead of 1. Index 19 is the last of the 20 fields, so a
  // loop that stops short would find none.
  for (const SetUnderTest& set : kSets) {
    (p().*set.fields)[19]->Tag = QStringLiteral("yes");
    (p().*set.fields)[19]->setText(QStringLiteral("YES"));
  }
  for (const SetUnderTest& set : kSets) {
    host.host.messages.clear();
    (p().*set.button)->Tag = QStringLiteral("Set");
    (q().*set.check)(0, 0);
    ASSERT_EQ(host.host.messages.size(), 1) << set.name;
    // Only the start is compared, since the note about the tracking file follows the summary.
    EXPECT_TRUE(LastMessage().text.startsWith(Summary(1, 1, QStringLiteral("100.00%")))) << set.name;
  }
}

TEST_F(AnswerSetTest, RecordingOutcomes) {
  struct Case {
    const char* name;
    // A function and not a fixed string, because the paths in the message exist only once the row
    // has set up its files.
    std::function<QString(AnswerSetTest&)> prepare;  // returns the message expected ("" for none)
    // True if t.tk4 must hold the header and the new record; otherwise its bytes must be the same
    // as before the check.
    bool recorded;
    bool intoOther = false;  // the result went into "other.tk4"
  };
  const QString summary = Summary(2, 3, QStringLiteral("66.67%"));
  const QString header = QString::fromUtf8(kHeader);
  const Case cases[] = {
      {"no tracking file settled",
       [](AnswerSetTest& t) {
         t.CurrentFile();
         // An empty path is not the same as "none" in the next row: here no box appears, not even
         // the summary.
         settings().TrackingFilePath.clear();
         return QString();
       },
       false},
      {"working without a tracking file",
       [&](AnswerSetTest& t) {
         t.CurrentFile();
         settings().TrackingFilePath = QStringLiteral("none");
         return summary;
       },
       false},
      {"the pointer names a folder that is not there",
       [](AnswerSetTest& t) {
         t.CurrentFile();
         // The pointer is changed after CurrentFile has set up a working file. The box then holds
         // the error alone, without the summary.
         tracking::WritePointer(t.Path(QStringLiteral("gone/t.tk4")));
         return QStringLiteral("Cannot read Tracking data from: ") + settings().TrackingFilePath +
                QStringLiteral("\nCheck that the media is correctly inserted into the drive and try again.");
       },
       false},
      {"the tracking file is not there",
       [&](AnswerSetTest& t) {
         const QString path = t.CurrentFile();
         // The check must report the missing file and not create a new one; both byte snapshots of
         // this path have to be equal.
         QFile::remove(path);
         return summary + QStringLiteral("Your data could not be saved. The tracking file ") + path +
                QStringLiteral(" was not found.");
       },
       false},
      {"the setting is no tracking file, tracking on",
       [&](AnswerSetTest& t) {
         t.CurrentFile();
         // The path does not name a .tk4 file. With tracking on the summary gets a notice added;
         // the next row has the same path with tracking off and expects the summary alone.
         settings().TrackingFilePath = t.Path(QStringLiteral("results.txt"));
         return summary + settings().Message_QC_NoTracking;
       },
       false},
      {"the setting is no tracking file, tracking off",
       [&](AnswerSetTest& t) {
         t.CurrentFile();
         settings().TrackingFilePath = t.Path(QStringLiteral("results.txt"));
         settings().TrackingEnabled = false;
         return summary;
       },
       false},
      {"no pointer file: the student is told to choose a tracking file",
       [&](AnswerSetTest& t) {
         t.CurrentFile();
         // The setting still holds a path, but without the pointer file the result is not saved.
         tracking::PointerFile().Delete();
         return summary + QStringLiteral("Your data could not be saved. No tracking file is remembered; choose one in "
                                         "Tracking Options.");
       },
       false},
      {"the write fails",
       [&](AnswerSetTest& t) {
         const QString path = t.CurrentFile();
         // The hook answers false for whatever file is asked about, which makes the write fail
         // without touching file permissions. It stays in force until cleared, so the loop clears
         // it after the check.
         tracking::SetWriteCheck([](const platform::FolderItem&) { return false; });
         return summary + QStringLiteral("Your data could not be saved. The tracking file ") + path +
                QStringLiteral(" could not be written.");
       },
       false},
      {"the pointer names another tracking file: the result goes there",
       [&](AnswerSetTest& t) {
         t.CurrentFile();
         const QString other = t.Path(QStringLiteral("other.tk4"));
         // The other file starts with a header of its own, so the test can tell that the record
         // was appended and the header kept. As t.tk4 must stay unchanged, recorded is false in
         // this row.
         WriteTrackingFile(QStringLiteral("|Bo|Ray|S2|C|"), other);
         tracking::WritePointer(other);
         return summary + QStringLiteral("Your data has been saved in:\n") + other;
       },
       false, true},
      {"saved",
       [&](AnswerSetTest& t) { return summary + QStringLiteral("Your data has been saved in:\n") + t.CurrentFile(); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings, write hook, pointer file and messages are reset for each row, so no row depends on
    // the one before it.
    AppObject().settings = Settings();
    settings().ProgramFolder = platform::FolderItem(dir.path());
    settings().TrackingEnabled = true;
    tracking::SetWriteCheck(nullptr);
    tracking::PointerFile().Delete();
    host.host.messages.clear();
    PlaceSetA();
    // This must run before the snapshots below, because it creates, deletes or redirects the files
    // they read.
    const QString expected = c.prepare(*this);
    const QString path = Path(QStringLiteral("t.tk4"));
    const QByteArray before = Bytes(path);
    const QByteArray otherBefore = Bytes(Path(QStringLiteral("other.tk4")));

    q().cmdCheck_MouseUp(0, 0);

    // An empty expectation means that no box may appear, not that a box with empty text is
    // expected.
    if (expected.isEmpty()) {
      EXPECT_TRUE(host.host.messages.isEmpty());
    } else {
      ASSERT_EQ(host.host.messages.size(), 1);
      EXPECT_EQ(LastMessage().text, expected);
    }
    tracking::SetWriteCheck(nullptr);
    if (c.recorded)
      EXPECT_EQ(TextAt(path), header + Record(QStringLiteral("Quiz 1"), 2, 3, QStringLiteral("66.67%")));
    else
      EXPECT_EQ(Bytes(path), before);  // nothing recorded is lost, nothing is created
    if (c.intoOther)
      EXPECT_EQ(TextAt(Path(QStringLiteral("other.tk4"))),
                QStringLiteral("|Bo|Ray|S2|C|") + Record(QStringLiteral("Quiz 1"), 2, 3, QStringLiteral("66.67%")));
    else
      EXPECT_EQ(Bytes(Path(QStringLiteral("other.tk4"))), otherBefore);
    // The button and the token must be restored after failures too, or the next release would be
    // ignored.
    EXPECT_TRUE(p().cmdCheck->isEnabled());
    EXPECT_TRUE(settings().DefinitionTerm.isEmpty());
    // Removed so that the next row starts without it; its snapshot is compared in the rows that do
    // not write there.
    QFile::remove(Path(QStringLiteral("other.tk4")));
  }
}

TEST_F(AnswerSetTest, SetsBAndCKeepTheBuiltInSummaryWithoutATrackingFile) {
  Settings& s = settings();
  // Written with a capital here and as "none" in the outcomes test; both spellings mean working
  // without a tracking file.
  s.TrackingFilePath = QStringLiteral("None");
  s.Message_QC_CorrectlyAnswered = QStringLiteral("Richtig:");
  s.Message_QC_OutOf = QStringLiteral("von");
  s.Message_QC_Questions = QStringLiteral("Fragen.");
  s.Message_QC_YourScoreIs = QStringLiteral("Note:");
  s.Message_QC_YourResults = QStringLiteral("Ergebnis");
  const QString own = QStringLiteral("Richtig: 0 von 0 Fragen.\n\nNote: .00%\n\n");
  const QString fixed = Summary(0, 0, QStringLiteral(".00%"));
  // Only set A takes its summary from the settings; B and C keep the built-in English. The caption
  // comes from the settings for all three.
  const QString expected[] = {own, fixed, fixed};
  for (int i = 0; i < 3; ++i) {
    (p().*kSets[i].button)->Tag = QStringLiteral("T");
    (q().*kSets[i].check)(0, 0);
    EXPECT_EQ(LastMessage().text, expected[i]) << kSets[i].name;
    EXPECT_EQ(LastMessage().caption, QStringLiteral("Ergebnis"));
  }
}

TEST_F(AnswerSetTest, OneBoxPerQuestionWhenNotCheckedAtOnce) {
  Settings& s = settings();
  s.conf_VLR_CheckQCOnce = false;
  s.TrackingFilePath = QStringLiteral("None");
  PlaceSetA();
  q().cmdCheck_MouseUp(0, 0);

  // A reference and not a copy: after each clear() below, m[0] is the first message of the next
  // check.
  const auto& m = host.host.messages;
  // Three questions and the summary make four boxes. Field 1 has no question and gets none, so
  // m[1] belongs to field 2 and m[2] to field 3.
  ASSERT_EQ(m.size(), 4);
  EXPECT_EQ(m[0].text, QStringLiteral("You answered this question correctly."));
  EXPECT_EQ(m[0].caption, QStringLiteral("Correct"));
  EXPECT_EQ(m[0].icon, Icon::Note);
  EXPECT_EQ(m[1].text, QStringLiteral("The correct answer was: PARIS"));
  EXPECT_EQ(m[1].caption, QStringLiteral("Incorrect"));
  EXPECT_EQ(m[1].icon, Icon::Stop);
  EXPECT_EQ(m[2].caption, QStringLiteral("Correct"));
  EXPECT_EQ(m[3].text, Summary(2, 3, QStringLiteral("66.67%")));
  // In this mode the boxes take the place of the colours, so the fields stay white.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Colour(p().txtAnswer[i]), kWhite) << i;

  // The wrong-answer box names every accepted answer, or the first alone.
  host.host.messages.clear();
  // Makes the first field wrong, so its box with both accepted answers comes first.
  p().txtAnswer[0]->setText(QStringLiteral("Rome"));
  q().cmdCheck_MouseUp(0, 0);
  EXPECT_EQ(m[0].text, QStringLiteral("The correct answer was: Paris or London"));
  host.host.messages.clear();
  s.QCShowBestAnswer = true;
  q().cmdCheck_MouseUp(0, 0);
  EXPECT_EQ(m[0].text, QStringLiteral("The correct answer was: Paris"));
}

TEST_F(AnswerSetTest, TitleAndSwitchesDecideWhereTheResultGoes) {
  const QString path = CurrentFile();
  const QByteArray before = Bytes(path);
  PlaceSetA();

  // "_" grades and marks but neither shows nor records.
  p().cmdCheck->Tag = QStringLiteral("_");
  q().cmdCheck_MouseUp(0, 0);
  EXPECT_TRUE(host.host.messages.isEmpty());
  // The red field shows that the grading ran, although nothing was shown or recorded.
  EXPECT_EQ(Colour(p().txtAnswer[2]), kRed);

  // The score page instead of the record.
  QDir(dir.path()).mkpath(QStringLiteral("pbrowser"));
  QFile templ(Path(QStringLiteral("pbrowser/saveitORG.htm")));
  ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
  // The placeholders are replaced by title, correct count and question count. The template has no
  // line break at its end, but the finished page has one.
  templ.write("#QuizTitle#|#qcTotalCorrect#|#qcTotalPoints#");
  templ.close();
  SetSupportBaseFolder(platform::FolderItem(dir.path()));
  settings().SaveResultsAsHTML = true;
  p().cmdCheck->Tag = QStringLiteral("Quiz 1");
  q().cmdCheck_MouseUp(0, 0);
  // Put back to an empty item so that the temporary folder does not stay set after this test.
  SetSupportBaseFolder(platform::FolderItem());
  EXPECT_EQ(Bytes(Path(QStringLiteral("pbrowser/saveit.htm"))), QByteArray("Quiz 1|2|3\n"));
  EXPECT_EQ(host.host.openedUrls, QList<QUrl>{QUrl::fromLocalFile(Path(QStringLiteral("pbrowser/saveit.htm")))});
  EXPECT_TRUE(host.host.messages.isEmpty());
  // The snapshot dates from before both checks, so neither "_" nor the score page may have written
  // a record.
  EXPECT_EQ(Bytes(path), before);

  // Marks removed at the end.
  settings().conf_VLR_ClearQCOnExit = true;
  q().cmdCheck_MouseUp(0, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Colour(p().txtAnswer[i]), kWhite) << i;
}

TEST_F(AnswerSetTest, BusyTokenIgnoresTheRelease) {
  CurrentFile();
  PlaceSetA();
  // The button's own Tag in any case: the check of this set is still running.
  settings().DefinitionTerm = QStringLiteral("QUIZ 1");
  // "QUIZ 1" equals the Tag "Quiz 1" apart from case, so the handler leaves before its first
  // effect: even the sound is not stopped.
  q().cmdCheck_MouseUp(0, 0);
  EXPECT_TRUE(host.host.messages.isEmpty());
  EXPECT_EQ(p().media().StopSoundVideoCount(), 0);
  EXPECT_EQ(Colour(p().txtAnswer[0]), kWhite);

  // A button without a title does nothing while the token is empty.
  settings().DefinitionTerm.clear();
  p().cmdCheck->Tag.clear();
  // The same comparison applies: an empty Tag equals the empty token, so the release counts as
  // busy.
  q().cmdCheck_MouseUp(0, 0);
  EXPECT_TRUE(host.host.messages.isEmpty());

  // Another key in the token (a hotspot was clicked): the check runs.
  settings().DefinitionTerm = QStringLiteral("3.pag");
  p().cmdCheck->Tag = QStringLiteral("Quiz 1");
  q().cmdCheck_MouseUp(0, 0);
  EXPECT_EQ(host.host.messages.size(), 1);
}

// ---- Field and button events ----

TEST_F(AnswerSetTest, FocusCodesOfTheAnswerFields) {
  // The code is a base plus the index: 20 for txtAnswer, 40 for txtAnswerB, 60 for txtAnswerC and
  // 80 for txtQCM, so txtAnswerC 19 gives 79. txtQCM 19 gives 99, the number that also stands for
  // the page field.
  const struct {
    void (InPageQuestions::*gotFocus)(int);
    std::array<EditFieldTag*, 20> PageAreaControls::*fields;
    int index;
    int code;
  } cases[] = {
      {&InPageQuestions::txtAnswer_GotFocus, &PageAreaControls::txtAnswer, 0, 20},
      {&InPageQuestions::txtAnswer_GotFocus, &PageAreaControls::txtAnswer, 19, 39},
      {&InPageQuestions::txtAnswerB_GotFocus, &PageAreaControls::txtAnswerB, 0, 40},
      {&InPageQuestions::txtAnswerC_GotFocus, &PageAreaControls::txtAnswerC, 19, 79},
      {&InPageQuestions::txtQCM_GotFocus, &PageAreaControls::txtQCM, 0, 80},
      {&InPageQuestions::txtQCM_GotFocus, &PageAreaControls::txtQCM, 18, 98},
      {&InPageQuestions::txtQCM_GotFocus, &PageAreaControls::txtQCM, 19, 99},
  };
  const int barBottom = WindowTop(p().buttonbar) + p().buttonbar->height();
  for (const auto& c : cases) {
    EditFieldTag* field = (p().*c.fields)[c.index];
    SetWindowTop(field, barBottom);  // at the toolbar's edge: on the page
    // A non-empty token, so the check below shows that focus on a visible field clears it.
    settings().DefinitionTerm = QStringLiteral("SaveIssue");
    (q().*c.gotFocus)(c.index);
    EXPECT_EQ(settings().FocusedFieldCode, c.code);
    EXPECT_TRUE(settings().DefinitionTerm.isEmpty()) << c.code;
  }
}

TEST_F(AnswerSetTest, FieldUnderTheToolbarPassesTheFocusOn) {
  p().show();
  const int barBottom = WindowTop(p().buttonbar) + p().buttonbar->height();
  // One pixel above the toolbar's lower edge is the closest position that counts as covered;
  // exactly at the edge still counts as on the page, as the test before shows.
  for (const int top : {barBottom - 1, -8000}) {
    for (void (InPageQuestions::*gotFocus)(int) :
         {&InPageQuestions::txtAnswer_GotFocus, &InPageQuestions::txtAnswerB_GotFocus,
          &InPageQuestions::txtAnswerC_GotFocus, &InPageQuestions::txtQCM_GotFocus}) {
      // Field 3 of each array is moved, so the one belonging to the handler under test is covered
      // whichever handler runs.
      for (EditFieldTag* f : {p().txtAnswer[3], p().txtAnswerB[3], p().txtAnswerC[3], p().txtQCM[3]})
        SetWindowTop(f, top);
      // Focus starts on another field, so finding it on efPage afterwards is the work of the
      // handler.
      p().txtAnswer[0]->setFocus();
      settings().DefinitionTerm = QStringLiteral("SaveIssue");
      (q().*gotFocus)(3);
      EXPECT_EQ(settings().FocusedFieldCode, 99);
      EXPECT_EQ(p().focusWidget(), p().efPage);
      // Unlike focus on a visible field, a focus that is passed on leaves the token alone.
      EXPECT_EQ(settings().DefinitionTerm, QStringLiteral("SaveIssue"));
    }
  }
}

TEST_F(AnswerSetTest, PointerAndKeysOverFieldsAndButtons) {
  Settings& s = settings();
  using Exit = void (InPageQuestions::*)(int);
  using Key = bool (InPageQuestions::*)(int, const QString&);
  // This array and the two below list the fields in the same order, so index i means one field
  // kind throughout the loop.
  const Exit exits[] = {&InPageQuestions::txtAnswer_MouseExit, &InPageQuestions::txtAnswerB_MouseExit,
                        &InPageQuestions::txtAnswerC_MouseExit, &InPageQuestions::txtQCM_MouseExit};
  const Exit enters[] = {&InPageQuestions::txtAnswer_MouseEnter, &InPageQuestions::txtAnswerB_MouseEnter,
                         &InPageQuestions::txtAnswerC_MouseEnter, &InPageQuestions::txtQCM_MouseEnter};
  const Key keys[] = {&InPageQuestions::txtAnswer_KeyDown, &InPageQuestions::txtAnswerB_KeyDown,
                      &InPageQuestions::txtAnswerC_KeyDown, &InPageQuestions::txtQCM_KeyDown};
  for (int i = 0; i < 4; ++i) {
    (q().*enters[i])(2);
    EXPECT_EQ(p().cursor().shape(), Qt::IBeamCursor);
    s.FocusedFieldCode = 99;  // the page field has the focus: the code still drops
    (q().*exits[i])(2);
    EXPECT_EQ(s.FocusedFieldCode, 0);
    EXPECT_EQ(p().cursor().shape(), Qt::ArrowCursor);

    s.AuthoringMode = false;
    // False lets the key go on to the field. In authoring mode the handler returns true and so
    // swallows the key, Enter included.
    EXPECT_FALSE((q().*keys[i])(2, QStringLiteral("a")));
    s.AuthoringMode = true;
    EXPECT_TRUE((q().*keys[i])(2, QStringLiteral("a")));
    EXPECT_TRUE((q().*keys[i])(2, QString(QChar(13))));
    // The count runs on across the loop: two swallowed keys for each field kind, so 2, 4, 6 and 8.
    // The key let through does not beep.
    EXPECT_EQ(host.host.beepCount, 2 * (i + 1));
  }
  EXPECT_TRUE(host.host.messages.isEmpty());

  // Check and save buttons claim every press, in authoring mode too, and pass the wheel on.
  InPageQuestions& h = q();
  const std::function<bool()> downs[] = {[&] { return h.cmdCheck_MouseDown(1, 1); },
                                         [&] { return h.cmdCheckB_MouseDown(1, 1); },
                                         [&] { return h.cmdCheckC_MouseDown(1, 1); },
                                         [&] { return h.cmdSave_MouseDown(1, 1); }};
  const std::function<bool()> wheels[] = {[&] { return h.cmdCheck_MouseWheel(1, 1, 0, 2); },
                                          [&] { return h.cmdCheckB_MouseWheel(1, 1, 0, 2); },
                                          [&] { return h.cmdCheckC_MouseWheel(1, 1, 0, 2); },
                                          [&] { return h.cmdSave_MouseWheel(1, 1, 0, 2); }};
  // Authoring mode is still on from the loop above, which is the harder case for the presses. True
  // claims the event and false passes it on.
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(downs[i]());
    EXPECT_FALSE(wheels[i]());
  }
  h.cmdCheckB_MouseEnter();
  EXPECT_EQ(p().cursor().shape(), Qt::PointingHandCursor);
  h.cmdCheckB_MouseExit();
  EXPECT_EQ(p().cursor().shape(), Qt::ArrowCursor);
}
