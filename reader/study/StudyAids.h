#pragma once
// Study aids on the reader window: the definitions list and the chapter key-term lists,
// the definition box, the glossary, the text search over the book's index, the
// instructor's annotations, the notes button and the bookmark.

#include <QString>

#include <optional>

#include "platform/FolderItem.h"
#include "study/StudyFormats.h"

class Pages;
class QObject;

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

  // Loads "defs.dat" into lbDefs; the glossary is switched off when nothing was read.
  void LoadKeyTerms();
  // For a page's key-term record, once the loader has placed the three lists.
  void DisplayKeyTerms();
  // Fills the three lists from the current chapter's key-terms file and shows them.
  void LoadChapterKeyTermListVLF();

  // Reads the book's search index once into SearchIndex.
  void ReadSearchFile();
  // The search text in memory (built from SearchIndex when that changed).
  const study::SearchText& SearchIndexText();

  // The instructor's annotations: the per-page links and the syllabus.
  void ReadAnnotationFile();
  // Fetches the instructor's annotation file from the tracking service's data folder into
  // the per-user folder, then reads it. Returns whether a file arrived. The fetch takes at
  // most timeoutMs in all; it ends sooner when *cancel turns true or owner (the window
  // whose wait it is) closes, and then nothing is read.
  bool FetchAnnotationFile(int timeoutMs = 10000, const bool* cancel = nullptr, QObject* owner = nullptr);

  void ReadBookMarkPage();
  // Writes the current page as the book's bookmark.
  void WriteBookMarkPage();

  // Closes the notes window as the reader window closes: saved when it can be, never
  // refused.
  void CloseNotesWindow();

  // Shows the definition box with a term and its definition.
  void ShowDefbox(const QString& curTerm, const QString& curDef);

  // Where the per-user files of these aids lie (see the instructor file's rule).
  static platform::FolderItem InstructorFolder();
  static platform::FolderItem AnnotationFolder();
  static std::optional<platform::FolderItem> BookmarkFile();

 private:
  platform::FolderItem BookFolderFile(const QString& name);

  Pages& pages_;
  study::SearchText search_;
};
