#include "StudyAids.h"

bool StudyAids::btnGlossary_MouseDown(int, int) { return false; }
bool StudyAids::btnAnnotations_MouseDown(int, int) { return false; }
bool StudyAids::btnNotes_MouseDown(int, int) { return false; }
bool StudyAids::tfSearch_KeyDown(const QString&) { return false; }
bool StudyAids::tfSearch_MouseDown(int, int) { return false; }

bool StudyAids::lstKeyTermsA_CellClick(int, int, int, int, int) { return true; }
bool StudyAids::lstKeyTermsA_MouseDown(int, int, int) { return false; }
void StudyAids::lstKeyTermsA_MouseEnter(int) {}
void StudyAids::lstKeyTermsA_MouseExit(int) {}
bool StudyAids::lstKeyTermsA_MouseWheel(int, int, int, int, int) { return false; }

void StudyAids::ReadSearchFile() {}
void StudyAids::WriteBookMarkPage() {}
void StudyAids::CloseNotesWindow() {}
