#pragma once
// The practice-quiz window: the untimed twin of the test window, with its study-guide
// button and without the time row. The student answers, checks the whole quiz (which
// scores it and records the score once), browses the marked questions with their feedback
// and opens the study guide page. Closing before the check records nothing.

#include "quizzes/QuestionDialog.h"

class Quiz : public QuestionDialog {
 public:
  explicit Quiz(Pages* pages);
  ~Quiz() override;

  // ---- Handlers ----
  bool btnqClose_MouseDown(int x, int y) override;
  bool btnqCheck_MouseDown(int x, int y) override;
  bool btnqStudy_MouseDown(int x, int y) override;

  void Event_Open() override;
  void Event_Close() override;
  void SaveScore() override;
  // The answer kept, and once checked the question's feedback.
  void ShowSavedAnswer() override;

  // The quiz's close is done once it begins.
  bool IsClosed() const { return IsClosing(); }
  // The study guide page last written ("" before the first).
  QString StudyGuidePath;

 protected:
  quizzes::QuizVerdict Verdict(const quizzes::TestBankRecord& q, const QString& answer) const override;

 private:
  void scoreAndTell();

  bool preTest_ = false;  // PreTestFlag as the quiz opened
};

// The one Quiz window: made on first use, gone once released after it closed.
Quiz& QuizWindow(Pages* pages = nullptr);
void ReleaseQuizWindow();
