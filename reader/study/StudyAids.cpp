#include "StudyAids.h"

#include "app/App.h"
#include "platform/Host.h"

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

void StudyAids::ShowDefbox(const QString& curTerm, const QString& curDef) {
  // Opening the pop-up ends the hotspot's hold on the term.
  settings().DefinitionTerm.clear();
  platform::host().MsgBox(curTerm + QStringLiteral("\n\n") + curDef);
}
