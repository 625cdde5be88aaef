#pragma once
// The practice-quiz window: the untimed twin of the test window, with its study-guide
// button and without the time row. The student answers, checks the whole quiz (which
// scores it and records the score once), browses the marked questions with their feedback
// and opens the study guide page. Closing before the check records nothing.

#include <QDialog>
#include <QStringList>
#include <QVector>

#include "platform/FolderItem.h"
#include "platform/Host.h"
#include "quizzes/BankFiles.h"

class Canvas;
class EditFieldTag;
class Pages;
class QLabel;
class QNetworkAccessManager;
class RadioButton;
class StaticTextTag;

class Quiz : public QDialog {
 public:
  explicit Quiz(Pages* pages);
  ~Quiz() override;

  void Layout();
  void CreateControls();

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

  // Shows the window modally after its opening (unless the opening closed it).
  void Run();

  // ---- Handlers ----
  void rbMC_Action(int index);
  bool rbMCText_MouseDown(int index, int x, int y);
  bool buttonbar_KeyDown(const QString& key);
  bool btnqClose_MouseDown(int x, int y);
  bool btnqBack_MouseDown(int x, int y);
  bool btnqNext_MouseDown(int x, int y);
  bool btnqCheck_MouseDown(int x, int y);
  bool btnqStudy_MouseDown(int x, int y);
  void rbTrue_Action();
  void rbFalse_Action();
  bool efSA_KeyDown(const QString& key);

  void Event_Open();
  bool Event_KeyDown(const QString& key);
  void Event_Close();
  void CalculateScore();
  void DownloadWebFile(const QString& location, const QString& name, const platform::FolderItem& file);
  void LoadGraphics();
  void SaveAnswers();
  void SaveScore();
  void ShowQuestion();
  void ShowSavedAnswer();

  // Every close of the dialog (accept, reject, done, the frame) runs the close handling once.
  // Asked while one of the window's prompts is open, a close is only noted: the handler
  // that showed the prompt closes the window once the prompt is answered.
  void done(int result) override;
  bool IsClosed() const { return closed_; }
  bool IsPrompting() const { return prompts_ > 0; }
  // The study guide page last written ("" before the first).
  QString StudyGuidePath;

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
  QVector<bool> ScoredOK;  // the verdict itself, whatever words the interface texts give it

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void clearOptions();
  void setTrueFalse(bool t, bool f);
  void showQuestion(bool reportUnknown);
  void closeWindow();
  // The window's prompts (and the score message) run between these: a close asked
  // meanwhile waits in closeDue_ until endIfDue, after the prompt has returned.
  platform::Answer ask(const QString& text, platform::Icon icon, platform::Buttons buttons, const QString& caption);
  void scoreAndTell();
  bool endIfDue();

  Pages* pages_;
  bool closed_ = false;
  int prompts_ = 0;
  bool closeDue_ = false;
  bool preTest_ = false;  // PreTestFlag as the quiz opened
};

// The one Quiz window: made on first use, gone once released after it closed.
Quiz& QuizWindow(Pages* pages = nullptr);
void ReleaseQuizWindow();
