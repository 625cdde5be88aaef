/*
 * Runs a practice quiz on the shared question dialog: opening takes the bank from the settings and
 * plans its questions, a check scores the answers, and the study guide step scores again and
 * writes a page to open. Turning EditOK off before scoring switches the window from answering to
 * browsing with feedback. AlreadyPrompted silences the question on leaving, and AlreadySaved keeps
 * the score from being reported twice. Handlers that prompt call endIfDue right afterwards, since
 * a close asked meanwhile is only noted until then.
 */
#include "Quiz.h"

#include <QLabel>
#include <QLocale>
#include <QUrl>

#include "app/App.h"
#include "platform/Host.h"
#include "platform/SpecialFolders.h"
#include "quizzes/LocalHtmlPages.h"
#include "quizzes/QuizLogic.h"
#include "quizzes/ScoreRecording.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingText.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"

// The button spans 25 to 57 and the text starts at 62, a gap of 5. Each row gives the tops of box,
// button and text, then the text height: the first option's text sits 4 below its button's top and
// is 44 high.
Quiz::Quiz(Pages* pages)
    : QuestionDialog(pages, {
          .title = QStringLiteral("Practice Test"),
          .reviewLine = QStringLiteral("Review the questions you missed before you take the quiz again."),
          .studyShown = true,
          .macTextFont = QStringLiteral("Arial"),
          .buttonLeft = 25, .buttonWidth = 32, .textLeft = 62,
          .rows = {{158, 158, 162, 44}, {211, 211, 215, 46}, {265, 264, 268, 47}, {327, 327, 331, 43}},
          .browsedWhenChecked = true,
          .hideEmptyFourthOption = true,
          .numberFromInterfaceTexts = true,
          .scoringShowsEachAnswer = true,
      }) {}

Quiz::~Quiz() = default;

// ---- Opening and closing ----

void Quiz::Event_Open() {
  Settings& s = settings();
  // Taken before the pictures load: a fetch lets other clicks run, which may launch again.
  const QString bank = s.QuizBankText;
  const bool preTest = s.PreTestFlag;
  // Kept with the window, so feedback and study guide follow the mode the quiz opened in even if
  // the setting changes later.
  preTest_ = preTest;
  BeginOpening(quizzes::PlaceQuizWindow(pages_ ? pages_->geometry() : QRect(), size(), s.PagePosition,
                                        s.CenterDialogBoxes, platform::host().AvailableGeometry().width()));
  const quizzes::QuizPlan plan = quizzes::PlanQuiz(bank, preTest);
  QuizTitle = plan.title;
  setWindowTitle(QuizTitle);
  s.QuizBankText = plan.bankText;
  questions = plan.questions;
  randQ = plan.randQ;
  qTotal = plan.qTotal();
  if (!StartAsking(QStringLiteral("This quiz has no questions."))) {
    if (qTotal < 1) AlreadyPrompted = true;  // nothing left to check, so nothing to ask on leaving
    return;
  }
  // Shown twice, the framework's pending events handled in between; each display reports
  // an unknown type.
  ShowQuestion();
}

// Restarts the polling that BeginOpening stopped, unless the program is shutting down or there is
// no reader window.
void Quiz::Event_Close() {
  if (!settings().ShuttingDown && pages_) pages_->PollTimer->SetEnabled(true);
}

// Scoring and reporting share one prompting span, so a close asked during either is held back. The
// caller must call endIfDue next to carry it out.
void Quiz::scoreAndTell() {
  prompting([this] {
    CalculateScore();
    SaveScore();
  });
}

// ---- Answers ----

void Quiz::ShowSavedAnswer() {
  QuestionDialog::ShowSavedAnswer();
  // Still answering: no feedback may show before the answers are scored.
  if (EditOK) return;
  // Checked: the feedback of this question (and, in a pre-test, what to review).
  const quizzes::TestBankRecord& q = questions[curQ];
  // A question without a kept answer is judged as an empty string, because value() falls back to
  // one. The lookup in questions has no such fallback, so curQ must be in range.
  const QString v = quizzes::QuizFeedback(q, qyourAnswer.value(curQ), quizzes::QuizTextsFromSettings());
  design::SetTextColour(stComment, quizzes::FeedbackColour(v));
  stComment->setText(v);
  stComment->setVisible(true);
  if (preTest_) {
    stComment1->setText(q.reviewTopic);
    stComment1->setVisible(true);
  }
}

// ---- The bar ----

bool Quiz::btnqClose_MouseDown(int, int) {
  const Settings& s = settings();
  if (!AlreadyPrompted) {
    const QString text = s.Msg_Quiz_ExitNoCheck.isEmpty()
                             ? QStringLiteral("Are you sure you want to exit without checking your answers?")
                             : s.Msg_Quiz_ExitNoCheck;
    const QString caption = s.Msg_Quiz_ExitNoCheckTitle.isEmpty() ? QStringLiteral("About to exit")
                                                                  : s.Msg_Quiz_ExitNoCheckTitle;
    const platform::Answer a = ask(text, platform::Icon::Question, platform::Buttons::OkCancel, caption);
    // endIfDue comes first so that a close noted during the prompt is carried out whatever the
    // answer was. Otherwise only Ok goes on to close.
    if (endIfDue() || a != platform::Answer::Ok) return false;
  }
  CloseWindow();
  return false;
}

bool Quiz::btnqCheck_MouseDown(int, int) {
  const Settings& s = settings();
  // The answer on screen must be stored first, or the search for unanswered questions would miss
  // it.
  SaveAnswers();
  const QString text = !s.Msg_Quiz_NotAllAnswered.isEmpty()
                           ? s.Msg_Quiz_NotAllAnswered
                           : QStringLiteral("You have not answered all questions.\nDo you want to check your "
                                            "answers anyway?");
  // The title from the settings is used only together with their text; a title set without a text
  // gives both built-in wordings.
  const QString caption = !s.Msg_Quiz_NotAllAnswered.isEmpty() && !s.Msg_Quiz_NotAllAnsweredTitle.isEmpty()
                              ? s.Msg_Quiz_NotAllAnsweredTitle
                              : QStringLiteral("Not all questions answered!");
  // A close asked while the question was open wins: closing before the check records nothing.
  if (const auto a = AskIfUnanswered(text, caption); a && (endIfDue() || *a == platform::Answer::Cancel))
    return false;
  AlreadyPrompted = true;
  EditOK = false;
  scoreAndTell();
  // The score has already been handled here, so a close asked during its message skips only the
  // browsing.
  if (endIfDue()) return false;
  curQ = 1;
  ShowQuestion();
  btnqClose->setEnabled(true);
  btnqBack->setEnabled(true);
  btnqNext->setEnabled(true);
  btnqCheck->setVisible(false);
  btnqStudy->setVisible(true);
  btnqStudy->move(btnqCheck->x(), btnqStudy->y());
  setCursor(Qt::PointingHandCursor);
  return false;
}

// ---- Scoring and the score ----

quizzes::QuizVerdict Quiz::Verdict(const quizzes::TestBankRecord& q, const QString& answer) const {
  return quizzes::ScoreQuizQuestion(q, answer, quizzes::QuizTextsFromSettings());
}

void Quiz::SaveScore() {
  // The study guide scores again through scoreAndTell; this return keeps that from recording or
  // reporting the score twice.
  if (AlreadySaved) return;
  Settings& s = settings();
  // With HTML results the page replaces both the tracking file entry and the message box.
  if (s.SaveResultsAsHTML) {
    ShowQuizScorePage(QuizTitle, TotalCorrect, TotalPossible);
    AlreadySaved = true;
    return;
  }
  platform::Host& host = platform::host();
  const quizzes::ScoreSaving saving =
      quizzes::RecordScoreInTrackingFile(QuizTitle, TotalCorrect, TotalPossible, PercentScore, host.Now());
  // The saved line names the file the score went into; a score meant to be kept and not
  // kept says why.
  host.MsgBox(quizzes::QuizReport(TotalCorrect, TotalPossible, PercentScore, saving.saved, saving.path,
                                  quizzes::QuizTextsFromSettings(),
                                  saving.inUse && !saving.saved ? tracking::NotSavedLine(saving.cause) : QString()),
              platform::Icon::None, platform::Buttons::Ok, s.Message_QC_YourResults);
  AlreadySaved = true;
}

// ---- The study guide ----

bool Quiz::btnqStudy_MouseDown(int, int) {
  Settings& s = settings();
  SaveAnswers();
  // Scoring can show a message, so the place is kept and the navigation locked until the page is
  // done.
  const int remembered = curQ;
  btnqBack->setEnabled(false);
  btnqNext->setEnabled(false);
  btnqStudy->setEnabled(false);
  EditOK = false;
  scoreAndTell();
  if (endIfDue()) return false;

  quizzes::StudyGuide g;
  // Student details go in only when the tracking path passes this test and its text is not blank.
  if (tracking::EndsInTK4(s.TrackingFilePath)) {
    const QString text = quizzes::PointedTrackingText();
    if (!text.trimmed().isEmpty()) {
      const tracking::Student st = tracking::StudentOf(tracking::SplitFields(text));
      g.hasStudent = true;
      g.first = st.first;
      g.last = st.last;
      g.id = st.id;
      g.section = st.section;
    }
  }
  g.title = QuizTitle;
  g.totalCorrect = TotalCorrect;
  g.totalPossible = TotalPossible;
  g.percentScore = PercentScore;
  g.preTest = preTest_;
  g.showPageRefs = s.ShowPageRefs;
  g.questions = questions;
  g.fAnswer = FAnswer;
  g.scored = Scored;
  g.correct = ScoredOK;
  const QDateTime now = platform::host().Now();
  g.longDate = QLocale().toString(now.date(), QLocale::LongFormat);
  g.longTime = QLocale().toString(now.time(), QLocale::LongFormat);
  const QStringList lines = quizzes::StudyGuideLines(g);

  // Without a writable temporary folder no page is made and no message shown, but the controls
  // below still come back.
  if (s.TempFolderWritable) {
    const platform::FolderItem page = platform::TemporaryFolder().Child(QStringLiteral("study.htm"));
    QString text;
    for (const QString& l : lines) text += l + QLatin1Char('\n');
    if (page.WriteAllAtomic(text.toUtf8())) {
      // Set only after a successful write, so a failed one leaves the path of the previous page.
      StudyGuidePath = page.AbsolutePath();
      const QUrl url = QUrl::fromLocalFile(page.AbsolutePath());
      // On the Mac a guide with student details is opened in Safari by name; without them it goes
      // through OpenUrl, as on Linux and Windows.
      if (s.PlatformName == QLatin1String("Mac") && g.hasStudent)
        platform::host().StartProgram(QStringLiteral("open"), {QStringLiteral("-a"), QStringLiteral("Safari"), url.toString()},
                                      QString());
      else if (s.PlatformName == QLatin1String("Mac") || s.PlatformName == QLatin1String("Linux") ||
               s.PlatformName == QLatin1String("Windows"))
        platform::host().OpenUrl(url);
    } else {
      platform::host().MsgBox(QStringLiteral("Could not prepare the study guide: ") + page.AbsolutePath());
    }
  }
  btnqClose->setEnabled(true);
  btnqBack->setEnabled(true);
  btnqNext->setEnabled(true);
  btnqStudy->setEnabled(true);
  btnqCheck->setVisible(false);
  curQ = remembered;
  ShowQuestion();
  setCursor(Qt::PointingHandCursor);
  return false;
}

// The pages argument counts only on the call that makes the window; later calls ignore it.
Quiz& QuizWindow(Pages* pages) { return OneWindow<Quiz>(pages); }
// Destroys the window, so references from QuizWindow end here and the next call builds a fresh
// one.
void ReleaseQuizWindow() { ReleaseOneWindow<Quiz>(); }
