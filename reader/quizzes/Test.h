#pragma once
// The timed-test window: asks the questions of the bank in QuizBankText one at a time,
// counts the minutes down, and scores and records the test when it closes. However it
// closes (time up, Check, its close button, the frame's close, the reader shutting down)
// it goes through one scored close, which keeps the answer on screen and records once.

#include "quizzes/QuestionDialog.h"

class QProgressBar;
class Timer;

class Test : public QuestionDialog {
 public:
  explicit Test(Pages* pages);
  ~Test() override;

  // ---- Controls of the time row ----
  Timer* tmrTest = nullptr;
  QProgressBar* pbTimer = nullptr;
  QLabel* stTimeLeft = nullptr;
  QNetworkAccessManager* HTTPSocket2 = nullptr;
  QLabel* stMinutesLeft = nullptr;

  // ---- Handlers ----
  bool btnqClose_MouseDown(int x, int y) override;
  bool btnqCheck_MouseDown(int x, int y) override;
  bool btnqStudy_MouseDown(int x, int y) override;
  void tmrTest_Action();

  void Event_Open() override;
  // The scored close: keeps the answer on screen, scores, records, and gives the reader
  // window its focus and keyboard polling back. Runs once per window.
  void Event_Close() override;
  void SaveScore() override;

  // ---- Properties ----
  int MaxMinutes = 0;
  int MinutesUsed = 0;
  QString TestResults;

 protected:
  quizzes::QuizVerdict Verdict(const quizzes::TestBankRecord& q, const QString& answer) const override;
  void CloseBegins() override;

 private:
  void createTimeRow();

  bool timeUp_ = false;
};

// The one Test window: made on first use, gone once released after it closed.
Test& TestWindow(Pages* pages = nullptr);
bool TestWindowExists();
void ReleaseTestWindow();
