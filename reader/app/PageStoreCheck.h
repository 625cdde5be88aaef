#pragma once
// The packed page store's check file: beside the store, named after the book with ".zrh",
// one Base64 line of the store's MD5 (upper-case hex), enciphered under the page-check key.
// A store whose check file is missing, unreadable or different is not used.

#include <QString>

#include "platform/FolderItem.h"

// The check file's name for a book (its file name without extension).
QString PageCheckFileName(const QString& bookFileName);

// The MD5 of the whole file as upper-case hex; empty when it cannot be read.
QString PageStoreDigest(const platform::FolderItem& store);

// Whether the check file exists, reads and holds the store's digest.
bool PageCheckFileMatches(const platform::FolderItem& store, const platform::FolderItem& checkFile);

// Writes the check file for a store (the book-making tool and test fixtures).
bool WritePageCheckFile(const platform::FolderItem& store, const platform::FolderItem& checkFile);
