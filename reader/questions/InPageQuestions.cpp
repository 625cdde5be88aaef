#include "InPageQuestions.h"

void InPageQuestions::txtAnswer_MouseExit(int) {}
void InPageQuestions::txtAnswer_GotFocus(int) {}
void InPageQuestions::txtAnswer_MouseEnter(int) {}
bool InPageQuestions::txtAnswer_KeyDown(int, const QString&) { return false; }
void InPageQuestions::txtAnswer_LostFocus(int) {}

void InPageQuestions::txtAnswerB_MouseExit(int) {}
void InPageQuestions::txtAnswerB_GotFocus(int) {}
void InPageQuestions::txtAnswerB_MouseEnter(int) {}
bool InPageQuestions::txtAnswerB_KeyDown(int, const QString&) { return false; }
void InPageQuestions::txtAnswerB_LostFocus(int) {}

void InPageQuestions::txtAnswerC_MouseExit(int) {}
void InPageQuestions::txtAnswerC_GotFocus(int) {}
void InPageQuestions::txtAnswerC_MouseEnter(int) {}
bool InPageQuestions::txtAnswerC_KeyDown(int, const QString&) { return false; }
void InPageQuestions::txtAnswerC_LostFocus(int) {}

void InPageQuestions::txtQCM_MouseExit(int) {}
void InPageQuestions::txtQCM_GotFocus(int) {}
void InPageQuestions::txtQCM_MouseEnter(int) {}
bool InPageQuestions::txtQCM_KeyDown(int, const QString&) { return false; }
void InPageQuestions::txtQCM_LostFocus(int) {}
void InPageQuestions::txtQCM_KeyUp(int, const QString&) {}

void InPageQuestions::cmdCheck_MouseEnter() {}
void InPageQuestions::cmdCheck_MouseExit() {}
bool InPageQuestions::cmdCheck_MouseDown(int, int) { return true; }
void InPageQuestions::cmdCheck_MouseUp(int, int) {}
bool InPageQuestions::cmdCheck_MouseWheel(int, int, int, int) { return false; }

void InPageQuestions::cmdCheckB_MouseEnter() {}
void InPageQuestions::cmdCheckB_MouseExit() {}
bool InPageQuestions::cmdCheckB_MouseDown(int, int) { return true; }
void InPageQuestions::cmdCheckB_MouseUp(int, int) {}
bool InPageQuestions::cmdCheckB_MouseWheel(int, int, int, int) { return false; }

void InPageQuestions::cmdCheckC_MouseEnter() {}
void InPageQuestions::cmdCheckC_MouseExit() {}
bool InPageQuestions::cmdCheckC_MouseDown(int, int) { return true; }
void InPageQuestions::cmdCheckC_MouseUp(int, int) {}
bool InPageQuestions::cmdCheckC_MouseWheel(int, int, int, int) { return false; }

void InPageQuestions::cmdSave_MouseEnter() {}
void InPageQuestions::cmdSave_MouseExit() {}
bool InPageQuestions::cmdSave_MouseDown(int, int) { return true; }
void InPageQuestions::cmdSave_MouseUp(int, int) {}
bool InPageQuestions::cmdSave_MouseWheel(int, int, int, int) { return false; }
