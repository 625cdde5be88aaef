#pragma once
// The student's notes for the book: a window with one text area, read from
// TitleID + "-Notes.txt" in the Documents folder (a byte copy kept as "-Notes.bak") when
// it opens and written back when it closes. The file is the student's own writing: it is
// replaced atomically, and a file that could not be read is never written over.

#include <QMenu>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <optional>

#include "platform/FolderItem.h"

class Pages;
class PushButton;

// The notes text area: Ctrl+A, C, X and V act here once (the area's own handling of those
// keys is not run as well), and every key counts as typed into a field.
class NotesTextArea : public QPlainTextEdit {
 public:
  explicit NotesTextArea(QWidget* parent) : QPlainTextEdit(parent) {}
  // The shortcut action for a letter typed with the command key; false for other letters.
  bool CommandKey(const QString& letter);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }
};

class Notes : public QWidget {
 public:
  explicit Notes(Pages& pages);

  void Event_Open();
  void LoadNotes();
  // Writes the text area to the notes file; false when it could not be written.
  bool SaveNotes();
  // The closing step: true lets the close go on.
  bool Event_CancelClose(bool forced);
  void pbContinue_Action();
  void txaNotes_TextChange();

  // Closes the window as the reader window closes: never refused.
  void CloseForShutdown();

  PushButton* pbContinue = nullptr;
  NotesTextArea* txaNotes = nullptr;

  // What the last load found.
  bool LoadFailed() const { return loadFailed_; }
  bool Lossy() const { return lossy_; }

  // Whether the notes are shown read-only (nothing is saved over the file).
  bool ReadOnly() const { return readOnly_; }

  // The notes file in the Documents folder; a link the student made there is followed
  // wherever it leads, as the tracking file's is.
  static std::optional<platform::FolderItem> NotesFile();
  static std::optional<platform::FolderItem> BackupFile();
  // Keeps the untouched bytes of a notes file that is not UTF-8 beside it, once for each
  // distinct original: "<notes file>.orig", else ".orig-2", ".orig-3" ..., the first name
  // that is free; a name that holds other bytes, a folder or anything else is passed over.
  // The copy that holds them, or nothing when none could be written.
  static std::optional<platform::FolderItem> KeepOriginal(const QByteArray& bytes);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void PopUpEditMenu(const QPoint& globalPos);
  void setNotesText(const QString& text);
  // Before a save: when the file changed on disc since this window read it (another
  // window or program wrote it), its text is kept beside it and the student told where.
  // False when it changed and could not be kept (nothing may then be written over it).
  bool KeepOtherCopy(const platform::FolderItem& file);

  Pages& pages_;
  bool loadFailed_ = false;  // the file exists but could not be read
  bool lossy_ = false;       // the text area cannot hold the file's text exactly
  bool readAsGood_ = false;  // the file was there and read as it is shown
  QString loadedText_;       // the text as it was read
  bool readOnly_ = false;    // not UTF-8 and no copy of it could be kept
  // The file's bytes as this window last read or wrote them; nothing when it was missing.
  std::optional<QByteArray> diskBytes_;
  bool closeWarned_ = false;
  bool closed_ = false;
  bool forcedClose_ = false;
};

// The open notes window, made (and opened) when none is.
Notes& NotesWindow(Pages& pages);
Notes* OpenNotesWindow();
