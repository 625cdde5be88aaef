#include "Test.h"

#include <algorithm>

#include <QLabel>
#include <QNetworkAccessManager>
#include <QProgressBar>

#include "app/App.h"
#include "platform/Host.h"
#include "quizzes/TestSelection.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"

Test::Test(Pages* pages)
    : QuestionDialog(pages, {
          .title = QStringLiteral("Test"),
          .reviewLine = QStringLiteral("Review the questions you missed before you take the test again."),
          .letterEnd = QStringLiteral("."),
          .macTextFont = QStringLiteral(" Arial"),
          .buttonLeft = 30, .buttonWidth = 30, .textLeft = 66,
          .rows = {{158, 161, 164, 40}, {211, 214, 217, 40}, {265, 267, 271, 40}, {327, 330, 333, 40}},
          .closedAs = QDialog::Accepted,
      }) {
  createTimeRow();
}

Test::~Test() = default;

void Test::createTimeRow() {
  tmrTest = new Timer(this);
  tmrTest->SetPeriod(60000);
  tmrTest->SetMode(0);
  tmrTest->Action = [this] { tmrTest_Action(); };

  pbTimer = new QProgressBar(this);
  design::Place(pbTimer, QStringLiteral("pbTimer"), -1, 180, 23, 100, 20);
  pbTimer->setRange(0, 30);
  pbTimer->setValue(0);
  pbTimer->setTextVisible(false);
  stTimeLeft = MakeLabel(this, QStringLiteral("stTimeLeft"), QStringLiteral("Minutes Remaining:"), 14, 22, 121, 20,
                         14, false, false);
  // The student watches this label in a timed test: it is never cut.
  design::FitFontToWidth(stTimeLeft, stTimeLeft->text());
  HTTPSocket2 = new QNetworkAccessManager(this);
  stMinutesLeft =
      MakeLabel(this, QStringLiteral("stMinutesLeft"), QStringLiteral("30"), 138, 22, 33, 20, 14, false, false);
  stMinutesLeft->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

// ---- Opening ----

void Test::Event_Open() {
  Settings& s = settings();
  // Taken before the pictures load: a fetch lets other clicks run, which may launch again.
  const QString bank = s.QuizBankText;
  const bool preTest = s.PreTestFlag;
  quizzes::Placement place;
  place.reader = pages_ ? pages_->geometry() : QRect();
  place.window = size();
  place.pagePosition = s.PagePosition;
  place.centreVertically = s.CenterDialogBoxes;
  place.availableWidth = platform::host().AvailableGeometry().width();
  BeginOpening(quizzes::PlaceTestWindow(place));

  const quizzes::TestPlan plan = quizzes::PlanTest(bank);
  QuizTitle = plan.title;
  setWindowTitle(QuizTitle);
  randQ = plan.records;
  MaxMinutes = plan.maxMinutes;
  qTotal = plan.qTotal;
  stMinutesLeft->setText(QString::number(MaxMinutes));
  pbTimer->setMaximum(MaxMinutes);
  quizzes::Shuffle(randQ);
  questions = quizzes::TakeQuestions(randQ, qTotal, preTest);
  // A bank of fewer than two records gives no question.
  if (!StartAsking(QStringLiteral("This test has no questions."))) return;
  // Shown a second time, as the quiz is; each display reports an unknown type.
  ShowQuestion();
  if (IsClosing()) return;
  tmrTest->SetMode(2);
}

// The study button stays hidden in a timed test.
bool Test::btnqStudy_MouseDown(int, int) { return false; }

// ---- Scoring ----

quizzes::QuizVerdict Test::Verdict(const quizzes::TestBankRecord& q, const QString& answer) const {
  const quizzes::Verdict v = quizzes::ScoreQuestion(q, answer);
  return {v.reported, v.correct, v.correct ? QStringLiteral("Correct") : QStringLiteral("Incorrect")};
}

// ---- Timer, checking and closing ----

void Test::tmrTest_Action() {
  if (IsClosing() || timeUp_) return;
  ++MinutesUsed;
  stMinutesLeft->setText(QString::number(MaxMinutes - MinutesUsed));
  pbTimer->setValue(std::min(MinutesUsed, pbTimer->maximum()));
  if (MinutesUsed >= MaxMinutes) {
    tmrTest->SetMode(0);
    timeUp_ = true;
    // During a prompt the time being up is only noted: the prompt's handler closes.
    CloseWindow();
  }
}

bool Test::btnqCheck_MouseDown(int, int) {
  if (IsClosing()) return false;
  SaveAnswers();
  const auto a = AskIfUnanswered(
      QStringLiteral("You have not answered all questions.\nDo you want to check your answers anyway?"),
      QStringLiteral("Not all questions answered!"));
  // Time may have run out while the question was open: the test ends whatever the answer.
  if (a && (endIfDue() || *a != platform::Answer::Ok)) return false;
  AlreadyPrompted = true;
  EditOK = false;
  CloseWindow();
  return false;
}

bool Test::btnqClose_MouseDown(int, int) {
  if (IsClosing()) return false;
  if (AlreadyPrompted) {
    CloseWindow();
    return false;
  }
  const platform::Answer a = ask(QStringLiteral("Are you sure you want to exit?"), platform::Icon::Question,
                                 platform::Buttons::OkCancel, QStringLiteral("About to exit"));
  if (!endIfDue() && a == platform::Answer::Ok) CloseWindow();
  return false;
}

void Test::Event_Close() {
  // The answer still on screen counts, however the test ends (time up, close, frame).
  SaveAnswers();
  EditOK = false;
  CalculateScore();
  SaveScore();
  if (!settings().ShuttingDown && pages_) {
    pages_->activateWindow();
    pages_->setFocus();
    pages_->PollTimer->SetEnabled(true);
  }
}

void Test::CloseBegins() { tmrTest->SetMode(0); }

// ---- The one window ----

Test& TestWindow(Pages* pages) { return OneWindow<Test>(pages); }
bool TestWindowExists() { return OneWindowExists<Test>(); }
void ReleaseTestWindow() { ReleaseOneWindow<Test>(); }
