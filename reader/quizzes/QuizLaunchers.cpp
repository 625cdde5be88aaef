#include "QuizLaunchers.h"

bool QuizLaunchers::btnQuiz_MouseDown(int, int) { return false; }
bool QuizLaunchers::btnTest_MouseDown(int, int) { return false; }
bool QuizLaunchers::btnMidterm_MouseDown(int, int) { return false; }
bool QuizLaunchers::btnFinal_MouseDown(int, int) { return false; }
