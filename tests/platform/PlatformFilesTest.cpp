// File items, the path guard, virtual volumes and PNG pictures, on real files in a
// temporary folder.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/FileUtility.h"
#include "platform/FolderItem.h"
#include "platform/PathGuard.h"
#include "platform/PngExporter.h"
#include "platform/PngImporter.h"
#include "platform/Volume.h"

using platform::ChildForm;
using platform::FolderItem;
using platform::Volume;

namespace {

// Runs the file layer against real files: reading and copying, finding names regardless of case,
// keeping names inside a folder, changing volumes and storing pictures. Each FilesTest gets its
// own temporary folder, which goes when the test ends, and fills it through small helpers that
// take paths relative to it. The tests then act through the platform classes and often look at the
// disk afterwards, because a refused operation must also leave the existing files as they were.
// The tests need a Unix system, for its FIFOs and symbolic links, and a file system that tells
// upper from lower case.
class FilesTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so no test works with an unusable
  // folder.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // The name is only joined to the folder: nothing has to exist there, and "." and ".." parts stay
  // in the result.
  QString path(const QString& relative) const { return dir.filePath(relative); }
  void write(const QString& relative, const QByteArray& bytes) const {
    // Parent folders are made first, so that a test can write "book/Media/Pic.PNG" in one call.
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile f(path(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Makes a symbolic link. The target is a full path and need not exist, while the link's own name
  // is relative to the temporary folder.
  void link(const QString& target, const QString& relative) const {
    ASSERT_TRUE(QFile::link(target, path(relative)));
  }

  QTemporaryDir dir;
};

TEST_F(FilesTest, OnlyRegularFilesAreReadAndNoneBeyondItsCeiling) {
  write(QStringLiteral("ten"), "0123456789");
  ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
  QDir().mkpath(path(QStringLiteral("folder")));
  // A ceiling of -1 means none. The ceiling itself is still allowed: ten bytes pass at 10 and fail
  // at 9. Only that failure sets tooLarge, so a caller can tell a large file from a FIFO, a folder
  // or a missing file, which just give ok = false.
  const struct {
    const char* name;
    qint64 ceiling;
    bool ok;
    bool tooLarge;
  } cases[] = {{"ten", -1, true, false},    {"ten", 10, true, false},      {"ten", 9, false, true},
               {"fifo", -1, false, false},  {"folder", -1, false, false}, {"missing", -1, false, false}};
  for (const auto& c : cases) {
    const platform::FolderItem item(path(QString::fromLatin1(c.name)));
    // Both flags start as true, so each false expected below must have been set by the call.
    bool ok = true, tooLarge = true;
    // The kind is tested before any open: a FIFO no one writes is refused, not waited on
    // (a blocking open would hang here, and the test's time limit would name it).
    const QByteArray bytes = item.ReadAll(c.ceiling, &ok, &tooLarge);
    EXPECT_EQ(ok, c.ok) << c.name << " " << c.ceiling;
    EXPECT_EQ(tooLarge, c.tooLarge) << c.name << " " << c.ceiling;
    EXPECT_EQ(bytes, c.ok ? QByteArray("0123456789") : QByteArray()) << c.name;
  }
  bool ok = true;
  // The form without a ceiling, the kind test and the copy must refuse the FIFO too, again without
  // waiting for a writer.
  platform::FolderItem(path(QStringLiteral("fifo"))).ReadAll(&ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(platform::FolderItem(path(QStringLiteral("fifo"))).IsRegularFile());
  EXPECT_FALSE(platform::FolderItem(path(QStringLiteral("fifo"))).CopyFileTo(platform::FolderItem(path(QStringLiteral("copy")))));
}

TEST_F(FilesTest, AVolumeMemberIsCopiedOutWholeAndOnlyRegularFilesOpen) {
  // The size is 3,145,745 bytes, 17 past three full mebibytes, so a copy made in blocks has to
  // handle a short last one.
  QByteArray movie(3 * (1 << 20) + 17, '\0');
  // Multiplying by 7 runs through all 256 byte values before repeating, so lost or shifted bytes
  // show up in the comparison.
  for (qsizetype i = 0; i < movie.size(); ++i) movie[i] = char(i * 7);
  {
    // The writing volume goes out of scope before the file is opened again, so the read below
    // works from what reached the disk.
    platform::Volume v;
    ASSERT_TRUE(v.Open(path(QStringLiteral("Media.dat")), true));
    ASSERT_TRUE(v.Write(QStringLiteral("clip.mp4"), movie));
  }
  platform::Volume v;
  ASSERT_TRUE(v.OpenForReading(path(QStringLiteral("Media.dat"))));
  const platform::FolderItem out(path(QStringLiteral("out.mp4")));
  ASSERT_TRUE(v.CopyOut(QStringLiteral("CLIP.MP4"), out));
  EXPECT_EQ(out.ReadAll(), movie);
  // A member that is not there must fail without leaving an empty target file behind, which the
  // next line checks.
  EXPECT_FALSE(v.CopyOut(QStringLiteral("none.mp4"), platform::FolderItem(path(QStringLiteral("none.mp4")))));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("none.mp4"))));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.dat"))).constData(), 0600), 0);
  platform::Volume fifo;
  EXPECT_FALSE(fifo.OpenForReading(path(QStringLiteral("fifo.dat"))));
  EXPECT_FALSE(fifo.Open(path(QStringLiteral("fifo.dat"))));
}

TEST_F(FilesTest, ChildMatchesTheExactNameFirstThenIgnoresCase) {
  // Two names that differ only in case can stand side by side only where the file system keeps
  // them apart; here they show which one a look-up picks.
  write("Page1.pag", "upper");
  write("page1.pag", "lower");
  write("Notes.TXT", "notes");
  const FolderItem folder(dir.path());

  EXPECT_EQ(folder.Child("page1.pag").ReadAll(), "lower");
  EXPECT_EQ(folder.Child("Page1.pag").ReadAll(), "upper");
  // No exact match: the first in name order ("P" sorts before "p").
  EXPECT_EQ(folder.Child("PAGE1.PAG").Name(), "Page1.pag");
  EXPECT_EQ(folder.Child("notes.txt").Name(), "Notes.TXT");

  // A name without a match still gives an item with that name and folder, so a caller can go on to
  // create the file. A null folder gives a null child instead.
  const FolderItem missing = folder.Child("Missing.dat");
  EXPECT_FALSE(missing.Exists());
  EXPECT_EQ(missing.Name(), "Missing.dat");
  EXPECT_EQ(missing.Parent(), folder);
  EXPECT_TRUE(FolderItem().Child("x").IsNull());
  // Still the three files written above: looking up a missing name creates nothing.
  EXPECT_EQ(folder.Items().size(), 3);

  // The folder's names are kept between look-ups only while it is unchanged: a name that
  // came, went or was renamed since is seen at once.
  write("Chap1.QIZ", "bank");
  // This look-up reads the folder's names; the rename that follows changes only their case, so an
  // outdated list would return the old spelling.
  EXPECT_EQ(folder.Child("chap1.qiz").Name(), "Chap1.QIZ");
  ASSERT_TRUE(QFile::rename(path("Chap1.QIZ"), path("CHAP1.qiz")));
  EXPECT_EQ(folder.Child("chap1.qiz").Name(), "CHAP1.qiz");
  ASSERT_TRUE(QFile::remove(path("CHAP1.qiz")));
  EXPECT_FALSE(folder.Child("chap1.qiz").Exists());
  EXPECT_EQ(folder.Child("NOTES.txt").Name(), "Notes.TXT");
}

TEST_F(FilesTest, CopyFileToRefusesTheFileItselfByAnyPath) {
  write("sub/file.dat", "precious");
  link(path("sub/file.dat"), "alias.dat");
  const FolderItem file(path("sub/file.dat"));
  // Four ways to name the same file: directly, through "..", through a link, and as its own
  // folder, where the copy would keep the name and land on the source. Opening any of them for
  // writing would empty the source before it was read, so the contents are checked after each
  // refusal.
  for (const QString& dest : {path("sub/file.dat"), path("sub/../sub/file.dat"), path("alias.dat"), path("sub")}) {
    SCOPED_TRACE(dest.toStdString());
    EXPECT_FALSE(file.CopyFileTo(FolderItem(dest)));
    EXPECT_EQ(file.ReadAll(), "precious");
  }

  // A real copy replaces its target; into a folder it keeps the name.
  write("other.dat", "old");
  EXPECT_TRUE(file.CopyFileTo(FolderItem(path("other.dat"))));
  EXPECT_EQ(FolderItem(path("other.dat")).ReadAll(), "precious");
  QDir().mkpath(path("into"));
  EXPECT_TRUE(file.CopyFileTo(FolderItem(path("into"))));
  EXPECT_EQ(FolderItem(path("into/file.dat")).ReadAll(), "precious");
  EXPECT_FALSE(FolderItem(path("none.dat")).CopyFileTo(FolderItem(path("x.dat"))));
}

TEST_F(FilesTest, WriteAllAtomicReplacesAndReadAllTellsMissingFromEmpty) {
  const FolderItem f(path("notes.txt"));
  bool ok = true;
  // A missing file and an empty one both give no bytes; only ok tells them apart, false here and
  // true after the empty write below.
  EXPECT_TRUE(f.ReadAll(&ok).isEmpty());
  EXPECT_FALSE(ok);
  ASSERT_TRUE(f.WriteAllAtomic("first version, longer"));
  // The second text is shorter on purpose: written over the first without cutting it off, the file
  // would read "secondversion, longer".
  ASSERT_TRUE(f.WriteAllAtomic("second"));
  EXPECT_EQ(f.ReadAll(&ok), "second");
  EXPECT_TRUE(ok);
  ASSERT_TRUE(f.WriteAllAtomic(""));
  EXPECT_TRUE(f.ReadAll(&ok).isEmpty());
  EXPECT_TRUE(ok);
  // Missing parent folders are not created; the write fails.
  EXPECT_FALSE(FolderItem(path("no/such/folder/x")).WriteAllAtomic("x"));
}

TEST_F(FilesTest, SafeChildKeepsNamesInsideTheirFolder) {
  // A second temporary folder plays the place that names must not reach; the links below lead into
  // it.
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  QFile(outside.filePath("secret")).open(QIODevice::WriteOnly);
  write("book/page1.pag", "p");
  write("book/Media/Pic.PNG", "png");
  link(outside.path(), "book/escape");
  link(outside.filePath("secret"), "book/secretlink");
  // The target does not exist yet, but a file created through this link would appear outside the
  // book, so the name must be refused all the same.
  link(outside.filePath("not-yet"), "book/dangling");
  // This link stays inside the book, so it is allowed, and the result keeps the link's name
  // instead of its target.
  link(path("book/Media"), "book/media-link");
  const FolderItem book(path("book"));

  struct Case {
    const char* name;
    ChildForm form;
    const char* expect;  // the path below book it resolves to, or nullptr when refused
  };
  // BareName takes a single name without separators; SubPath takes folders too, split at either
  // slash. Parts that exist get their stored case, so "media/pic.png" becomes "Media/Pic.PNG", and
  // a last part that does not exist is kept as given. A ".." is refused even where it would lead
  // back, as in "../book/page1.pag". Drive letters and a leading slash or backslash are refused in
  // any case, whatever the platform would make of them.
  const Case cases[] = {
      {"page1.pag", ChildForm::BareName, "page1.pag"},
      {"PAGE1.PAG", ChildForm::BareName, "page1.pag"},
      {"new file.txt", ChildForm::BareName, "new file.txt"},
      {"media/pic.png", ChildForm::SubPath, "Media/Pic.PNG"},
      {"Media\\Pic.PNG", ChildForm::SubPath, "Media/Pic.PNG"},
      {"./Media//new.png", ChildForm::SubPath, "Media/new.png"},
      {"media-link/Pic.PNG", ChildForm::SubPath, "media-link/Pic.PNG"},
      {"", ChildForm::BareName, nullptr},
      {"..", ChildForm::BareName, nullptr},
      {".", ChildForm::BareName, nullptr},
      {"../book/page1.pag", ChildForm::SubPath, nullptr},
      {"Media/../../x", ChildForm::SubPath, nullptr},
      {"Media\\..\\..\\x", ChildForm::SubPath, nullptr},
      {"/etc/passwd", ChildForm::SubPath, nullptr},
      {"\\\\server\\share", ChildForm::SubPath, nullptr},
      {"C:\\Windows\\x", ChildForm::SubPath, nullptr},
      {"c:x", ChildForm::BareName, nullptr},
      {"Media/Pic.PNG", ChildForm::BareName, nullptr},
      {"Media\\Pic.PNG", ChildForm::BareName, nullptr},
      {"escape", ChildForm::BareName, nullptr},
      {"escape/secret", ChildForm::SubPath, nullptr},
      {"escape/new", ChildForm::SubPath, nullptr},
      {"secretlink", ChildForm::BareName, nullptr},
      {"dangling", ChildForm::BareName, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    const auto item = platform::SafeChild(book, QString::fromUtf8(c.name), &error, c.form);
    if (!c.expect) {
      EXPECT_FALSE(item.has_value());
      // A refusal must come with a reason the caller can show.
      EXPECT_FALSE(error.isEmpty());
    } else {
      ASSERT_TRUE(item.has_value()) << error.toStdString();
      EXPECT_EQ(item->AbsolutePath(), path("book/") + c.expect);
    }
  }
  // A folder does not count as being inside itself, and a base folder that does not exist refuses
  // even a plain name.
  EXPECT_FALSE(platform::IsInside(book, book.Path()));
  EXPECT_FALSE(platform::SafeChild(FolderItem(path("nowhere")), "x").has_value());
}

TEST_F(FilesTest, VolumeChangesAllOrNothing) {
  Volume v;
  EXPECT_FALSE(v.Open(path("Media.dat")));  // missing, not created
  EXPECT_FALSE(QFile::exists(path("Media.dat")));
  ASSERT_TRUE(v.Open(path("Media.dat"), true));
  ASSERT_TRUE(v.Write("Intro.mp4", "old"));
  ASSERT_TRUE(v.Write("intro.MP4", "movie"));  // the same file, under its stored name
  ASSERT_TRUE(v.Write("empty.txt", ""));
  EXPECT_EQ(v.Names(), QStringList({"Intro.mp4", "empty.txt"}));
  EXPECT_EQ(v.Read("INTRO.MP4"), QByteArray("movie"));
  // An empty file gives a value without bytes, a missing one gives no value at all; callers must
  // test has_value, not the length.
  EXPECT_EQ(v.Read("empty.txt"), QByteArray(""));
  EXPECT_FALSE(v.Read("missing").has_value());

  // A later change fails: the ones before it must not stay.
  EXPECT_FALSE(v.Apply({Volume::Change::Write("new.png", "new"), Volume::Change::Write("Intro.mp4", "changed"),
                        Volume::Change::Remove("missing")}));
  // Here the removal comes first and is valid, but the empty name after it fails the batch, so
  // empty.txt must still be listed.
  EXPECT_FALSE(v.Apply({Volume::Change::Remove("empty.txt"), Volume::Change::Write("", "x")}));
  EXPECT_EQ(v.Names(), QStringList({"Intro.mp4", "empty.txt"}));
  EXPECT_EQ(v.Read("Intro.mp4"), QByteArray("movie"));

  EXPECT_TRUE(v.Apply({Volume::Change::Write("new.png", "new"), Volume::Change::Remove("EMPTY.TXT")}));
  // Names are compared without case, so "intro.mp4" is already taken by Intro.mp4. The next rename
  // changes only the case of the file's own name, which is no clash.
  EXPECT_FALSE(v.Rename("new.png", "intro.mp4"));  // would replace another file
  EXPECT_TRUE(v.Rename("NEW.PNG", "New.png"));
  EXPECT_FALSE(v.Remove("empty.txt"));

  // A second volume at the same time, and the first reopened from disk.
  Volume second;
  ASSERT_TRUE(second.Open(path("Hotlinks.dat"), true));
  EXPECT_TRUE(second.Names().isEmpty());
  // Closing and opening again shows that the changes are in the file and not just in memory.
  v.Close();
  EXPECT_FALSE(v.IsOpen());
  ASSERT_TRUE(v.Open(path("Media.dat")));
  EXPECT_EQ(v.Names(), QStringList({"Intro.mp4", "New.png"}));

  // A file that is not a volume is refused and left alone.
  write("notes.txt", "not a volume");
  // Even with permission to create, an existing file of another kind must not be turned into a
  // volume.
  EXPECT_FALSE(v.Open(path("notes.txt"), true));
  EXPECT_EQ(FolderItem(path("notes.txt")).ReadAll(), "not a volume");
}

TEST_F(FilesTest, PngRoundTripAndBadPictures) {
  QImage image(7, 5, QImage::Format_ARGB32);
  // A new QImage starts with undefined pixels, so it is filled before one pixel is set apart.
  image.fill(Qt::red);
  image.setPixel(3, 2, qRgb(0, 0, 255));
  // The name ends in .pag, so neither saving nor loading may pick the format by the extension.
  ASSERT_TRUE(platform::PngExporter::Save(image, path("page1.pag")));
  const QImage read = platform::PngImporter::OpenFromFile(FolderItem(path("page1.pag")));
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read.size(), image.size());
  EXPECT_EQ(read.pixel(3, 2), qRgb(0, 0, 255));

  // Starts like a PNG but breaks off within the signature, so a check of the first bytes alone
  // would let it through.
  write("bad.png", "\x89PNG not really");
  EXPECT_TRUE(platform::PngImporter::OpenFromFile(FolderItem(path("bad.png"))).isNull());
  EXPECT_TRUE(platform::PngImporter::OpenFromFile(FolderItem(path("missing.png"))).isNull());
  EXPECT_TRUE(platform::PngImporter::OpenFromString(QByteArray()).isNull());
}

TEST(FileUtility, NamePartsAndFreeSpace) {
  // The name is cut at its last dot: "a.tar.gz" gives "a.tar" and "gz". A dot at the end gives an
  // empty extension and is dropped from the stem, and ".hidden" is all extension with an empty
  // stem.
  const struct {
    const char* name;
    const char* extension;
    const char* stem;
  } cases[] = {{"page12.pag", "pag", "page12"}, {"a.tar.gz", "gz", "a.tar"}, {"README", "", "README"},
               {"name.", "", "name"}, {".hidden", "hidden", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ExtensionFU(c.name), c.extension) << c.name;
    EXPECT_EQ(platform::NameWithoutExtensionFU(c.name), c.stem) << c.name;
  }
  EXPECT_GT(platform::VolumeFreeSpace(QDir::tempPath()), 0);
  // A place that does not exist gives -1, so it cannot be taken for a full disk with 0 bytes free.
  EXPECT_EQ(platform::VolumeFreeSpace("/no/such/place"), -1);
}

}  // namespace
