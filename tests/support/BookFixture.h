#pragma once
// A single-file book in a temporary folder: the title list, the enciphered configuration
// and, when a test asks, files of the book folder. Binds the cipher module on first use.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/FolderItem.h"

class BookFixture {
 public:
  BookFixture();

  // Binds the cipher module from the build's program folder; false (with the reason
  // reported to the test) when it is missing.
  static bool BindCipher();

  // The program folder: it holds "titles.dat" and the book file.
  QString path() const { return dir.path(); }
  platform::FolderItem folder() const { return platform::FolderItem(dir.path()); }

  // Writes the book file: one Base64 line of the text enciphered under the book password.
  void WriteConfig(const QString& text, const QString& fileName = QStringLiteral("Book.vlf"));
  // Writes "titles.dat" with one line per book, the book's file name in its first field.
  void WriteTitles(const QStringList& bookFileNames = {QStringLiteral("Book.vlf")});
  // Writes a file into the book folder (named after the book file without extension).
  platform::FolderItem WriteBookFile(const QString& name, const QByteArray& bytes,
                                     const QString& bookFolder = QStringLiteral("Book"));

  QTemporaryDir dir;
};
