/*
 * Takes the student's identity from the remembered tracking file into the shared settings, and
 * separately fills the activity fields from a student the caller passes. Loading runs from pointer
 * to location to deciphered text to header fields, and stores nothing until the text passes its
 * check.
 */
#include "TrackingStudent.h"

#include "app/App.h"
#include "platform/Host.h"
#include "tracking/TrackingStore.h"

namespace tracking {

void Trace(const QString& text) {
  if (settings().DebugMode) platform::host().MsgBox(text);
}

QString ActivityEmailFor(const QString& id) {
  QString email = id;
  // Removal comes first, so "a@b@c" becomes "abc" and then gets the default domain; "a@b" stays as
  // it is.
  if (email.count(QLatin1Char('@')) > 1) email.remove(QLatin1Char('@'));
  if (!email.contains(QLatin1Char('@'))) email += QLatin1Char('@') + settings().DefaultStudentDomain;
  return email;
}

void SetActivityIdentity(const Student& student) {
  Settings& s = settings();
  s.ActivityEmail = ActivityEmailFor(student.id);
  s.ActivityFirstName = student.first;
  s.ActivityLastName = student.last;
  s.ActivityFullName = student.first + QLatin1Char(' ') + student.last;
  s.ActivitySection = student.section;
}

}  // namespace tracking

bool LoadStudentFromLastTrackingFile() {
  using tracking::Trace;
  Settings& s = settings();
  Trace(QStringLiteral("15. ZRV-savedfolder.dat: ") + tracking::PointerFile().AbsolutePath());
  const QString location = tracking::ReadPointer().location;
  Trace(QStringLiteral("15a. decodedText: ") + location);
  const platform::FolderItem item = tracking::LookUp(location);
  if (item.IsNull() || !item.Exists()) return false;
  Trace(QStringLiteral("15b. Last used file string: ") + item.AbsolutePath());
  const QString text = ReadTrackingFile(QString(), item.AbsolutePath());
  const tracking::Student student = tracking::StudentOf(tracking::SplitFields(text));
  // The trace names what was read, not the student's results.
  Trace(QStringLiteral("15c. Raw data: %1 characters").arg(text.size()));
  // With no remembered location the item is the program folder, which exists but yields no text,
  // so it is turned away here with the settings unchanged. "|A|B|" has five characters and is
  // refused too.
  if (text.size() <= 5 || !text.contains(QLatin1Char('|'))) return false;
  s.StudentSection = student.section;
  s.StudentID = student.id;
  s.StudentHeader = tracking::HeaderText(student);
  Trace(QStringLiteral("15d. Student Data: ") + s.StudentHeader);
  return true;
}
