#include "Quiz.h"

#include <algorithm>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QUrl>

#include <memory>

#include "app/App.h"
#include "platform/Host.h"
#include "platform/SpecialFolders.h"
#include "quizzes/LocalHtmlPages.h"
#include "quizzes/QuizBar.h"
#include "quizzes/QuizLogic.h"
#include "questions/AnswerChecking.h"
#include "quizzes/ScoreRecording.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingText.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"

namespace {

std::unique_ptr<Quiz>& instance() {
  static std::unique_ptr<Quiz> w;
  return w;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                  int height, int size, bool bold, bool multiLine) {
  auto* l = new QLabel(parent);
  design::Place(l, name, -1, left, top, width, height);
  l->setTextFormat(Qt::PlainText);
  l->setText(text);
  l->setWordWrap(multiLine);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  design::SetFont(l, size, bold);
  design::SetTextColour(l, Qt::black);
  return l;
}

Canvas* makeButton(QDialog* w, Canvas* bar, const QString& name, int left, bool visible) {
  auto* b = new Canvas(bar);
  design::Place(b, name, -1, left, 0, 79, 22);
  b->Transparent = true;
  b->setFocusPolicy(Qt::NoFocus);
  b->setVisible(visible);
  b->events.MouseEnter = [w] { w->setCursor(Qt::PointingHandCursor); };
  b->events.MouseExit = [w] { w->setCursor(Qt::ArrowCursor); };
  b->events.KeyDown = [](const QString&) { return false; };
  return b;
}

}  // namespace

Quiz::Quiz(Pages* pages)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      pages_(pages) {
  Layout();
  CreateControls();
}

Quiz::~Quiz() = default;

void Quiz::Layout() {
  setWindowTitle(QStringLiteral("Practice Test"));
  setFixedSize(740, 568);
  setModal(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setAutoFillBackground(true);
}

void Quiz::CreateControls() {
  const auto makeOption = [this](int i, int boxTop, int buttonTop, int textTop, int textHeight) {
    auto* box = new Canvas(this);
    design::Place(box, QStringLiteral("MCBox"), i, 20, boxTop, 706, 50);
    box->Transparent = true;
    box->setFocusPolicy(Qt::NoFocus);
    MCBox[i] = box;
    auto* rb = new RadioButton(box);
    design::Place(rb, QStringLiteral("rbMC"), i, 25, buttonTop, 32, 20);
    rb->setText(QStringLiteral("&") + QChar(u'A' + (i - 1)));
    design::SetFont(rb, 12, false);
    // The mark and the letter need more than the design width in this system's style:
    // the button takes the room up to its option text.
    rb->resize(std::min(std::max(rb->width(), rb->sizeHint().width() + 2), 62 - 25), rb->height());
    rb->setAutoExclusive(false);
    rbMC[i] = rb;
    auto* text = new StaticTextTag(box);
    design::Place(text, QStringLiteral("rbMCText"), i, 62, textTop, 654, textHeight);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->SetTransparent(true);
    design::SetFont(text, 12, false);
    rbMCText[i] = text;
  };

  makeOption(1, 158, 158, 162, 44);
  stComment = makeLabel(this, QStringLiteral("stComment"), QStringLiteral("Question 1 of 10"), 14, 322, 706, 45, 14,
                        true, true);
  stComment->setVisible(false);
  stNumQ = makeLabel(this, QStringLiteral("stNumQ"), QStringLiteral("Question 1 of 10"), 7, 49, 713, 20, 14, true,
                     false);
  stQText = makeLabel(this, QStringLiteral("stQText"), QStringLiteral("Untitled"), 14, 72, 706, 88, 14, false, true);
  buttonbar = new Canvas(this);
  design::Place(buttonbar, QStringLiteral("buttonbar"), -1, 0, 0, 737, 22);
  buttonbar->setFocusPolicy(Qt::NoFocus);
  btnqClose = makeButton(this, buttonbar, QStringLiteral("btnqClose"), 7, true);
  btnqClose->events.MouseDown = [this](int x, int y) { return btnqClose_MouseDown(x, y); };
  btnqBack = makeButton(this, buttonbar, QStringLiteral("btnqBack"), 92, true);
  btnqNext = makeButton(this, buttonbar, QStringLiteral("btnqNext"), 180, true);
  btnqCheck = makeButton(this, buttonbar, QStringLiteral("btnqCheck"), 268, true);
  btnqStudy = makeButton(this, buttonbar, QStringLiteral("btnqStudy"), 359, true);
  HTTPSocket1 = new QNetworkAccessManager(this);
  rbTrue = new RadioButton(this);
  design::Place(rbTrue, QStringLiteral("rbTrue"), -1, 14, 513, 100, 20);
  rbTrue->setText(QStringLiteral("&True"));
  design::SetFont(rbTrue, 12, false);
  rbFalse = new RadioButton(this);
  design::Place(rbFalse, QStringLiteral("rbFalse"), -1, 14, 536, 100, 20);
  rbFalse->setText(QStringLiteral("&False"));
  design::SetFont(rbFalse, 12, false);
  efSA = new EditFieldTag(this);
  design::Place(efSA, QStringLiteral("efSA"), -1, 14, 560, 333, 25);
  design::SetFont(efSA, 12, false);
  efSA->SetLimitText(0);
  stComment1 = makeLabel(this, QStringLiteral("stComment1"),
                         QStringLiteral("Review the questions you missed before you take the quiz again."), 14, 379,
                         706, 132, 12, false, true);
  stComment1->setVisible(false);
  makeOption(2, 211, 211, 215, 46);
  makeOption(3, 265, 264, 268, 47);
  makeOption(4, 327, 327, 331, 43);

  for (int i = 1; i <= 4; ++i) {
    QObject::connect(rbMC[i], &QRadioButton::clicked, this, [this, i] { rbMC_Action(i); });
    rbMCText[i]->events.MouseDown = [this, i](int x, int y) { return rbMCText_MouseDown(i, x, y); };
  }
  buttonbar->events.KeyDown = [this](const QString& key) { return buttonbar_KeyDown(key); };
  btnqBack->events.MouseDown = [this](int x, int y) { return btnqBack_MouseDown(x, y); };
  btnqNext->events.MouseDown = [this](int x, int y) { return btnqNext_MouseDown(x, y); };
  btnqCheck->events.MouseDown = [this](int x, int y) { return btnqCheck_MouseDown(x, y); };
  btnqStudy->events.MouseDown = [this](int x, int y) { return btnqStudy_MouseDown(x, y); };
  QObject::connect(rbTrue, &QRadioButton::clicked, this, [this] { rbTrue_Action(); });
  QObject::connect(rbFalse, &QRadioButton::clicked, this, [this] { rbFalse_Action(); });
  efSA->events.KeyDown = [this](const QString& key) { return efSA_KeyDown(key); };
}

namespace {

bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

void Quiz::Run() {
  Event_Open();
  if (!closed_) exec();
}

// ---- Opening, keys and closing ----

void Quiz::Event_Open() {
  Settings& s = settings();
  // Taken before the pictures load: a fetch lets other clicks run, which may launch again.
  const QString bank = s.QuizBankText;
  const bool preTest = s.PreTestFlag;
  preTest_ = preTest;
  if (pages_) pages_->PollTimer->SetEnabled(false);
  if (s.PlatformName == QLatin1String("Mac")) {
    for (int i = 1; i <= 4; ++i) {
      design::SetFont(rbMC[i], 0, false, QStringLiteral("Arial"));
      design::SetFont(rbMCText[i], 0, false, QStringLiteral("Arial"));
      SetWindowLeft(rbMC[i], WindowLeft(MCBox[i]));
      SetWindowTop(rbMCText[i], WindowTop(MCBox[i]) + 2);
    }
  }
  move(quizzes::PlaceQuizWindow(pages_ ? pages_->geometry() : QRect(), size(), s.PagePosition, s.CenterDialogBoxes,
                                platform::host().AvailableGeometry().width()));
  LoadGraphics();
  const quizzes::QuizPlan plan = quizzes::PlanQuiz(bank, preTest);
  QuizTitle = plan.title;
  setWindowTitle(QuizTitle);
  s.QuizBankText = plan.bankText;
  questions = plan.questions;
  randQ = plan.randQ;
  qTotal = plan.qTotal();
  qyourAnswer = QStringList(qTotal + 1, QString());
  FAnswer = QStringList(qTotal + 1, QString());
  btnqStudy->setVisible(false);
  if (qTotal < 1) {
    // A bank that gives no question: nothing to ask, check or record.
    platform::host().MsgBox(QStringLiteral("This quiz has no questions."));
    AlreadyPrompted = true;
    AlreadySaved = true;
    closeWindow();
    return;
  }
  EditOK = true;
  curQ = 1;
  ShowQuestion();
  App::DoEvents();
  if (closed_) return;
  // Shown twice, the framework's pending events handled in between; each display reports
  // an unknown type.
  ShowQuestion();
}

bool Quiz::Event_KeyDown(const QString& key) {
  const int c = key.isEmpty() ? 0 : key.at(0).unicode();
  if (c == 13 && LastKeyASC != 13) {
    SaveAnswers();
    if (curQ < qTotal) ++curQ;
    ShowQuestion();
    setCursor(Qt::PointingHandCursor);
  }
  LastKeyASC = c;
  return false;
}

void Quiz::Event_Close() {
  if (!settings().ShuttingDown && pages_) pages_->PollTimer->SetEnabled(true);
}

void Quiz::closeWindow() {
  if (closed_) return;
  if (prompts_ > 0) {
    closeDue_ = true;
    return;
  }
  closed_ = true;
  Event_Close();
  QDialog::done(QDialog::Rejected);
}

void Quiz::done(int result) {
  if (!closed_) {
    closeWindow();
    return;
  }
  QDialog::done(result);
}

void Quiz::closeEvent(QCloseEvent* e) {
  closeWindow();
  // Held while a prompt of the window is open; the prompt's handler closes it after.
  if (closed_)
    e->accept();
  else
    e->ignore();
}

platform::Answer Quiz::ask(const QString& text, platform::Icon icon, platform::Buttons buttons,
                           const QString& caption) {
  ++prompts_;
  const platform::Answer a = platform::host().MsgBox(text, icon, buttons, caption);
  --prompts_;
  return a;
}

void Quiz::scoreAndTell() {
  ++prompts_;
  CalculateScore();
  SaveScore();
  --prompts_;
}

bool Quiz::endIfDue() {
  if (closeDue_ && prompts_ == 0) closeWindow();
  return closed_;
}

void Quiz::keyPressEvent(QKeyEvent* e) {
  // Escape leaves nothing unasked: only the close button ends the quiz. Return in the
  // short-answer field was that field's own.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  if (focusWidget() == efSA && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    e->accept();
    return;
  }
  Event_KeyDown(KeyText(e));
  e->accept();
}

// ---- Questions and answers ----

void Quiz::clearOptions() {
  for (int i = 1; i <= 4; ++i) rbMC[i]->setChecked(false);
}

void Quiz::setTrueFalse(bool t, bool f) {
  // An exclusive radio button that is on cannot be turned off from code.
  rbTrue->setAutoExclusive(false);
  rbFalse->setAutoExclusive(false);
  rbTrue->setChecked(t);
  rbFalse->setChecked(f);
  rbTrue->setAutoExclusive(true);
  rbFalse->setAutoExclusive(true);
}

void Quiz::ShowQuestion() { showQuestion(true); }

void Quiz::showQuestion(bool reportUnknown) {
  if (curQ < 1 || curQ >= questions.size()) return;
  const Settings& s = settings();
  const quizzes::TestBankRecord& q = questions[curQ];
  for (QWidget* w : {static_cast<QWidget*>(efSA), static_cast<QWidget*>(MCBox[1]), static_cast<QWidget*>(MCBox[2]),
                     static_cast<QWidget*>(MCBox[3]), static_cast<QWidget*>(MCBox[4]), static_cast<QWidget*>(rbTrue),
                     static_cast<QWidget*>(rbFalse)})
    SetWindowTop(w, HideIt);
  stQText->setText(q.question);
  const QString n = QString::number(curQ), m = QString::number(qTotal);
  if (!s.Msg_Quiz_Question.isEmpty() && !s.Msg_Quiz_Of.isEmpty())
    stNumQ->setText(s.Msg_Quiz_Question + QLatin1Char(' ') + n + QLatin1Char(' ') + s.Msg_Quiz_Of + QLatin1Char(' ') + m);
  else
    stNumQ->setText(QStringLiteral("Question ") + n + QStringLiteral(" of ") + m);
  if (same(q.type, "SA")) {
    efSA->clear();
    SetWindowTop(efSA, ShowIt);
    efSA->setEnabled(EditOK);
  } else if (same(q.type, "MC")) {
    const QString texts[] = {q.optA, q.optB, q.optC, q.optD};
    for (int i = 1; i <= 4; ++i) {
      SetWindowTop(MCBox[i], ShowIt + 40 * (i - 1));
      rbMC[i]->setChecked(false);
      rbMC[i]->setEnabled(EditOK);
      rbMC[i]->setText(QStringLiteral("&") + QChar(u'A' + (i - 1)) + QLatin1Char(' '));
      rbMCText[i]->setText(texts[i - 1]);
    }
    rbMC[4]->setVisible(!q.optD.isEmpty());
  } else if (same(q.type, "TF")) {
    SetWindowTop(rbTrue, ShowIt);
    SetWindowTop(rbFalse, ShowIt + 40);
    setTrueFalse(false, false);
    rbTrue->setEnabled(EditOK);
    rbFalse->setEnabled(EditOK);
  } else if (reportUnknown) {
    const QString eol = QStringLiteral("\n");
    ++prompts_;
    platform::host().MsgBox(QStringLiteral("Unkown question type found in test bank. Error 1001.") + eol +
                            QStringLiteral("Type: ") + q.type + eol + QStringLiteral("Question: ") + q.question + eol);
    --prompts_;
    if (endIfDue()) return;
  }
  ShowSavedAnswer();
  btnqBack->setEnabled(curQ != 1);
  btnqNext->setEnabled(curQ != qTotal);
  if (EditOK) {
    if (same(q.type, "SA")) {
      activateWindow();
      efSA->setFocus();
      efSA->setCursorPosition(efSA->text().size());
    } else if (same(q.type, "MC")) {
      activateWindow();
      rbMC[1]->setFocus();
    } else if (same(q.type, "TF")) {
      activateWindow();
      rbTrue->setFocus();
    }
  }
  if (curQ == 1) {
    btnqBack->setVisible(false);
    btnqNext->setVisible(true);
  } else if (curQ == qTotal) {
    btnqBack->setVisible(true);
    btnqNext->setVisible(false);
  } else {
    btnqBack->setVisible(true);
    btnqNext->setVisible(true);
  }
  LastKeyASC = -1;
}

void Quiz::ShowSavedAnswer() {
  const quizzes::TestBankRecord& q = questions[curQ];
  const QString a = qyourAnswer.value(curQ);
  if (same(q.type, "SA")) {
    efSA->setText(a);
  } else if (same(q.type, "TF")) {
    if (a == QLatin1String("T"))
      setTrueFalse(true, false);
    else if (a == QLatin1String("F"))
      setTrueFalse(false, true);
  } else if (same(q.type, "MC")) {
    const int k = (a.size() == 1 && a[0] >= QLatin1Char('1') && a[0] <= QLatin1Char('4')) ? a.toInt() : 0;
    if (k) rbMC[k]->setChecked(true);
  }
  if (EditOK) return;
  // Checked: the feedback of this question (and, in a pre-test, what to review).
  const QString v = quizzes::QuizFeedback(q, a, quizzes::QuizTextsFromSettings());
  design::SetTextColour(stComment, quizzes::FeedbackColour(v));
  stComment->setText(v);
  stComment->setVisible(true);
  if (preTest_) {
    stComment1->setText(q.reviewTopic);
    stComment1->setVisible(true);
  }
}

void Quiz::SaveAnswers() {
  if (!EditOK || curQ < 1 || curQ >= questions.size()) return;
  const quizzes::TestBankRecord& q = questions[curQ];
  if (same(q.type, "SA")) {
    qyourAnswer[curQ] = efSA->text().trimmed();
  } else if (same(q.type, "TF")) {
    if (rbTrue->isChecked()) qyourAnswer[curQ] = QStringLiteral("T");
    if (rbFalse->isChecked()) qyourAnswer[curQ] = QStringLiteral("F");
  } else if (same(q.type, "MC")) {
    for (int i = 1; i <= 4; ++i)
      if (rbMC[i]->isChecked()) qyourAnswer[curQ] = QString::number(i);
  }
}

void Quiz::rbMC_Action(int index) {
  clearOptions();
  rbMC[index]->setChecked(true);
  LastKeyASC = -1;
}

bool Quiz::rbMCText_MouseDown(int index, int, int) {
  // A marked quiz is only browsed: its choices stay as they were checked.
  if (!EditOK) return false;
  clearOptions();
  rbMC[index]->setChecked(true);
  return false;
}

void Quiz::rbTrue_Action() { LastKeyASC = -1; }
void Quiz::rbFalse_Action() { LastKeyASC = -1; }
bool Quiz::buttonbar_KeyDown(const QString&) { return false; }

bool Quiz::efSA_KeyDown(const QString& key) {
  const int c = key.isEmpty() ? 0 : key.at(0).unicode();
  if (c == 13 && LastKeyASC != 13) {
    SaveAnswers();
    if (curQ < qTotal) ++curQ;
    ShowQuestion();
    setCursor(Qt::PointingHandCursor);
  }
  LastKeyASC = c;
  return false;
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
    if (endIfDue() || a != platform::Answer::Ok) return false;
  }
  closeWindow();
  return false;
}

bool Quiz::btnqBack_MouseDown(int, int) {
  LastKeyASC = -1;
  SaveAnswers();
  if (curQ > 1) --curQ;
  ShowQuestion();
  setCursor(Qt::PointingHandCursor);
  return false;
}

bool Quiz::btnqNext_MouseDown(int, int) {
  LastKeyASC = -1;
  SaveAnswers();
  if (curQ < qTotal) ++curQ;
  ShowQuestion();
  setCursor(Qt::PointingHandCursor);
  return false;
}

bool Quiz::btnqCheck_MouseDown(int, int) {
  const Settings& s = settings();
  SaveAnswers();
  if (!AlreadyPrompted) {
    bool unanswered = false;
    for (int n = 1; n <= qTotal; ++n)
      if (qyourAnswer.value(n).isEmpty()) unanswered = true;
    if (unanswered) {
      const QString text = !s.Msg_Quiz_NotAllAnswered.isEmpty()
                               ? s.Msg_Quiz_NotAllAnswered
                               : QStringLiteral("You have not answered all questions.\nDo you want to check your "
                                                "answers anyway?");
      const QString caption = !s.Msg_Quiz_NotAllAnswered.isEmpty() && !s.Msg_Quiz_NotAllAnsweredTitle.isEmpty()
                                  ? s.Msg_Quiz_NotAllAnsweredTitle
                                  : QStringLiteral("Not all questions answered!");
      const platform::Answer a = ask(text, platform::Icon::Question, platform::Buttons::OkCancel, caption);
      // A close asked while the question was open wins: closing before the check records nothing.
      if (endIfDue() || a == platform::Answer::Cancel) return false;
    }
  }
  AlreadyPrompted = true;
  EditOK = false;
  scoreAndTell();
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

void Quiz::CalculateScore() {
  const quizzes::QuizTexts t = quizzes::QuizTextsFromSettings();
  TotalCorrect = 0;
  TotalPossible = qTotal;
  while (FAnswer.size() < qTotal + 1) FAnswer << QString();
  while (Scored.size() < qTotal + 1) Scored << QString();
  ScoredOK = QVector<bool>(qTotal + 1, false);
  const int remembered = curQ;
  for (int n = 1; n <= qTotal && n < questions.size(); ++n) {
    curQ = n;
    const QString a = qyourAnswer.value(n);
    const QString type = questions[n].type;
    if (same(type, "SA")) efSA->setText(a);
    if (same(type, "TF")) setTrueFalse(a == QLatin1String("T"), a == QLatin1String("F"));
    if (same(type, "MC") && a.size() == 1 && a[0] >= QLatin1Char('1') && a[0] <= QLatin1Char('4')) {
      clearOptions();
      rbMC[a.toInt()]->setChecked(true);
    }
    // Every question is judged on its own: an unknown type is never right.
    const quizzes::QuizVerdict v = quizzes::ScoreQuizQuestion(questions[n], a, t);
    if (same(type, "SA") || same(type, "TF") || same(type, "MC")) FAnswer[n] = v.reported;
    Scored[n] = v.scored;
    ScoredOK[n] = v.correct;
    if (v.correct) ++TotalCorrect;
  }
  PercentScore = questions::ScoreText(TotalCorrect, TotalPossible);
  curQ = remembered;
}

void Quiz::SaveScore() {
  if (AlreadySaved) return;
  Settings& s = settings();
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
  const int remembered = curQ;
  btnqBack->setEnabled(false);
  btnqNext->setEnabled(false);
  btnqStudy->setEnabled(false);
  EditOK = false;
  scoreAndTell();
  if (endIfDue()) return false;

  quizzes::StudyGuide g;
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

  if (s.TempFolderWritable) {
    const platform::FolderItem page = platform::TemporaryFolder().Child(QStringLiteral("study.htm"));
    QString text;
    for (const QString& l : lines) text += l + QLatin1Char('\n');
    if (page.WriteAllAtomic(text.toUtf8())) {
      StudyGuidePath = page.AbsolutePath();
      const QUrl url = QUrl::fromLocalFile(page.AbsolutePath());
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

// ---- Pictures ----

void Quiz::LoadGraphics() {
  Canvas* const buttons[5] = {btnqClose, btnqBack, btnqNext, btnqCheck, btnqStudy};
  quizzes::LoadButtonBar(buttonbar, buttons, [this](const QString& location, const QString& name,
                                                    const platform::FolderItem& file) {
    DownloadWebFile(location, name, file);
  });
}

void Quiz::DownloadWebFile(const QString& location, const QString& name, const platform::FolderItem&) {
  if (!settings().TempFolderWritable) return;
  HTTPTransferStatus.clear();
  // The window's wait: closing the window ends it (the request is aborted, nothing shown).
  if (closed_) return;
  HTTPTransferStatus = quizzes::FetchBookFile(*HTTPSocket1, location, name, &WebFile, this, &closed_);
}

Quiz& QuizWindow(Pages* pages) {
  if (!instance()) instance() = std::make_unique<Quiz>(pages);
  return *instance();
}

void ReleaseQuizWindow() { instance().reset(); }
