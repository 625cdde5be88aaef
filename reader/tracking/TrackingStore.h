#pragma once
// The tracking file and the small per-user files beside it.
//
// A tracking file (".tk4") is the tracking text enciphered under the tracking-data
// password and written as Base64 in lines of 76 characters. The password is the same
// for every book and student, so the cipher only hides the text: it does not keep a
// student from reading or changing a tracking file, and nothing here treats a file as
// authentic. "ZRV-savedfolder.dat" in the per-user folder holds the Base64 of the current
// tracking file's path; "ZRV-savedinstructor.dat" the Base64 of the last instructor ID.
//
// A tracking file is the only copy of a student's results: it is always replaced whole
// and atomically, and a file that reads as unusable is never written over.

#include <QString>

#include "platform/FolderItem.h"

// The deciphered tracking text at path, cut after its last "|", or "" when there is none
// to be had: the file the pointer remembers is not there (the medium is out), the file at
// path is missing, empty, unreadable or damaged. When the file at path cannot be opened,
// text (every caller passes "") is deciphered in its place.
QString ReadTrackingFile(const QString& text, const QString& path);
// Cuts text after its last "|", enciphers and writes it as the whole file at path.
// Sets TrackingSaveFailed when it cannot (and then leaves the file as it was); never
// clears it. Only an existing file whose name ends in "tk4", or a new ".tk4" name, is
// written.
void WriteTrackingFile(const QString& text, const QString& path);

namespace tracking {

// The folder of the per-user files: Preferences, or Documents when Preferences may not
// be written and Documents may.
platform::FolderItem PerUserFolder();
platform::FolderItem PointerFile();
platform::FolderItem InstructorFile();

struct Pointer {
  bool present = false;  // the pointer file exists and could be read
  bool valid = true;     // its text is Base64 of a path (a missing pointer is valid)
  QString location;      // the remembered location, "" when none
};
Pointer ReadPointer();
// Replaces the pointer file with one naming location; false when it cannot be written
// (the old pointer then stays).
bool WritePointer(const QString& location);

// A location turned into a file item: "" gives the program folder; a text that names
// nothing reachable (not an absolute path, or its folder is missing, as when the medium
// that held it is out) gives the null item.
platform::FolderItem LookUp(const QString& location);
// The item the pointer file remembers (LookUp of its location).
platform::FolderItem RememberedItem();

enum class ReadStatus {
  Ok,           // text holds the tracking text
  Empty,        // the file exists and holds nothing
  Missing,      // no file at the path
  Unavailable,  // the file the pointer remembers is not there
  Unreadable,   // not a file, cannot be read, or not a tracking text (damaged, other key)
};
struct TrackingRead {
  ReadStatus status = ReadStatus::Missing;
  QString text;
};
TrackingRead ReadTrackingText(const QString& path);

// The last three characters are "TK4" in any case (how the settings tell a tracking file).
bool EndsInTK4(const QString& path);
// The name ends in ".tk4" in any case (what the save dialogs insist on).
bool HasTk4Extension(const QString& path);
// Both name one existing file, by whatever path.
bool SameFile(const QString& a, const QString& b);
// The same file, or paths equal but for letter case: what a copy or move must refuse.
bool MaybeSameFile(const QString& a, const QString& b);

// Replaces a file's content as a whole: the new content goes to a file beside it, and
// only a complete one takes its place. False (with the old file untouched) when the
// file system refuses any part of it.
bool ReplaceFile(const platform::FolderItem& item, const QByteArray& bytes);
// Copies a file onto dest the same way; refuses a copy of a file onto itself.
bool CopyFile(const platform::FolderItem& source, const platform::FolderItem& dest);

// Whether an item may be written (an existing file, or a new one in its folder). Tests
// replace the check, since the tests' user may write anything.
bool MayWrite(const platform::FolderItem& item);
using WriteCheck = bool (*)(const platform::FolderItem&);
void SetWriteCheck(WriteCheck check);  // nullptr puts back the file system's answer

enum class AppendOutcome { Saved, Refused, WriteFailed };
// Appends one record to the tracking file at path (the one the pointer file names, whatever
// TrackingFilePath says). Refused, with nothing written, when the pointer names no file, or
// when path is no tracking file: it does not exist, is a folder, its name does not end in
// "tk4" (any case, with or without a dot before it), or it does not read as a tracking text
// of the whole form. An empty file gets StudentHeader first. The file is read and written
// under its lock. Both failures leave TrackingSaveFailed set and, when cause is given, put
// there why in a sentence for the student.
AppendOutcome AppendTrackingRecord(const QString& path, const QString& record, QString* cause = nullptr);
// Why path cannot take a result before it is read ("" when it is an existing file whose
// name ends in "tk4").
QString TargetRefusal(const QString& path);
// The cause given when the pointer file is missing or names nothing.
QString NoRememberedFileCause();
// The line a result message shows in place of the saved line: "Your data could not be
// saved." and the cause.
QString NotSavedLine(const QString& cause);

// Whether a deciphered tracking text has the whole form: "|", the student header's fields
// (four, or two for a header alone), then results of six fields, each closed by "|".
// A text cut short by a broken copy fails unless the cut falls where a result ends.
bool HasTrackingForm(const QString& text);
// The lock beside a tracking file, held while it is read and rewritten; a lock not had
// within the wait (5 seconds) makes the save fail.
QString LockPathFor(const QString& path);
void SetLockWait(int milliseconds);

// The remembered instructor ID; readable is false when the file cannot be read.
QString ReadSavedInstructorID(bool* readable = nullptr);
bool WriteSavedInstructorID(const QString& id);

}  // namespace tracking
