#pragma once
// Activity statements to the learning-record service: one form post of thirteen fields
// naming the student, the book, the activity, a full score, the time and a verb, sent
// without waiting for the reply when the book switches the feature on.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Pages;
struct Settings;

namespace tracking {

// A student ID made an address: more than one "@" are all dropped, and an ID without one
// gets "@" and the default student domain.
QString AddressFromStudentID(const QString& id, const QString& defaultDomain);
// The address completed: blanks become "_", a part after the "@" shorter than three
// characters from its first "." becomes ".com", and "mailto:" stands in front once.
QString CompletedActivityAddress(const QString& address);
// "YYYY-MM-DDTHH:MM:00Z" of the local clock time.
QString ActivityDateTime(const QDateTime& at);

// The statement's fields, in order, from the settings as they stand (already completed).
QList<QPair<QString, QString>> ActivityForm(const Settings& s, const QString& activity, const QString& verb,
                                            const QDateTime& at);

// The reader window's statement: completes the identity (from the tracking file when the
// book keeps one and does not ask for it on opening), then posts the form.
void ActivityTracking(Pages& pages, const QString& activity, const QString& verb);

// Each statement sent, as "activity|verb" with the verb as the caller gave it.
QStringList& ActivityLog();

}  // namespace tracking
