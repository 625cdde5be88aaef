#pragma once
// The passwords of the enciphered files, in one place. Each has a built-in value that
// every book and every tracking file already depends on, and can be replaced through the
// application's own settings (group "keys"). The cipher is obfuscation, not protection:
// none of these is ever logged, shown or written in the clear.

#include <QByteArray>
#include <QString>

namespace keys {

// The tracking file (".tk4"), the same for every book and student.
QByteArray TrackingDataPassword();
// The ".qz2" quiz and test banks.
QByteArray QuizDataPassword();
// The search index "search.ndx".
QByteArray SearchIndexPassword();
// Single-file book configuration: the book file name followed by this 35-character suffix.
QByteArray BookFileSuffix();
// Index-form book configuration: the upper-cased book name followed by this 13-character word.
QByteArray IndexBookWord();
// The packed page store's check file.
QByteArray PageCheckPassword();
// The launch file exchanged with the authoring tool.
QByteArray LaunchFilePassword();

// The password of a single-file book's configuration, built from its file name.
QByteArray SingleFileBookPassword(const QString& vlfFileName);
// The password of an index-form book's configuration, built from its base name.
QByteArray IndexBookPassword(const QString& bookFileName);

}  // namespace keys
