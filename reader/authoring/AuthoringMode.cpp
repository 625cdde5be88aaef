#include "AuthoringMode.h"

bool AuthoringMode::Page_MouseDown(int, int) { return false; }
void AuthoringMode::Page_MouseMove(int, int) {}
void AuthoringMode::Page_MouseEnter() {}
void AuthoringMode::tmrDrawHot_Action() {}
bool AuthoringMode::btnProcess_MouseDown(int, int) { return true; }
void AuthoringMode::btnProcess_MouseUp(int, int) {}
void AuthoringMode::SwitchbtnProcess() {}
void AuthoringMode::CloseHotList() {}
