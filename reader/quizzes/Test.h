#pragma once
// The timed-test window: asks the questions of the bank in QuizBankText one at a time,
// counts the minutes down, and scores and records the test when it closes. However it
// closes (time up, Check, its close button, the frame's close, the reader shutting down)
// it goes through one scored close, which keeps the answer on screen and records once.

#include <QDialog>
#include <QString>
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
class QProgressBar;
class RadioButton;
class StaticTextTag;
class Timer;

class Test : public QDialog {
 public:
  explicit Test(Pages* pages);
  ~Test() override;

  void Layout();
  void CreateControls();

  // Opens the test (the open event), then shows it modally unless it closed at once.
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
  RadioButton* rbTrue = nullptr;
  RadioButton* rbFalse = nullptr;
  EditFieldTag* efSA = nullptr;
  QLabel* stComment1 = nullptr;
  Timer* tmrTest = nullptr;
  QProgressBar* pbTimer = nullptr;
  QLabel* stTimeLeft = nullptr;
  QNetworkAccessManager* HTTPSocket2 = nullptr;
  QLabel* stMinutesLeft = nullptr;
  QNetworkAccessManager* HTTPSocket1 = nullptr;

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
  void tmrTest_Action();

  void Event_Open();
  bool Event_KeyDown(const QString& key);
  // The scored close: keeps the answer on screen, scores, records, and gives the reader
  // window its focus and keyboard polling back. Runs once per window.
  void Event_Close();
  void CalculateScore();
  void DownloadWebFile(const QString& location, const QString& name, const platform::FolderItem& file);
  void LoadGraphics();
  void SaveAnswers();
  void SaveScore();
  void ShowQuestion();
  void ShowSavedAnswer();

  // Closes the window through the scored close (every close of the window comes here).
  // Asked while one of the window's prompts is open, it only notes the close; the
  // handler that showed the prompt closes the window once the prompt is answered.
  void CloseWindow();
  bool IsClosing() const { return closing_; }
  // Whether one of the window's own prompts is open now.
  bool IsPrompting() const { return prompts_ > 0; }

  // ---- Properties ----
  bool AlreadyPrompted = false;
  bool AlreadySaved = false;
  int curQ = 0;
  bool EditOK = false;
  QStringList FAnswer;
  int HideIt = -1000;
  QString HTTPTransferStatus;
  int LastKeyASC = 0;
  int MaxMinutes = 0;
  int MinutesUsed = 0;
  QString PercentScore;
  // The questions, element n for question n (element 0 stays empty).
  QVector<quizzes::TestBankRecord> questions;
  QStringList qyourAnswer;
  int qTotal = 0;
  QString QuizTitle;
  QStringList randQ;
  QStringList Scored;
  int ShowIt = 160;
  QString TestResults;
  int TotalCorrect = 0;
  int TotalPossible = 0;
  QString WebFile;

 // Every close of the dialog (accept, reject, done) ends in the scored close.
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Canvas* makeButton(Canvas* bar, const QString& name, int left, bool visible);
  void clearOptions();
  void setTrueFalse(bool t, bool f);
  void arrowCursor();
  void fingerCursor();
  void showQuestion(bool reportUnknown);

  // The window's questions and messages: while one is open a tick or a close only notes
  // itself (closeDue_), and endIfDue closes the window once the prompt has returned.
  platform::Answer ask(const QString& text, platform::Icon icon, platform::Buttons buttons, const QString& caption);
  void tell(const QString& text);
  bool endIfDue();

  Pages* pages_;
  bool closing_ = false;
  bool closed_ = false;
  int prompts_ = 0;
  bool timeUp_ = false;
  bool closeDue_ = false;
};

// The one Test window: made on first use, gone once released after it closed.
Test& TestWindow(Pages* pages = nullptr);
bool TestWindowExists();
void ReleaseTestWindow();
