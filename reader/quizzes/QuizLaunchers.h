#pragma once
// The toolbar's quiz and test buttons.

class Pages;

class QuizLaunchers {
 public:
  explicit QuizLaunchers(Pages& pages) : pages_(pages) {}

  bool btnQuiz_MouseDown(int x, int y);
  bool btnTest_MouseDown(int x, int y);
  bool btnMidterm_MouseDown(int x, int y);
  bool btnFinal_MouseDown(int x, int y);

 private:
  Pages& pages_;
};
