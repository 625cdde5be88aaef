#pragma once
// The student of a tracking file: taken into the settings from the file's header.

#include "tracking/TrackingText.h"

// Sets StudentHeader, StudentID and StudentSection from the header of the tracking file
// the pointer file names; keeps them when that file gives no header. True when it found
// tracking text there and took its header.
bool LoadStudentFromLastTrackingFile();

namespace tracking {

// How activity statements and submissions name the student: ActivityEmail is the ID,
// without its at signs when it holds more than one, and with the placeholder domain
// appended when it then holds none.
void SetActivityIdentity(const Student& student);
QString ActivityEmailFor(const QString& id);

// A numbered start-up trace, shown only in debug mode.
void Trace(const QString& text);

}  // namespace tracking
