#pragma once
// The keep-list of a web-served book: a scrambled text naming, one per line in the first
// "|" field, the entries of the book folder that stay; every other entry that may be
// written is deleted. Plain code: the folder and the rights are handed in.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/FolderItem.h"

namespace platform {
class FolderRights;
}

class KeepList {
 public:
  // The rows of the plain text: one per line (lines end at CR LF, LF or CR), its "|"
  // fields, each without a control character at its start.
  static QVector<QStringList> Rows(const QString& plain);

  // The rows of a stored keep-list; false when it is not a well-formed scrambled text, in
  // which case nothing may be deleted on its account.
  static bool Read(const QByteArray& stored, QVector<QStringList>* rows);
  // The stored form as a writer leaves it: both Base64 layers whole groups of four
  // (padding only at the very end), then the shift digit. A list cut short fails this
  // unless the cut falls on a twelve-character boundary and leaves a digit last.
  static bool HasStoredForm(const QByteArray& stored);
  // The plain text of a list: not empty, UTF-8 throughout, no NUL.
  static bool HasPlainForm(const QByteArray& plain);
  // Read, then Clean when it read; nothing is deleted for a list that did not.
  static QStringList Apply(const QByteArray& stored, const platform::FolderItem& bookFolder,
                           platform::FolderRights& rights, QVector<QStringList>* rows);

  // Deletes each direct entry of bookFolder whose name (any letter case) is not in the
  // first field of a row and that may be written. A folder goes only when it is empty, a
  // link only as a link; nothing is deleted below the folder's own entries. A list that
  // keeps none of the folder's entries, or would delete "done.dat", deletes nothing.
  // Returns the names deleted.
  static QStringList Clean(const platform::FolderItem& bookFolder, const QVector<QStringList>& rows,
                           platform::FolderRights& rights);
};
