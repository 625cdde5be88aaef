/*
 * Runs a modal window that asks the questions of a bank one at a time and scores the answers. The
 * controls for the question types are built once, and showQuestion moves those of the current type
 * into view and the others out of it. Questions and answers are numbered from 1 by curQ, and
 * SaveAnswers has to run before curQ changes, since it reads the controls into that question's
 * entry. CalculateScore then works from the saved entries. Closing goes through CloseWindow, which
 * waits while a prompt is open and runs the close handling once.
 */
#include "QuestionDialog.h"

#include <algorithm>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>

#include "app/App.h"
#include "questions/AnswerChecking.h"
#include "quizzes/QuizBar.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"

namespace {

// Compares without regard to case, so a bank may write its types as "mc" or "MC".
bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// A multiple-choice answer is "1" to "4"; 0 for anything else.
int optionOf(const QString& a) {
  return (a.size() == 1 && a[0] >= QLatin1Char('1') && a[0] <= QLatin1Char('4')) ? a.toInt() : 0;
}

}  // namespace

QuestionDialog::QuestionDialog(Pages* pages, const QuestionLook& look)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      pages_(pages),
      look_(look) {
  Layout();
  CreateControls();
}

QuestionDialog::~QuestionDialog() = default;

QLabel* QuestionDialog::MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                                  int width, int height, int size, bool bold, bool multiLine) {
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

void QuestionDialog::Layout() {
  setWindowTitle(look_.title);
  setFixedSize(740, 568);
  setModal(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setAutoFillBackground(true);
}

Canvas* QuestionDialog::makeButton(const QString& name, int left, bool visible) {
  // The bar is the parent, so it must exist before the first button is made; CreateControls makes
  // it just ahead of them.
  auto* b = new Canvas(buttonbar);
  design::Place(b, name, -1, left, 0, 79, 22);
  b->Transparent = true;
  // A click on a button leaves the keyboard focus where it was, so typing goes on in the answer
  // control.
  b->setFocusPolicy(Qt::NoFocus);
  b->setVisible(visible);
  b->events.MouseEnter = [this] { setCursor(Qt::PointingHandCursor); };
  b->events.MouseExit = [this] { setCursor(Qt::ArrowCursor); };
  b->events.KeyDown = [](const QString&) { return false; };
  return b;
}

void QuestionDialog::makeOption(int i) {
  // Options are numbered 1 to 4 here and in the control arrays, while the rows of the look count
  // from 0.
  const QuestionLook::Row& row = look_.rows[i - 1];
  auto* box = new Canvas(this);
  design::Place(box, QStringLiteral("MCBox"), i, 20, row.box, 706, 50);
  box->Transparent = true;
  box->setFocusPolicy(Qt::NoFocus);
  MCBox[i] = box;
  auto* rb = new RadioButton(box);
  // The design width is only a start; the resize below may widen it. With buttonLeft 10, textLeft
  // 50, a width of 30 and a size hint of 35 the result is min(max(30, 37), 40) = 37, so the button
  // does not run into its text.
  design::Place(rb, QStringLiteral("rbMC"), i, look_.buttonLeft, row.button, look_.buttonWidth, 20);
  // The "&" makes the letter a keyboard shortcut: option 1 gives "&A", option 3 "&C".
  rb->setText(QStringLiteral("&") + QChar(u'A' + (i - 1)) + look_.letterEnd);
  design::SetFont(rb, 12, false);
  // The mark and the letter need more than the design width in this system's style:
  // the button takes the room up to its option text.
  rb->resize(std::min(std::max(rb->width(), rb->sizeHint().width() + 2), look_.textLeft - look_.buttonLeft),
             rb->height());
  // Each option sits in a box of its own; the handlers make the four one choice, and
  // only a button that is not exclusive can be cleared from code.
  rb->setAutoExclusive(false);
  // Qt sends clicked for the user's action and not for setChecked, so rbMC_Action can set the
  // buttons without calling itself.
  QObject::connect(rb, &QRadioButton::clicked, this, [this, i] { rbMC_Action(i); });
  rbMC[i] = rb;
  auto* text = new StaticTextTag(box);
  design::Place(text, QStringLiteral("rbMCText"), i, look_.textLeft, row.text, 654, row.textHeight);
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text->SetTransparent(true);
  design::SetFont(text, 12, false);
  text->events.MouseDown = [this, i](int x, int y) { return rbMCText_MouseDown(i, x, y); };
  rbMCText[i] = text;
}

void QuestionDialog::CreateControls() {
  // Option 1 is made first and options 2 to 4 last. Qt's default Tab order follows the order of
  // creation, so moving these calls changes how the keyboard walks through the window.
  makeOption(1);
  stComment = MakeLabel(this, QStringLiteral("stComment"), QStringLiteral("Question 1 of 10"), 14, 322, 706, 45, 14,
                        true, true);
  stComment->setVisible(false);
  stNumQ = MakeLabel(this, QStringLiteral("stNumQ"), QStringLiteral("Question 1 of 10"), 7, 49, 713, 20, 14, true,
                     false);
  stQText = MakeLabel(this, QStringLiteral("stQText"), QStringLiteral("Untitled"), 14, 72, 706, 88, 14, false, true);

  buttonbar = new Canvas(this);
  design::Place(buttonbar, QStringLiteral("buttonbar"), -1, 0, 0, 737, 22);
  buttonbar->setFocusPolicy(Qt::NoFocus);
  buttonbar->events.KeyDown = [this](const QString& key) { return buttonbar_KeyDown(key); };
  btnqClose = makeButton(QStringLiteral("btnqClose"), 7, true);
  btnqClose->events.MouseDown = [this](int x, int y) { return btnqClose_MouseDown(x, y); };
  btnqBack = makeButton(QStringLiteral("btnqBack"), 92, true);
  btnqBack->events.MouseDown = [this](int x, int y) { return btnqBack_MouseDown(x, y); };
  btnqNext = makeButton(QStringLiteral("btnqNext"), 180, true);
  btnqNext->events.MouseDown = [this](int x, int y) { return btnqNext_MouseDown(x, y); };
  btnqCheck = makeButton(QStringLiteral("btnqCheck"), 268, true);
  btnqCheck->events.MouseDown = [this](int x, int y) { return btnqCheck_MouseDown(x, y); };
  btnqStudy = makeButton(QStringLiteral("btnqStudy"), 359, look_.studyShown);
  btnqStudy->events.MouseDown = [this](int x, int y) { return btnqStudy_MouseDown(x, y); };
  // The dialog is its parent and deletes it. DownloadWebFile uses it for the button pictures.
  HTTPSocket1 = new QNetworkAccessManager(this);

  // The True and False buttons have the dialog itself as parent, so Qt treats them as one
  // exclusive pair. The option buttons sit in boxes of their own and do not belong to it.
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

  stComment1 = MakeLabel(this, QStringLiteral("stComment1"), look_.reviewLine, 14, 379, 706, 132, 12, false, true);
  stComment1->setVisible(false);

  for (int i = 2; i <= 4; ++i) makeOption(i);
}

void QuestionDialog::Run() {
  Event_Open();
  // Opening can already end the window, as StartAsking does for a bank without questions. exec()
  // would then show a window whose close handling is over.
  if (!closing_) exec();
}

// ---- Opening and keys ----

void QuestionDialog::BeginOpening(const QPoint& place) {
  if (pages_) pages_->PollTimer->SetEnabled(false);
  // On this platform the radio buttons are lined up with the left edge of their boxes and the
  // texts sit 2 below the top of theirs, in place of the positions makeOption gave them.
  if (settings().PlatformName == QLatin1String("Mac")) {
    for (int i = 1; i <= 4; ++i) {
      design::SetFont(rbMC[i], 0, false, QStringLiteral("Arial"));
      design::SetFont(rbMCText[i], 0, false, look_.macTextFont);
      SetWindowLeft(rbMC[i], WindowLeft(MCBox[i]));
      SetWindowTop(rbMCText[i], WindowTop(MCBox[i]) + 2);
    }
  }
  move(place);
  LoadGraphics();
}

bool QuestionDialog::StartAsking(const QString& noQuestions) {
  // One entry more than there are questions, so that entry n belongs to question n: 10 questions
  // give 11 entries and entry 0 is not used. qTotal and questions must be set before this call.
  qyourAnswer = QStringList(qTotal + 1, QString());
  FAnswer = QStringList(qTotal + 1, QString());
  btnqStudy->setVisible(false);
  if (qTotal < 1) {
    // A bank that gives no question: nothing to ask, check or record.
    platform::host().MsgBox(noQuestions);
    AlreadySaved = true;
    // This closes the window before exec() has started; Run() sees closing_ and does not start it,
    // and false tells the caller to stop.
    CloseWindow();
    return false;
  }
  EditOK = true;
  curQ = 1;
  ShowQuestion();
  // Waiting events are handled here, and a close may be among them, so closing_ is asked again for
  // the result.
  App::DoEvents();
  return !closing_;
}

// Shared by the window and the short-answer field, so Return moves on from either. On the last
// question curQ stays, but the answer is still saved and the question drawn again.
bool QuestionDialog::nextOnReturn(const QString& key) {
  const int c = key.isEmpty() ? 0 : key.at(0).unicode();
  // A held Return moves on once.
  if (c == 13 && LastKeyASC != 13) {
    SaveAnswers();
    if (curQ < qTotal) ++curQ;
    ShowQuestion();
    setCursor(Qt::PointingHandCursor);
  }
  // Must come after ShowQuestion, which sets LastKeyASC to -1. The first Return finds -1, moves on
  // and leaves 13 here; the repeats of a held key find 13 and do nothing. Another key, or a click
  // on Back, Next or an answer button, makes Return work again.
  LastKeyASC = c;
  return false;
}

bool QuestionDialog::Event_KeyDown(const QString& key) { return nextOnReturn(key); }
bool QuestionDialog::efSA_KeyDown(const QString& key) { return nextOnReturn(key); }

// The base class handler is not called, so QDialog's own meanings for keys, such as closing on
// Escape or pressing a default button on Return, do not apply.
void QuestionDialog::keyPressEvent(QKeyEvent* e) {
  // Escape ends nothing; Return in the short-answer field was that field's own.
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

void QuestionDialog::clearOptions() {
  for (int i = 1; i <= 4; ++i) rbMC[i]->setChecked(false);
}

// Passing false twice clears the pair, which showQuestion uses for a question not yet answered.
void QuestionDialog::setTrueFalse(bool t, bool f) {
  // An exclusive radio button that is on cannot be turned off from code.
  rbTrue->setAutoExclusive(false);
  rbFalse->setAutoExclusive(false);
  rbTrue->setChecked(t);
  rbFalse->setChecked(f);
  // Turned on again only after both states are set; from here on a click on one button clears the
  // other.
  rbTrue->setAutoExclusive(true);
  rbFalse->setAutoExclusive(true);
}

QString QuestionDialog::numberLine() const {
  const Settings& s = settings();
  const QString n = QString::number(curQ), m = QString::number(qTotal);
  // Both interface texts must be there, else the whole line falls back to English, so the two
  // languages are not mixed. With curQ 3 and qTotal 10 the fallback reads "Question 3 of 10".
  if (look_.numberFromInterfaceTexts && !s.Msg_Quiz_Question.isEmpty() && !s.Msg_Quiz_Of.isEmpty())
    return s.Msg_Quiz_Question + QLatin1Char(' ') + n + QLatin1Char(' ') + s.Msg_Quiz_Of + QLatin1Char(' ') + m;
  return QStringLiteral("Question ") + n + QStringLiteral(" of ") + m;
}

void QuestionDialog::ShowQuestion() { showQuestion(true); }

void QuestionDialog::showQuestion(bool reportUnknown) {
  // The list counts its unused entry 0, so the last valid number is size() - 1.
  if (curQ < 1 || curQ >= questions.size()) return;
  const quizzes::TestBankRecord& q = questions[curQ];
  // Everything is moved out of view first and the branch for the type brings its own controls
  // back. A question of unknown type therefore shows its text and no answer control.
  for (QWidget* w : {static_cast<QWidget*>(efSA), static_cast<QWidget*>(MCBox[1]), static_cast<QWidget*>(MCBox[2]),
                     static_cast<QWidget*>(MCBox[3]), static_cast<QWidget*>(MCBox[4]), static_cast<QWidget*>(rbTrue),
                     static_cast<QWidget*>(rbFalse)})
    SetWindowTop(w, HideIt);
  stQText->setText(q.question);
  stNumQ->setText(numberLine());
  // Answers can be changed while EditOK holds, and afterwards too unless the look asks for
  // browsing only.
  const bool editable = EditOK || !look_.browsedWhenChecked;
  if (same(q.type, "SA")) {
    efSA->clear();
    SetWindowTop(efSA, ShowIt);
    efSA->setEnabled(editable);
  } else if (same(q.type, "MC")) {
    const QString texts[] = {q.optA, q.optB, q.optC, q.optD};
    for (int i = 1; i <= 4; ++i) {
      // The options stand 40 apart, at ShowIt, ShowIt + 40, ShowIt + 80 and ShowIt + 120.
      SetWindowTop(MCBox[i], ShowIt + 40 * (i - 1));
      rbMC[i]->setChecked(false);
      rbMC[i]->setEnabled(editable);
      rbMC[i]->setText(QStringLiteral("&") + QChar(u'A' + (i - 1)) + QLatin1Char(' '));
      rbMCText[i]->setText(texts[i - 1]);
    }
    if (look_.hideEmptyFourthOption) rbMC[4]->setVisible(!q.optD.isEmpty());
  } else if (same(q.type, "TF")) {
    SetWindowTop(rbTrue, ShowIt);
    SetWindowTop(rbFalse, ShowIt + 40);
    setTrueFalse(false, false);
    rbTrue->setEnabled(editable);
    rbFalse->setEnabled(editable);
  } else if (reportUnknown) {
    const QString eol = QStringLiteral("\n");
    tell(QStringLiteral("Unkown question type found in test bank. Error 1001.") + eol + QStringLiteral("Type: ") +
         q.type + eol + QStringLiteral("Question: ") + q.question + eol);
    // A close asked for while the message was open was held back; it is carried out here, and the
    // rest of the drawing must then be skipped.
    if (endIfDue()) return;
  }
  // Comes after the controls were cleared: for a true-false or multiple-choice question without an
  // answer it changes nothing, so marks from the question before would otherwise remain.
  ShowSavedAnswer();
  btnqBack->setEnabled(curQ != 1);
  btnqNext->setEnabled(curQ != qTotal);
  if (editable) {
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
  // The first question is tested before the last. With a single question Back is hidden and Next
  // is visible, but Next was disabled above because curQ equals qTotal.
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
  // A newly shown question accepts Return again. When nextOnReturn was the caller, it puts its key
  // code back afterwards.
  LastKeyASC = -1;
}

void QuestionDialog::ShowSavedAnswer() {
  // Reads the list without a range check; showQuestion has made that check before it calls.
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
    // optionOf gives 0 for an empty or foreign entry, so the number serves both as the test and as
    // the index.
    if (const int k = optionOf(a)) rbMC[k]->setChecked(true);
  }
}

void QuestionDialog::putOnScreen(const QString& type, const QString& a) {
  if (same(type, "SA")) efSA->setText(a);
  if (same(type, "TF")) setTrueFalse(a == QLatin1String("T"), a == QLatin1String("F"));
  if (same(type, "MC") && optionOf(a)) {
    clearOptions();
    rbMC[optionOf(a)]->setChecked(true);
  }
}

void QuestionDialog::SaveAnswers() {
  // Once EditOK is off the saved answers are fixed, so moving about in a checked quiz does not
  // change them.
  if (!EditOK || curQ < 1 || curQ >= questions.size()) return;
  const quizzes::TestBankRecord& q = questions[curQ];
  if (same(q.type, "SA")) {
    // A short answer is overwritten each time, so emptying the field empties the answer, and one
    // made of spaces counts as none. The other types store only when a button is on and otherwise
    // keep the earlier entry.
    qyourAnswer[curQ] = efSA->text().trimmed();
  } else if (same(q.type, "TF")) {
    if (rbTrue->isChecked()) qyourAnswer[curQ] = QStringLiteral("T");
    if (rbFalse->isChecked()) qyourAnswer[curQ] = QStringLiteral("F");
  } else if (same(q.type, "MC")) {
    for (int i = 1; i <= 4; ++i)
      if (rbMC[i]->isChecked()) qyourAnswer[curQ] = QString::number(i);
  }
}

void QuestionDialog::rbMC_Action(int index) {
  clearOptions();
  rbMC[index]->setChecked(true);
  LastKeyASC = -1;
}

bool QuestionDialog::rbMCText_MouseDown(int index, int, int) {
  // showQuestion disables the radio buttons in this state but not their text labels, so a click on
  // the text has to be turned away here.
  if (!EditOK && look_.browsedWhenChecked) return false;
  clearOptions();
  rbMC[index]->setChecked(true);
  return false;
}

void QuestionDialog::rbTrue_Action() { LastKeyASC = -1; }
void QuestionDialog::rbFalse_Action() { LastKeyASC = -1; }
bool QuestionDialog::buttonbar_KeyDown(const QString&) { return false; }

bool QuestionDialog::btnqBack_MouseDown(int, int) {
  LastKeyASC = -1;
  // Saved before curQ changes, else the answer on screen would go to the neighbouring question. At
  // question 1 the number stays and the question is only drawn again.
  SaveAnswers();
  if (curQ > 1) --curQ;
  ShowQuestion();
  setCursor(Qt::PointingHandCursor);
  return false;
}

bool QuestionDialog::btnqNext_MouseDown(int, int) {
  LastKeyASC = -1;
  SaveAnswers();
  if (curQ < qTotal) ++curQ;
  ShowQuestion();
  setCursor(Qt::PointingHandCursor);
  return false;
}

// No value means that nothing was asked, because the user was prompted before or each question has
// an answer. AlreadyPrompted is read here but not set.
std::optional<platform::Answer> QuestionDialog::AskIfUnanswered(const QString& text, const QString& caption) {
  if (AlreadyPrompted) return std::nullopt;
  bool unanswered = false;
  for (int n = 1; n <= qTotal; ++n)
    if (qyourAnswer.value(n).isEmpty()) unanswered = true;
  if (!unanswered) return std::nullopt;
  return ask(text, platform::Icon::Question, platform::Buttons::OkCancel, caption);
}

// ---- Scoring ----

void QuestionDialog::CalculateScore() {
  TotalCorrect = 0;
  TotalPossible = qTotal;
  // All results are built afresh, so scoring a second time does not add to the first. The answers
  // come from qyourAnswer, so what is on screen must have been saved before.
  FAnswer = QStringList(qTotal + 1, QString());
  Scored = QStringList(qTotal + 1, QString());
  ScoredOK = QVector<bool>(qTotal + 1, false);
  // Two limits: qTotal is the number of questions asked, and the list size guards the index.
  // TotalPossible stays at qTotal either way.
  for (int n = 1; n <= qTotal && n < questions.size(); ++n) {
    const QString a = qyourAnswer.value(n);
    if (look_.scoringShowsEachAnswer) putOnScreen(questions[n].type, a);
    // Every question is judged on its own: an unknown type is never right.
    const quizzes::QuizVerdict v = Verdict(questions[n], a);
    FAnswer[n] = v.reported;
    Scored[n] = v.scored;
    ScoredOK[n] = v.correct;
    if (v.correct) ++TotalCorrect;
  }
  PercentScore = questions::ScoreText(TotalCorrect, TotalPossible);
}

// ---- Prompts and closing ----

platform::Answer QuestionDialog::ask(const QString& text, platform::Icon icon, platform::Buttons buttons,
                                     const QString& caption) {
  platform::Answer a = platform::Answer::Cancel;
  prompting([&] { a = platform::host().MsgBox(text, icon, buttons, caption); });
  return a;
}

void QuestionDialog::tell(const QString& text) {
  prompting([&] { platform::host().MsgBox(text); });
}

// Carries out a close that CloseWindow put off, once no prompt is open. True means the window is
// closing, and the caller should leave without further work on it.
bool QuestionDialog::endIfDue() {
  if (closeDue_ && prompts_ == 0) CloseWindow();
  return closing_;
}

void QuestionDialog::CloseWindow() {
  if (closing_) return;
  // With a prompt open the wish is only noted in closeDue_; endIfDue acts on it later.
  if (prompts_ > 0) {
    closeDue_ = true;
    return;
  }
  // Set before the two handlers, so that a close asked for inside them returns at the top instead
  // of running them again.
  closing_ = true;
  CloseBegins();
  Event_Close();
  // Only now does done() let a call through to QDialog. The qualified call below goes there
  // directly and ends exec() with the look's own result.
  closed_ = true;
  QDialog::done(look_.closedAs);
}

// A first call is turned into CloseWindow, so ways of ending a dialog that come through done() run
// the same close handling. The result passed in is then not used; look_.closedAs is.
void QuestionDialog::done(int result) {
  if (!closing_) {
    CloseWindow();
    return;
  }
  // A close asked while the close handling runs is that close.
  if (!closed_) return;
  QDialog::done(result);
}

void QuestionDialog::closeEvent(QCloseEvent* e) {
  CloseWindow();
  // Held while a prompt of the window is open; the prompt's handler closes it after.
  if (closing_)
    e->accept();
  else
    e->ignore();
}

// ---- Pictures ----

void QuestionDialog::LoadGraphics() {
  // Needs the buttons CreateControls made. The callback lets LoadButtonBar have a picture fetched
  // through this window's own network object.
  Canvas* const buttons[5] = {btnqClose, btnqBack, btnqNext, btnqCheck, btnqStudy};
  quizzes::LoadButtonBar(buttonbar, buttons, [this](const QString& location, const QString& name,
                                                    const platform::FolderItem& file) {
    DownloadWebFile(location, name, file);
  });
}

void QuestionDialog::DownloadWebFile(const QString& location, const QString& name, const platform::FolderItem&) {
  // The download is skipped when the temporary folder cannot be written.
  if (!settings().TempFolderWritable) return;
  HTTPTransferStatus.clear();
  // The window's wait: closing the window ends it (the request is aborted, nothing shown).
  if (closing_) return;
  // The address of closing_ is passed, not its value, so the wait can notice a close that happens
  // while it runs. The file goes to WebFile; the one named by the caller is not used.
  HTTPTransferStatus = quizzes::FetchBookFile(*HTTPSocket1, location, name, &WebFile, this, &closing_);
}
