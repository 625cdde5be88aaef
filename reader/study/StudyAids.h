#pragma once
// Study aids: the key-term lists, the glossary, annotations and notes buttons, and the
// text search.

#include <QString>

class Pages;

class StudyAids {
 public:
  explicit StudyAids(Pages& pages) : pages_(pages) {}

  bool btnGlossary_MouseDown(int x, int y);
  bool btnAnnotations_MouseDown(int x, int y);
  bool btnNotes_MouseDown(int x, int y);
  bool tfSearch_KeyDown(const QString& key);
  bool tfSearch_MouseDown(int x, int y);

  // The three key-term lists; the index tells them apart. A true CellClick keeps the list
  // from selecting the row.
  bool lstKeyTermsA_CellClick(int index, int row, int column, int x, int y);
  bool lstKeyTermsA_MouseDown(int index, int x, int y);
  void lstKeyTermsA_MouseEnter(int index);
  void lstKeyTermsA_MouseExit(int index);
  bool lstKeyTermsA_MouseWheel(int index, int x, int y, int deltaX, int deltaY);

  // Reads the book's search index.
  void ReadSearchFile();
  // Writes the current page as the book's bookmark.
  void WriteBookMarkPage();
  void CloseNotesWindow();

  // The definition pop-up showing a term and its definition (not modal). A stand-in until
  // the pop-up exists: it shows the two in a message box.
  void ShowDefbox(const QString& curTerm, const QString& curDef);

 private:
  Pages& pages_;
};
