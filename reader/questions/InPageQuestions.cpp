/*
 * Reacts to the pointer, focus and keys on the question controls of the reader page. Getting the
 * focus stores a field code in the shared settings; releasing a check button sends its set to
 * CheckSet, which grades and marks the fields and then either shows the score page or hands the
 * counts to RecordResult. The save button turns the issue choices into an entry for the same
 * tracking writer. DefinitionTerm in the settings links these paths: it marks the check or save
 * that has been started, and entering a field clears it.
 */
#include "InPageQuestions.h"

#include <QColor>
#include <QPointer>

#include <algorithm>

#include "app/App.h"
#include "platform/Host.h"
#include "platform/Wait.h"
#include "questions/AnswerChecking.h"
#include "questions/IssueResponses.h"
#include "quizzes/LocalHtmlPages.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingText.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"
#include "media/MediaWindows.h"
#include "window/Pages.h"
#include "window/Timer.h"

namespace {

using platform::Buttons;
using platform::Icon;
using tracking::Eol;

const QColor kWhite(255, 255, 255);
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

const QString kSaveIssueKey = QStringLiteral("SaveIssue");

// Used for marker and path comparisons, where "none" and "None" must count as the same.
bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Shows the configured path, because the callers come here when the remembered item is null and
// can give no path of its own.
QString CannotReadMessage() {
  return QStringLiteral("Cannot read Tracking data from: ") + settings().TrackingFilePath + Eol() +
         QStringLiteral("Check that the media is correctly inserted into the drive and try again.");
}

// Begins with two line ends, so it can be appended directly to the sentence that tells of the
// failure.
QString ToSaveResultsText() {
  return Eol() + Eol() +
         QStringLiteral("To save results, insert the media containing your tracking file or click File, Change "
                        "Tracking Options to select a tracking file.");
}

}  // namespace

// An AnswerSet refers to the page's own field array and button, so it must not outlive the page.
InPageQuestions::AnswerSet InPageQuestions::SetA() { return {pages_.txtAnswer, pages_.cmdCheck, false}; }
InPageQuestions::AnswerSet InPageQuestions::SetB() { return {pages_.txtAnswerB, pages_.cmdCheckB, true}; }
InPageQuestions::AnswerSet InPageQuestions::SetC() { return {pages_.txtAnswerC, pages_.cmdCheckC, true}; }

void InPageQuestions::SetCursor(Qt::CursorShape shape) { pages_.setCursor(shape); }

// Decides whether a field may keep the focus it just got. Both positions come from WindowTop, so
// they can be compared even though the field and the toolbar may have different parents.
void InPageQuestions::FieldGotFocus(EditFieldTag* field, int code) {
  Settings& s = settings();
  const int barBottom = WindowTop(pages_.buttonbar) + pages_.buttonbar->height();
  // Only the field's top edge counts: with the toolbar's bottom at 40, a field at 39 is turned
  // away and one at 40 is accepted.
  if (WindowTop(field) < barBottom) {
    // A field scrolled under the toolbar must not take typing meant for the page.
    s.FocusedFieldCode = 99;
    pages_.efPage->setFocus();
    return;
  }
  s.FocusedFieldCode = code;
  // CheckSet and cmdSave_MouseUp recognise a repeated release by this text, so clearing it lets
  // the next release through.
  s.DefinitionTerm.clear();
}

// The KeyDown handlers return this result, so in authoring mode the key is kept out of the field
// and a beep tells why nothing appears.
bool InPageQuestions::RefuseKeyInAuthoring() {
  if (!settings().AuthoringMode) return false;
  platform::host().Beep();
  return true;
}

// ---- Answer fields ----

void InPageQuestions::txtAnswer_MouseExit(int) {
  // The field code is reset when the pointer leaves, not when the focus goes: the LostFocus
  // handlers do nothing.
  SetCursor(Qt::ArrowCursor);
  settings().FocusedFieldCode = 0;
}
// The bases of the three sets lie 20 apart, which matches their arrays of 20 fields: set A uses 20
// to 39, set B 40 to 59 and set C 60 to 79. A larger array would make the ranges overlap.
void InPageQuestions::txtAnswer_GotFocus(int index) { FieldGotFocus(pages_.txtAnswer[index], 20 + index); }
void InPageQuestions::txtAnswer_MouseEnter(int) { SetCursor(Qt::IBeamCursor); }
bool InPageQuestions::txtAnswer_KeyDown(int, const QString&) { return RefuseKeyInAuthoring(); }
void InPageQuestions::txtAnswer_LostFocus(int) {}

void InPageQuestions::txtAnswerB_MouseExit(int) {
  SetCursor(Qt::ArrowCursor);
  settings().FocusedFieldCode = 0;
}
void InPageQuestions::txtAnswerB_GotFocus(int index) { FieldGotFocus(pages_.txtAnswerB[index], 40 + index); }
void InPageQuestions::txtAnswerB_MouseEnter(int) { SetCursor(Qt::IBeamCursor); }
bool InPageQuestions::txtAnswerB_KeyDown(int, const QString&) { return RefuseKeyInAuthoring(); }
void InPageQuestions::txtAnswerB_LostFocus(int) {}

void InPageQuestions::txtAnswerC_MouseExit(int) {
  SetCursor(Qt::ArrowCursor);
  settings().FocusedFieldCode = 0;
}
void InPageQuestions::txtAnswerC_GotFocus(int index) { FieldGotFocus(pages_.txtAnswerC[index], 60 + index); }
void InPageQuestions::txtAnswerC_MouseEnter(int) { SetCursor(Qt::IBeamCursor); }
bool InPageQuestions::txtAnswerC_KeyDown(int, const QString&) { return RefuseKeyInAuthoring(); }
void InPageQuestions::txtAnswerC_LostFocus(int) {}

// ---- Quick-check fields ----

void InPageQuestions::txtQCM_MouseExit(int) {
  SetCursor(Qt::ArrowCursor);
  settings().FocusedFieldCode = 0;
}
// Field 19 gets 99, the code that also means "no field": the keyboard poller relies on
// this range.
void InPageQuestions::txtQCM_GotFocus(int index) { FieldGotFocus(pages_.txtQCM[index], 80 + index); }
void InPageQuestions::txtQCM_MouseEnter(int) { SetCursor(Qt::IBeamCursor); }
bool InPageQuestions::txtQCM_KeyDown(int index, const QString& key) {
  // The authoring test comes first, so Return cannot bring up the answer box while a page is being
  // authored.
  if (RefuseKeyInAuthoring()) return true;
  const EditFieldTag* field = pages_.txtQCM[index];
  // Code 13 is the carriage return. It shows the field's tag only once something has been typed,
  // and the key test for empty text must stay in front of at(0). The handler then returns false,
  // so the key still reaches the field.
  if (!key.isEmpty() && key.at(0).unicode() == 13 && !field->text().isEmpty()) platform::host().MsgBox(field->Tag);
  return false;
}
void InPageQuestions::txtQCM_LostFocus(int) {}
void InPageQuestions::txtQCM_KeyUp(int, const QString&) {}

// ---- Check buttons ----

void InPageQuestions::CheckSet(const AnswerSet& set) {
  // Works in a fixed order: block further releases, grade all fields, show the marks one by one,
  // wait for drawing, report the result, then lift the block. Grading is finished before the first
  // box opens, and the reporting uses only those stored counts.
  Settings& s = settings();
  platform::Host& host = platform::host();
  StaticTextTag* button = set.button;
  // A release that arrives while this set's check runs (the boxes let events through).
  if (SameText(s.DefinitionTerm, button->Tag)) return;
  // Polling, the button and the marker are all set before anything below lets events through. The
  // end of the method restores all three, so a new early return has to consider them too.
  pages_.PollTimer->SetEnabled(false);
  button->setEnabled(false);
  s.DefinitionTerm = button->Tag;
  pages_.media().StopSoundVideo();
  // Taken before the boxes, so the record carries the time of the check and not the time at which
  // the student closed the last box.
  const QDateTime when = host.Now();

  // txtAnswerCount serves as the highest index, not as a number of fields: 3 means fields 0 to 3.
  // The cap keeps it inside the array, so 25 becomes 19, and -1 leaves every loop below without a
  // pass. All three sets share this value.
  const int last = std::min(pages_.txtAnswerCount, int(set.fields.size()) - 1);
  // Removes marks that an earlier check may have left, so that old and new colours do not mix
  // while the marks appear one by one.
  for (int i = 0; i <= last; ++i) design::SetBackColour(set.fields[i], kWhite);
  // Tags and typed texts are copied here; typing that gets through while a box is open no longer
  // changes the score.
  QList<questions::Answer> answers;
  for (int i = 0; i <= last; ++i) answers.append({set.fields[i]->Tag, set.fields[i]->text()});
  const questions::SetResult result = questions::GradeSet(answers);

  for (int i = 0; i <= last; ++i) {
    EditFieldTag* field = set.fields[i];
    const questions::Mark mark = result.marks[i];
    // A field without a tag gets neither colour nor box.
    if (mark == questions::Mark::None) continue;
    const bool right = mark == questions::Mark::Right;
    design::SetBackColour(field, right ? kGreen : kRed);
    // Lets the new colour be drawn before a box opens on top of the page.
    App::DoEvents();
    // With conf_VLR_CheckQCOnce set, no box interrupts the marking and the colours stay side by
    // side. Otherwise each field has its own box and turns white again once that is closed, so one
    // mark shows at a time.
    if (!s.conf_VLR_CheckQCOnce) {
      if (right)
        host.MsgBox(s.Message_QC_Correct, Icon::Note, Buttons::Ok, s.Message_QC_CorrectTitle);
      else
        host.MsgBox(s.Message_QC_Incorrect + QLatin1Char(' ') +
                        questions::AcceptedAnswersText(field->Tag, s.QCShowBestAnswer),
                    Icon::Stop, Buttons::Ok, s.Message_QC_IncorrectTitle);
      design::SetBackColour(field, kWhite);
    }
    App::DoEvents();
  }

  SetCursor(Qt::WaitCursor);
  // Five ticks, so that the marks and the wait cursor are drawn before the result box: the
  // reader window's own wait, so that the window is not deleted meanwhile.
  {
    // The page can be deleted during the wait, and the QPointer then becomes null. After that
    // neither pages_ nor the button may be touched, which is why the return skips the restoring
    // steps at the end.
    QPointer<Pages> self(&pages_);
    platform::Wait drawn(&pages_);
    drawn.SetDeadline(84);
    if (drawn.Run() == platform::WaitEnd::OwnerGone || !self || s.ShuttingDown) return;
  }

  const QString title = button->Tag;
  // A button tagged "_" asks for marking only: the fields have been coloured and explained, but no
  // score is shown or recorded.
  if (title != QLatin1String("_")) {
    // The score page takes the place of the tracking record; one check never produces both.
    if (s.SaveResultsAsHTML)
      ShowQuizScorePage(title, result.correct, result.questions);
    else
      RecordResult(set, result.correct, result.questions, result.score, when);
  }

  SetCursor(Qt::ArrowCursor);
  // Matters where the marks were left standing by conf_VLR_CheckQCOnce. Without the clearing they
  // remain until the next check whitens the fields.
  if (s.conf_VLR_ClearQCOnExit)
    for (int i = 0; i <= last; ++i) design::SetBackColour(set.fields[i], kWhite);
  s.TrackingChoiceFlag = false;
  // If the marker kept the button's tag, the next release on this button would be taken for a
  // repeat and ignored.
  s.DefinitionTerm.clear();
  pages_.PollTimer->SetEnabled(true);
  button->setEnabled(true);
}

void InPageQuestions::RecordResult(const AnswerSet& set, int correct, int possible, const QString& score,
                                   const QDateTime& when) {
  // Goes from the cases that cannot save to the one that can: no path, the path "None", an item
  // that cannot be found, a file without the TK4 ending, and last the append. Each case returns,
  // so the student sees at most one box.
  Settings& s = settings();
  platform::Host& host = platform::host();
  // An empty path ends here without any box, unlike the path "None", which still shows the
  // summary.
  if (s.TrackingFilePath.isEmpty()) return;
  const questions::SummaryTexts own{s.Message_QC_CorrectlyAnswered, s.Message_QC_OutOf, s.Message_QC_Questions,
                                    s.Message_QC_YourScoreIs};
  const QString summary = questions::ResultsSummary(correct, possible, score, own);
  const auto show = [&](const QString& text) {
    host.MsgBox(text, Icon::None, Buttons::Ok, s.Message_QC_YourResults);
  };

  // "None" stands for no tracking file, so no item is looked up. The set decides between the
  // built-in wording and the texts from the settings.
  if (SameText(s.TrackingFilePath, QStringLiteral("None"))) {
    show(set.fixedNoneSummary ? questions::ResultsSummary(correct, possible, score, questions::FixedSummaryTexts())
                              : summary);
    return;
  }
  platform::FolderItem item = tracking::RememberedItem();
  if (item.IsNull()) {
    host.MsgBox(CannotReadMessage());
    return;
  }
  // Only the status matters here and the text is dropped. A status other than Ok does not end the
  // save; it leads to a second lookup, and a null item is what stops it.
  if (tracking::ReadTrackingText(item.AbsolutePath()).status != tracking::ReadStatus::Ok) {
    // A second look, for a medium that was put in while the first one was made.
    item = tracking::RememberedItem();
    if (item.IsNull()) {
      host.MsgBox(CannotReadMessage());
      return;
    }
  }
  const QString path = item.AbsolutePath();
  // The ending is tested on the configured path, while reading and writing use the path of the
  // remembered item.
  const bool inUse = tracking::EndsInTK4(s.TrackingFilePath);
  // A missing file ends here only without the TK4 ending; with it, the decision is left to the
  // writer.
  if (!item.Exists() && !inUse) {
    show(summary);
    return;
  }
  if (!inUse) {
    show(s.TrackingEnabled ? summary + s.Message_QC_NoTracking : summary);
    return;
  }
  // The order is title, date, time, correct, possible, score. IssueEntry fills the same six places
  // and leaves the two counts empty.
  const QString record = tracking::RecordText({set.button->Tag, questions::ShortDate(when),
                                               questions::ShortTime(when), QString::number(correct),
                                               QString::number(possible), score});
  // The shared writer puts the result into the file the pointer names, and refuses only a
  // target that is no tracking file; the student is told why.
  QString cause;
  if (tracking::AppendTrackingRecord(path, record, &cause) == tracking::AppendOutcome::Saved)
    show(summary + s.Message_QC_YourDataHasBeenSavedIn + Eol() + path);
  else
    show(summary + tracking::NotSavedLine(cause));
}

void InPageQuestions::cmdCheck_MouseEnter() { SetCursor(Qt::PointingHandCursor); }
void InPageQuestions::cmdCheck_MouseExit() { SetCursor(Qt::ArrowCursor); }
bool InPageQuestions::cmdCheck_MouseDown(int, int) { return true; }
void InPageQuestions::cmdCheck_MouseUp(int, int) { CheckSet(SetA()); }
bool InPageQuestions::cmdCheck_MouseWheel(int, int, int, int) { return false; }

void InPageQuestions::cmdCheckB_MouseEnter() { SetCursor(Qt::PointingHandCursor); }
void InPageQuestions::cmdCheckB_MouseExit() { SetCursor(Qt::ArrowCursor); }
bool InPageQuestions::cmdCheckB_MouseDown(int, int) { return true; }
void InPageQuestions::cmdCheckB_MouseUp(int, int) { CheckSet(SetB()); }
bool InPageQuestions::cmdCheckB_MouseWheel(int, int, int, int) { return false; }

void InPageQuestions::cmdCheckC_MouseEnter() { SetCursor(Qt::PointingHandCursor); }
void InPageQuestions::cmdCheckC_MouseExit() { SetCursor(Qt::ArrowCursor); }
bool InPageQuestions::cmdCheckC_MouseDown(int, int) { return true; }
void InPageQuestions::cmdCheckC_MouseUp(int, int) { CheckSet(SetC()); }
bool InPageQuestions::cmdCheckC_MouseWheel(int, int, int, int) { return false; }

// ---- Issue questions ----

void InPageQuestions::cmdSave_MouseEnter() { SetCursor(Qt::PointingHandCursor); }
void InPageQuestions::cmdSave_MouseExit() { SetCursor(Qt::ArrowCursor); }
bool InPageQuestions::cmdSave_MouseDown(int, int) { return true; }

void InPageQuestions::cmdSave_MouseUp(int, int) {
  // Saves the issue choices of the page once. The marker is not cleared on the way out, so a
  // further release gets only the notice until other code, such as FieldGotFocus or CheckSet,
  // changes DefinitionTerm.
  Settings& s = settings();
  platform::Host& host = platform::host();
  if (SameText(s.DefinitionTerm, kSaveIssueKey)) {
    host.Beep();
    host.MsgBox(QStringLiteral("Only the first response to each issue question will be saved or consolidated."));
    return;
  }
  // Set before the first box, since boxes let events through and a second release could otherwise
  // start another save.
  s.DefinitionTerm = kSaveIssueKey;
  pages_.cmdSave->setEnabled(false);
  pages_.media().StopSoundVideo();

  // isHidden() looks at the control's own state and not at that of its parents, so it tells
  // whether this question was taken off the page.
  QList<questions::IssueState> issues;
  for (int i = 0; i < PageAreaControls::kIssueCount; ++i)
    issues.append({!pages_.Issues[i]->isHidden(), pages_.rbYes[i]->isChecked(), pages_.rbNo[i]->isChecked(),
                   pages_.rbNotsure[i]->isChecked()});
  const questions::IssueResponses responses = questions::GatherResponses(issues);
  const QString title = questions::IssueEntryTitle(s.TitleID, pages_.CurPage, pages_.FMPages);
  // Also true for a page without visible issue questions, so no entry without an answer is
  // written.
  if (!responses.given) {
    host.MsgBox(QStringLiteral("No issue response to be saved."));
    pages_.cmdSave->setEnabled(true);
    return;
  }
  const QDateTime when = host.Now();
  const platform::FolderItem item = tracking::RememberedItem();
  if (item.IsNull()) {
    // The save stays off until the next page, as the student is told to fix the medium.
    host.MsgBox(CannotReadMessage());
    return;
  }
  const QString path = item.AbsolutePath();
  const QString entry =
      questions::IssueEntry(title, questions::ShortDate(when), questions::ShortTime(when), responses.text);
  const QString yourResults = QStringLiteral("Your Results");
  QString cause;
  // The configured name decides whether an append is tried. For other names the file is read only
  // to choose the message, and nothing is written.
  if (tracking::EndsInTK4(s.TrackingFilePath)) {
    // The shared writer decides whether the file the pointer names may take the entry.
    if (tracking::AppendTrackingRecord(path, entry, &cause) == tracking::AppendOutcome::Saved)
      host.MsgBox(QStringLiteral("Your responses have been saved in:") + Eol() + path + Eol() + Eol() +
                      QStringLiteral("Your Issue responses will not be displayed in your tracking report.") + Eol() +
                      Eol() +
                      QStringLiteral(
                          "Your Issue responses will be anonymously consolidated with Issue responses from other "
                          "students."),
                  Icon::None, Buttons::Ok, yourResults);
    else
      host.MsgBox(tracking::NotSavedLine(cause) + ToSaveResultsText(), Icon::None, Buttons::Ok, yourResults);
  } else if (ReadTrackingFile(QString(), path).isEmpty()) {
    host.MsgBox(QStringLiteral("Your data could not be saved. ") + ToSaveResultsText(), Icon::None, Buttons::Ok,
                yourResults);
  } else if (s.TrackingEnabled) {
    host.MsgBox(QStringLiteral("Your results have not been saved. You have not selected a Tracking file or you have "
                               "turned tracking off.") +
                Eol());
  }
  pages_.cmdSave->setEnabled(true);
}

bool InPageQuestions::cmdSave_MouseWheel(int, int, int, int) { return false; }
