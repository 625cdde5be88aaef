#pragma once
// A reader window over a small book of its own, with the per-user files a student and an
// author have, for trying damaged files one at a time: each file can be put in place as a
// FIFO, a folder, an empty file, a cut or random copy, or a sparse file past its ceiling,
// and every regular file of the book and the per-user folders can be compared byte for
// byte with what it held before.

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>

#include <sys/stat.h>

#include "ReaderFixture.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "platform/Base64Forms.h"
#include "platform/SpecialFolders.h"
#include "study/Notes.h"

enum class Damage { Fifo, Folder, Empty, Cut, Random, OverCeiling, OneOver };

inline const char* DamageName(Damage d) {
  switch (d) {
    case Damage::Fifo: return "FIFO";
    case Damage::Folder: return "folder";
    case Damage::Empty: return "empty";
    case Damage::Cut: return "cut";
    case Damage::Random: return "random";
    case Damage::OverCeiling: return "over the ceiling";
    case Damage::OneOver: return "its ceiling and one byte";
  }
  return "?";
}

class DamagedFixture : public ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    QDir(book.path()).mkpath(QStringLiteral("GEO"));
    QDir().mkpath(platform::PreferencesFolder().Path());
    QDir().mkpath(platform::DocumentsFolder().Path());
    SingleFileBook(QStringLiteral("GEO"));
    UserFoldersWritable();
    OpenWindow().mp->setVisible(false);
  }
  void TearDown() override {
    if (Notes* n = OpenNotesWindow()) n->CloseForShutdown();
    ReaderFixture::TearDown();
  }

  static QByteArray Enciphered(const QByteArray& plain, const QByteArray& password) {
    return platform::EncodeBase64Line(Encrypt(plain, password, 0));
  }

  // Puts the damage in place of path; good is what the file holds when whole.
  static void Damaged(const QString& path, Damage d, const QByteArray& good, qint64 ceiling) {
    QFile::remove(path);
    QDir(path).removeRecursively();
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (d) {
      case Damage::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
        break;
      case Damage::Folder: ASSERT_TRUE(QDir().mkpath(path)); break;
      case Damage::Empty: WriteFile(path, QByteArray()); break;
      case Damage::Cut: WriteFile(path, good.left(good.size() * 3 / 5)); break;
      case Damage::Random: {
        QByteArray bytes(20000, '\0');
        QRandomGenerator gen(quint32(qHash(path)));
        for (char& c : bytes) c = char(gen.bounded(256));
        WriteFile(path, bytes);
        break;
      }
      case Damage::OverCeiling: {
        // Sparse: a file far past its ceiling costs nothing to make.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(std::max<qint64>(ceiling + 1, 100 << 20)));
        break;
      }
      case Damage::OneOver: {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(ceiling + 1));
        break;
      }
    }
  }

  // Every regular file below the folders a student's and an author's files live in.
  QMap<QString, QByteArray> Snapshot() const {
    QMap<QString, QByteArray> files;
    for (const QString& root :
         {book.path(), platform::PreferencesFolder().Path(), platform::DocumentsFolder().Path()}) {
      QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        QFile f(path);
        files.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
      }
    }
    return files;
  }
};
