#include "Test.h"

#include <algorithm>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QUrl>

#include <memory>

#include "app/App.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/PngImporter.h"
#include "questions/AnswerChecking.h"
#include "quizzes/QuizBar.h"
#include "quizzes/TestSelection.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"

namespace {

std::unique_ptr<Test>& instance() {
  static std::unique_ptr<Test> w;
  return w;
}

QString eol() { return QStringLiteral("\n"); }

bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                  int height, int size, bool bold, bool multiLine) {
  auto* l = new QLabel(parent);
  design::Place(l, name, -1, left, top, width, height);
  // Bank texts are shown as written, never as markup.
  l->setTextFormat(Qt::PlainText);
  l->setText(text);
  l->setWordWrap(multiLine);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  design::SetFont(l, size, bold);
  design::SetTextColour(l, Qt::black);
  return l;
}

}  // namespace

Test::Test(Pages* pages) : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                Qt::WindowCloseButtonHint),
                           pages_(pages) {
  Layout();
  CreateControls();
}

Test::~Test() = default;

void Test::Layout() {
  setWindowTitle(QStringLiteral("Test"));
  setFixedSize(740, 568);
  setModal(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setAutoFillBackground(true);
}

Canvas* Test::makeButton(Canvas* bar, const QString& name, int left, bool visible) {
  auto* b = new Canvas(bar);
  design::Place(b, name, -1, left, 0, 79, 22);
  b->Transparent = true;
  b->setFocusPolicy(Qt::NoFocus);
  b->setVisible(visible);
  b->events.MouseEnter = [this] { fingerCursor(); };
  b->events.MouseExit = [this] { arrowCursor(); };
  b->events.KeyDown = [](const QString&) { return false; };
  return b;
}

void Test::CreateControls() {
  const auto makeOption = [this](int i, int boxTop, int buttonTop, int textTop, int tab) {
    (void)tab;
    auto* box = new Canvas(this);
    design::Place(box, QStringLiteral("MCBox"), i, 20, boxTop, 706, 50);
    box->Transparent = true;
    box->setFocusPolicy(Qt::NoFocus);
    MCBox[i] = box;
    auto* rb = new RadioButton(box);
    design::Place(rb, QStringLiteral("rbMC"), i, 30, buttonTop, 30, 20);
    rb->setText(QStringLiteral("&") + QChar(u'A' + (i - 1)) + QLatin1Char('.'));
    design::SetFont(rb, 12, false);
    // The mark and the letter need more than the design width in this system's style:
    // the button takes the room up to its option text.
    rb->resize(std::min(std::max(rb->width(), rb->sizeHint().width() + 2), 66 - 30), rb->height());
    // Each option sits in a box of its own; the handlers make the four one choice, and
    // only a button that is not exclusive can be cleared from code.
    rb->setAutoExclusive(false);
    QObject::connect(rb, &QRadioButton::clicked, this, [this, i] { rbMC_Action(i); });
    rbMC[i] = rb;
    auto* text = new StaticTextTag(box);
    design::Place(text, QStringLiteral("rbMCText"), i, 66, textTop, 654, 40);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->SetTransparent(true);
    design::SetFont(text, 12, false);
    text->events.MouseDown = [this, i](int x, int y) { return rbMCText_MouseDown(i, x, y); };
    rbMCText[i] = text;
  };

  makeOption(1, 158, 161, 164, 0);
  stComment = makeLabel(this, QStringLiteral("stComment"), QStringLiteral("Question 1 of 10"), 14, 322, 706, 45, 14,
                        true, true);
  stComment->setVisible(false);
  stNumQ = makeLabel(this, QStringLiteral("stNumQ"), QStringLiteral("Question 1 of 10"), 7, 49, 713, 20, 14, true,
                     false);
  stQText = makeLabel(this, QStringLiteral("stQText"), QStringLiteral("Untitled"), 14, 72, 706, 88, 14, false, true);

  buttonbar = new Canvas(this);
  design::Place(buttonbar, QStringLiteral("buttonbar"), -1, 0, 0, 737, 22);
  buttonbar->setFocusPolicy(Qt::NoFocus);
  buttonbar->events.KeyDown = [this](const QString& key) { return buttonbar_KeyDown(key); };
  btnqClose = makeButton(buttonbar, QStringLiteral("btnqClose"), 7, true);
  btnqClose->events.MouseDown = [this](int x, int y) { return btnqClose_MouseDown(x, y); };
  btnqBack = makeButton(buttonbar, QStringLiteral("btnqBack"), 92, true);
  btnqBack->events.MouseDown = [this](int x, int y) { return btnqBack_MouseDown(x, y); };
  btnqNext = makeButton(buttonbar, QStringLiteral("btnqNext"), 180, true);
  btnqNext->events.MouseDown = [this](int x, int y) { return btnqNext_MouseDown(x, y); };
  btnqCheck = makeButton(buttonbar, QStringLiteral("btnqCheck"), 268, true);
  btnqCheck->events.MouseDown = [this](int x, int y) { return btnqCheck_MouseDown(x, y); };
  btnqStudy = makeButton(buttonbar, QStringLiteral("btnqStudy"), 359, false);
  btnqStudy->events.MouseDown = [this](int x, int y) { return btnqStudy_MouseDown(x, y); };

  rbTrue = new RadioButton(this);
  design::Place(rbTrue, QStringLiteral("rbTrue"), -1, 14, 513, 100, 20);
  rbTrue->setText(QStringLiteral("&True"));
  design::SetFont(rbTrue, 12, false);
  QObject::connect(rbTrue, &QRadioButton::clicked, this, [this] { rbTrue_Action(); });
  rbFalse = new RadioButton(this);
  design::Place(rbFalse, QStringLiteral("rbFalse"), -1, 14, 536, 100, 20);
  rbFalse->setText(QStringLiteral("&False"));
  design::SetFont(rbFalse, 12, false);
  QObject::connect(rbFalse, &QRadioButton::clicked, this, [this] { rbFalse_Action(); });

  efSA = new EditFieldTag(this);
  design::Place(efSA, QStringLiteral("efSA"), -1, 14, 560, 333, 25);
  design::SetFont(efSA, 12, false);
  efSA->SetLimitText(0);
  efSA->events.KeyDown = [this](const QString& key) { return efSA_KeyDown(key); };

  stComment1 = makeLabel(this, QStringLiteral("stComment1"),
                         QStringLiteral("Review the questions you missed before you take the test again."), 14, 379,
                         706, 132, 12, false, true);
  stComment1->setVisible(false);

  makeOption(2, 211, 214, 217, 9);
  makeOption(3, 265, 267, 271, 10);
  makeOption(4, 327, 330, 333, 11);

  tmrTest = new Timer(this);
  tmrTest->SetPeriod(60000);
  tmrTest->SetMode(0);
  tmrTest->Action = [this] { tmrTest_Action(); };

  pbTimer = new QProgressBar(this);
  design::Place(pbTimer, QStringLiteral("pbTimer"), -1, 180, 23, 100, 20);
  pbTimer->setRange(0, 30);
  pbTimer->setValue(0);
  pbTimer->setTextVisible(false);
  stTimeLeft = makeLabel(this, QStringLiteral("stTimeLeft"), QStringLiteral("Minutes Remaining:"), 14, 22, 121, 20, 14,
                         false, false);
  // The student watches this label in a timed test: it is never cut.
  design::FitFontToWidth(stTimeLeft, stTimeLeft->text());
  HTTPSocket2 = new QNetworkAccessManager(this);
  stMinutesLeft = makeLabel(this, QStringLiteral("stMinutesLeft"), QStringLiteral("30"), 138, 22, 33, 20, 14, false,
                            false);
  stMinutesLeft->setAlignment(Qt::AlignRight | Qt::AlignTop);
  HTTPSocket1 = new QNetworkAccessManager(this);
}

void Test::Run() {
  Event_Open();
  if (!closing_) exec();
}

// ---- Opening ----

void Test::Event_Open() {
  Settings& s = settings();
  // Taken before the pictures load: a fetch lets other clicks run, which may launch again.
  const QString bank = s.QuizBankText;
  const bool preTest = s.PreTestFlag;
  if (pages_) pages_->PollTimer->SetEnabled(false);
  if (s.PlatformName == QLatin1String("Mac")) {
    for (int k = 1; k <= 4; ++k) {
      design::SetFont(rbMC[k], 0, false, QStringLiteral("Arial"));
      design::SetFont(rbMCText[k], 0, false, QStringLiteral(" Arial"));
      SetWindowLeft(rbMC[k], WindowLeft(MCBox[k]));
      SetWindowTop(rbMCText[k], WindowTop(MCBox[k]) + 2);
    }
  }
  quizzes::Placement place;
  place.reader = pages_ ? pages_->geometry() : QRect();
  place.window = size();
  place.pagePosition = s.PagePosition;
  place.centreVertically = s.CenterDialogBoxes;
  place.availableWidth = platform::host().AvailableGeometry().width();
  move(quizzes::PlaceTestWindow(place));

  LoadGraphics();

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
  qyourAnswer = QStringList(qTotal + 1, QString());
  FAnswer = QStringList(qTotal + 1, QString());
  btnqStudy->setVisible(false);

  if (qTotal < 1) {
    // A bank that gives no question (fewer than two records): nothing to ask or record.
    platform::host().MsgBox(QStringLiteral("This test has no questions."));
    AlreadySaved = true;
    CloseWindow();
    return;
  }

  EditOK = true;
  curQ = 1;
  ShowQuestion();
  App::DoEvents();
  if (closing_) return;
  // The second display only settles the focus; an unknown type was reported by the first.
  showQuestion(false);
  tmrTest->SetMode(2);
}

bool Test::Event_KeyDown(const QString& key) {
  const int code = key.isEmpty() ? 0 : key.at(0).unicode();
  if (code == 13 && LastKeyASC != 13) {
    SaveAnswers();
    if (curQ < qTotal) ++curQ;
    ShowQuestion();
    fingerCursor();
  }
  LastKeyASC = code;
  return false;
}

// ---- Questions and answers ----

void Test::clearOptions() {
  for (int i = 1; i <= 4; ++i) rbMC[i]->setChecked(false);
}

void Test::setTrueFalse(bool t, bool f) {
  // An exclusive radio button that is on cannot be turned off from code.
  rbTrue->setAutoExclusive(false);
  rbFalse->setAutoExclusive(false);
  rbTrue->setChecked(t);
  rbFalse->setChecked(f);
  rbTrue->setAutoExclusive(true);
  rbFalse->setAutoExclusive(true);
}

void Test::arrowCursor() { setCursor(Qt::ArrowCursor); }
void Test::fingerCursor() { setCursor(Qt::PointingHandCursor); }

void Test::ShowQuestion() { showQuestion(true); }

void Test::showQuestion(bool reportUnknown) {
  if (curQ < 1 || curQ >= questions.size()) return;
  const quizzes::TestBankRecord& q = questions[curQ];
  for (QWidget* w : {static_cast<QWidget*>(efSA), static_cast<QWidget*>(MCBox[1]), static_cast<QWidget*>(MCBox[2]),
                     static_cast<QWidget*>(MCBox[3]), static_cast<QWidget*>(MCBox[4]), static_cast<QWidget*>(rbTrue),
                     static_cast<QWidget*>(rbFalse)})
    SetWindowTop(w, HideIt);
  stQText->setText(q.question);
  stNumQ->setText(QStringLiteral("Question ") + QString::number(curQ) + QStringLiteral(" of ") +
                  QString::number(qTotal));
  if (same(q.type, "SA")) {
    efSA->clear();
    SetWindowTop(efSA, ShowIt);
    efSA->setEnabled(true);
  } else if (same(q.type, "MC")) {
    const QString texts[] = {q.optA, q.optB, q.optC, q.optD};
    for (int i = 1; i <= 4; ++i) {
      SetWindowTop(MCBox[i], ShowIt + 40 * (i - 1));
      rbMC[i]->setChecked(false);
      rbMC[i]->setEnabled(true);
      rbMC[i]->setText(QStringLiteral("&") + QChar(u'A' + (i - 1)) + QLatin1Char(' '));
      rbMCText[i]->setText(texts[i - 1]);
    }
    rbMC[1]->setFocus();
  } else if (same(q.type, "TF")) {
    SetWindowTop(rbTrue, ShowIt);
    SetWindowTop(rbFalse, ShowIt + 40);
    setTrueFalse(false, false);
    rbTrue->setEnabled(true);
    rbFalse->setEnabled(true);
  } else if (reportUnknown) {
    tell(QStringLiteral("Unkown question type found in test bank. Error 1001.") + eol() + QStringLiteral("Type: ") +
         q.type + eol() + QStringLiteral("Question: ") + q.question + eol());
    if (endIfDue()) return;
  }
  ShowSavedAnswer();
  btnqBack->setEnabled(curQ != 1);
  btnqNext->setEnabled(curQ != qTotal);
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

void Test::ShowSavedAnswer() {
  const quizzes::TestBankRecord& q = questions[curQ];
  const QString a = qyourAnswer.value(curQ);
  if (same(q.type, "SA")) {
    efSA->setText(a);
  } else if (same(q.type, "TF")) {
    if (same(a, "T"))
      setTrueFalse(true, false);
    else if (same(a, "F"))
      setTrueFalse(false, true);
  } else if (same(q.type, "MC")) {
    const int k = (a.size() == 1 && a[0] >= QLatin1Char('1') && a[0] <= QLatin1Char('4')) ? a.toInt() : 0;
    if (k) rbMC[k]->setChecked(true);
  }
}

void Test::SaveAnswers() {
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

bool Test::btnqBack_MouseDown(int, int) {
  LastKeyASC = -1;
  SaveAnswers();
  if (curQ > 1) --curQ;
  ShowQuestion();
  fingerCursor();
  return false;
}

bool Test::btnqNext_MouseDown(int, int) {
  LastKeyASC = -1;
  SaveAnswers();
  if (curQ < qTotal) ++curQ;
  ShowQuestion();
  fingerCursor();
  return false;
}

bool Test::efSA_KeyDown(const QString& key) {
  const int code = key.isEmpty() ? 0 : key.at(0).unicode();
  if (code == 13 && code != LastKeyASC) {
    SaveAnswers();
    if (curQ < qTotal) ++curQ;
    ShowQuestion();
    fingerCursor();
  }
  LastKeyASC = code;
  return false;
}

void Test::rbMC_Action(int index) {
  clearOptions();
  rbMC[index]->setChecked(true);
  LastKeyASC = -1;
}

bool Test::rbMCText_MouseDown(int index, int, int) {
  clearOptions();
  rbMC[index]->setChecked(true);
  return false;
}

void Test::rbTrue_Action() { LastKeyASC = -1; }
void Test::rbFalse_Action() { LastKeyASC = -1; }
bool Test::buttonbar_KeyDown(const QString&) { return false; }
// The study button stays hidden in a timed test.
bool Test::btnqStudy_MouseDown(int, int) { return false; }

// ---- Scoring ----

void Test::CalculateScore() {
  TotalCorrect = 0;
  TotalPossible = qTotal;
  FAnswer = QStringList(qTotal + 1, QString());
  Scored = QStringList(qTotal + 1, QString());
  for (int n = 1; n <= qTotal && n < questions.size(); ++n) {
    const quizzes::Verdict v = quizzes::ScoreQuestion(questions[n], qyourAnswer.value(n));
    FAnswer[n] = v.reported;
    Scored[n] = v.correct ? QStringLiteral("Correct") : QStringLiteral("Incorrect");
    if (v.correct) ++TotalCorrect;
  }
  PercentScore = questions::ScoreText(TotalCorrect, TotalPossible);
}

// ---- Timer, checking and closing ----

void Test::tmrTest_Action() {
  if (closing_ || timeUp_) return;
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

platform::Answer Test::ask(const QString& text, platform::Icon icon, platform::Buttons buttons,
                           const QString& caption) {
  ++prompts_;
  const platform::Answer a = platform::host().MsgBox(text, icon, buttons, caption);
  --prompts_;
  return a;
}

void Test::tell(const QString& text) {
  ++prompts_;
  platform::host().MsgBox(text);
  --prompts_;
}

bool Test::endIfDue() {
  if (closeDue_ && prompts_ == 0) CloseWindow();
  return closing_;
}

bool Test::btnqCheck_MouseDown(int, int) {
  if (closing_) return false;
  SaveAnswers();
  if (!AlreadyPrompted) {
    bool unanswered = false;
    for (int n = 1; n <= qTotal; ++n)
      if (qyourAnswer.value(n).isEmpty()) unanswered = true;
    if (unanswered) {
      const platform::Answer a =
          ask(QStringLiteral("You have not answered all questions.") + eol() +
                  QStringLiteral("Do you want to check your answers anyway?"),
              platform::Icon::Question, platform::Buttons::OkCancel, QStringLiteral("Not all questions answered!"));
      // Time may have run out while the question was open: the test ends whatever the answer.
      if (endIfDue() || a != platform::Answer::Ok) return false;
    }
  }
  AlreadyPrompted = true;
  EditOK = false;
  CloseWindow();
  return false;
}

bool Test::btnqClose_MouseDown(int, int) {
  if (closing_) return false;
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

void Test::CloseWindow() {
  if (closing_) return;
  if (prompts_ > 0) {
    closeDue_ = true;
    return;
  }
  closing_ = true;
  tmrTest->SetMode(0);
  Event_Close();
  closed_ = true;
  QDialog::done(QDialog::Accepted);
}

void Test::closeEvent(QCloseEvent* e) {
  CloseWindow();
  // Held while a prompt of the window is open; the prompt's handler closes it after.
  if (closing_)
    e->accept();
  else
    e->ignore();
}

void Test::done(int result) {
  if (!closing_) {
    CloseWindow();
    return;
  }
  if (!closed_) return;
  QDialog::done(result);
}

void Test::keyPressEvent(QKeyEvent* e) {
  // Escape ends nothing; Return from the short-answer field was that field's own.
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

// ---- Pictures and web files ----

void Test::LoadGraphics() {
  Canvas* const buttons[5] = {btnqClose, btnqBack, btnqNext, btnqCheck, btnqStudy};
  quizzes::LoadButtonBar(buttonbar, buttons, [this](const QString& location, const QString& name,
                                                    const platform::FolderItem& file) {
    DownloadWebFile(location, name, file);
  });
}

void Test::DownloadWebFile(const QString& location, const QString& name, const platform::FolderItem&) {
  if (!settings().TempFolderWritable) return;
  HTTPTransferStatus.clear();
  // The window's wait: closing the window ends it (the request is aborted, nothing shown).
  if (closing_) return;
  HTTPTransferStatus = quizzes::FetchBookFile(*HTTPSocket1, location, name, &WebFile, this, &closing_);
}

// ---- The one window ----

Test& TestWindow(Pages* pages) {
  if (!instance()) instance() = std::make_unique<Test>(pages);
  return *instance();
}

bool TestWindowExists() { return instance() != nullptr; }

void ReleaseTestWindow() { instance().reset(); }
