#pragma once
// What the practice-quiz and timed-test windows share: a dialog that asks the questions of
// a bank one at a time. It lays out the question, its options and the button bar, shows a
// question by its type, keeps the answer on screen and puts a kept one back, scores every
// answer with the window's verdict, and runs the window's prompts so that a close asked
// during one waits until it has returned. Each window adds what is its own.

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

#include "platform/FolderItem.h"
#include "platform/Host.h"
#include "quizzes/BankFiles.h"
#include "quizzes/QuizLogic.h"

class Canvas;
class EditFieldTag;
class Pages;
class QLabel;
class QNetworkAccessManager;
class RadioButton;
class StaticTextTag;

// Where the two windows part in what they share.
struct QuestionLook {
  QString title;       // the window's title until a bank gives it one
  QString reviewLine;  // stComment1's design text
  bool studyShown = false;
  // The options: what follows the letter, the texts' font on the Mac, the button's left and
  // width, the text's left, and each row's box, button and text tops and text height.
  QString letterEnd = QString();
  QString macTextFont = QString();
  int buttonLeft = 0, buttonWidth = 0, textLeft = 0;
  struct Row {
    int box, button, text, textHeight;
  } rows[4] = {};
  int closedAs = QDialog::Rejected;  // the dialog's result once closed
  // A checked window is only browsed: with EditOK off the controls are disabled, take no
  // focus, and an option's text does not choose it.
  bool browsedWhenChecked = false;
  bool hideEmptyFourthOption = false;
  bool numberFromInterfaceTexts = false;  // "Question n of m" in the book's words when it gives them
  bool scoringShowsEachAnswer = false;    // scoring puts each answer on screen in turn
};

class QuestionDialog : public QDialog {
 public:
  QuestionDialog(Pages* pages, const QuestionLook& look);
  ~QuestionDialog() override;

  void Layout();
  void CreateControls();

  // Opens the window (the open event), then shows it modally unless the opening closed it.
  void Run();

  // ---- Controls (array members 1 to 4; element 0 unused) ----
  Canvas* MCBox[5] = {};
  RadioButton* rbMC[5] = {};
  StaticTextTag* rbMCText[5] = {};
  QLabel* stComment = nullptr;
  QLabel* stNumQ = nullptr;
  QLabel* stQText = nullptr;
  Canvas* buttonbar = nullptr;
  Canvas* btnqClose = nullptr;
  Canvas* btnqBack = nullptr;
  Canvas* btnqNext = nullptr;
  Canvas* btnqCheck = nullptr;
  Canvas* btnqStudy = nullptr;
  QNetworkAccessManager* HTTPSocket1 = nullptr;
  RadioButton* rbTrue = nullptr;
  RadioButton* rbFalse = nullptr;
  EditFieldTag* efSA = nullptr;
  QLabel* stComment1 = nullptr;

  // ---- Handlers ----
  void rbMC_Action(int index);
  bool rbMCText_MouseDown(int index, int x, int y);
  bool buttonbar_KeyDown(const QString& key);
  virtual bool btnqClose_MouseDown(int x, int y) = 0;
  bool btnqBack_MouseDown(int x, int y);
  bool btnqNext_MouseDown(int x, int y);
  virtual bool btnqCheck_MouseDown(int x, int y) = 0;
  virtual bool btnqStudy_MouseDown(int x, int y) = 0;
  void rbTrue_Action();
  void rbFalse_Action();
  bool efSA_KeyDown(const QString& key);

  virtual void Event_Open() = 0;
  bool Event_KeyDown(const QString& key);
  virtual void Event_Close() = 0;
  void CalculateScore();
  void DownloadWebFile(const QString& location, const QString& name, const platform::FolderItem& file);
  void LoadGraphics();
  void SaveAnswers();
  virtual void SaveScore() = 0;
  void ShowQuestion();
  virtual void ShowSavedAnswer();

  // Closes the window once, through its close handling. Asked while one of the window's
  // prompts is open, it only notes the close; the handler that showed the prompt closes
  // the window once the prompt is answered.
  void CloseWindow();
  bool IsClosing() const { return closing_; }
  // Whether one of the window's own prompts is open now.
  bool IsPrompting() const { return prompts_ > 0; }
  // Every close of the dialog (accept, reject, done, the frame) goes through CloseWindow.
  void done(int result) override;

  // ---- Properties ----
  bool AlreadyPrompted = false;
  bool AlreadySaved = false;
  bool EditOK = false;
  int curQ = 0;
  int LastKeyASC = 0;
  int qTotal = 0;
  int TotalCorrect = 0;
  int TotalPossible = 0;
  int HideIt = -1000;
  int ShowIt = 160;
  QString HTTPTransferStatus;
  QString PercentScore;
  QString QuizTitle;
  QString WebFile;
  // The questions, element n for question n (element 0 stays empty).
  QVector<quizzes::TestBankRecord> questions;
  QStringList FAnswer, qyourAnswer, randQ, Scored;
  QVector<bool> ScoredOK;  // the verdict itself, whatever words the window gives it

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

  // The window's verdict on one answer.
  virtual quizzes::QuizVerdict Verdict(const quizzes::TestBankRecord& q, const QString& answer) const = 0;
  // What the window stops first when its close begins.
  virtual void CloseBegins() {}

  // A label of the window's design: plain text, black, top left.
  static QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                           int height, int size, bool bold, bool multiLine);

  // The start of an opening, the bank already taken: the reader stops polling, the window
  // goes to place and its bar gets the book's pictures.
  void BeginOpening(const QPoint& place);
  // After the plan: a bank without questions is told noQuestions and closes; otherwise the
  // first question is shown and pending events run. Whether the window is still open.
  bool StartAsking(const QString& noQuestions);
  void showQuestion(bool reportUnknown);

  // Before a check: unless asked before, asks when a question has no answer yet. The answer,
  // or nothing when nothing was asked.
  std::optional<platform::Answer> AskIfUnanswered(const QString& text, const QString& caption);

  // The window's own prompts (and its score message) run inside prompting: a close asked
  // meanwhile only notes itself, and endIfDue closes once the prompt has returned.
  platform::Answer ask(const QString& text, platform::Icon icon, platform::Buttons buttons, const QString& caption);
  void tell(const QString& text);
  template <class F>
  void prompting(F&& f) {
    ++prompts_;
    f();
    --prompts_;
  }
  // Closes a window whose close was asked during a prompt; whether it is closing.
  bool endIfDue();

  Pages* pages_;

 private:
  Canvas* makeButton(const QString& name, int left, bool visible);
  void makeOption(int i);
  void clearOptions();
  void setTrueFalse(bool t, bool f);
  void putOnScreen(const QString& type, const QString& answer);
  QString numberLine() const;
  bool nextOnReturn(const QString& key);

  QuestionLook look_;
  bool closing_ = false;
  bool closed_ = false;
  int prompts_ = 0;
  bool closeDue_ = false;
};

// The one window of a kind: made on first use, gone once released after it closed.
template <class W>
std::unique_ptr<W>& OneWindowSlot() {
  static std::unique_ptr<W> w;
  return w;
}
template <class W>
W& OneWindow(Pages* pages) {
  if (!OneWindowSlot<W>()) OneWindowSlot<W>() = std::make_unique<W>(pages);
  return *OneWindowSlot<W>();
}
template <class W>
bool OneWindowExists() {
  return OneWindowSlot<W>() != nullptr;
}
template <class W>
void ReleaseOneWindow() {
  OneWindowSlot<W>().reset();
}
