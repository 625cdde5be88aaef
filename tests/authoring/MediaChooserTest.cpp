// What the hot-link editor's choosers make of a picked file: linked where it lies, copied
// into the book folder (checked), or put into the media archive; every link names a file
// of the book.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "authoring/MediaChooser.h"
#include "platform/Volume.h"

using authoring::BrowseVariant;

namespace {

// Each test gets its own temporary folder with a Book folder and one outside it. Every file
// written by SetUp holds its own relative path, so a copy shows which source it came from.
class MediaChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (const char* f : {"Book/index.htm", "Book/a/index.htm", "Book/a/b/index.htm", "Book/a/b/c/index.htm",
                          "outside/index.htm", "outside/Clip.mov", "outside/page.shtml", "outside/pic.png",
                          "Book/top.mp4"})
      Write(f, QByteArray("content of ") + f);
  }
  // The parent folders are made first because QFile does not create them. A failed assertion here
  // leaves only this helper, not the test that called it.
  void Write(const char* rel, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(rel));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QString P(const char* rel) const { return dir.filePath(QString::fromLatin1(rel)); }
  platform::FolderItem Book() const { return platform::FolderItem(P("Book")); }
  QTemporaryDir dir;
};

TEST_F(MediaChooser, PagesBelowTheBookAreLinkedWhereTheyLieAndEverythingElseIsCopiedIn) {
  // A page up to two folders below the book is linked in place with backslashes; at three folders,
  // a/b/c, it is copied in under its bare name. That copy replaces Book/index.htm, so a new row
  // that needs the original must come before it. A file that does not suit the variant is neither
  // resolved, copied nor failed.
  const struct {
    const char* chosen;
    BrowseVariant variant;
    int kind;
    const char* link;
    bool resolved;
    bool copied;
  } cases[] = {
      {"Book/index.htm", BrowseVariant::LocalHTML, 3, "index.htm", true, false},
      {"Book/a/index.htm", BrowseVariant::LocalHTML, 3, "a\\index.htm", true, false},
      {"Book/a/b/index.htm", BrowseVariant::LocalIPW, 7, "a\\b\\index.htm", true, false},
      {"Book/a/b/c/index.htm", BrowseVariant::LocalHTML, 3, "index.htm", false, true},
      {"outside/page.shtml", BrowseVariant::LocalHTML, 3, "page.shtml", false, true},
      {"outside/Clip.mov", BrowseVariant::LocalHTML, 3, "Clip.mov", false, false},
      {"outside/Clip.mov", BrowseVariant::Media, 4, "Clip.mov", false, true},
      {"outside/pic.png", BrowseVariant::Media, 3, "pic.png", false, true},
      {"Book/a/index.htm", BrowseVariant::LocalIPW, 3, "index.htm", false, false},  // not its own kind
      {"Book/top.mp4", BrowseVariant::Media, 23, "top.mp4", false, false},          // already there
  };
  for (const auto& c : cases) {
    QFile::remove(P("Book/page.shtml"));
    // The empty last argument means the book has no archive, so copies go into the book folder.
    const authoring::ChosenMedia m = authoring::TakeChosenMedia(P(c.chosen), c.variant, c.kind, Book(), QString());
    EXPECT_EQ(m.linkText, QString::fromLatin1(c.link)) << c.chosen;
    EXPECT_EQ(m.resolved, c.resolved) << c.chosen;
    EXPECT_EQ(m.copied, c.copied) << c.chosen;
    EXPECT_FALSE(m.failed) << c.chosen;
    if (c.copied) {
      QFile copy(P("Book/") + m.linkText);
      ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << c.chosen;
      EXPECT_EQ(copy.readAll(), QByteArray("content of ") + c.chosen);
    }
  }
  // The file chosen from the book folder itself is left whole.
  QFile top(P("Book/top.mp4"));
  ASSERT_TRUE(top.open(QIODevice::ReadOnly));
  // The chosen file is also where its copy would go, and opening it for writing would have emptied
  // it.
  EXPECT_EQ(top.readAll(), QByteArray("content of Book/top.mp4"));
}

TEST_F(MediaChooser, MediaGoIntoTheArchiveWhenTheBookHasOne) {
  const QString archive = P("Book/Media.dat");
  {
    platform::Volume v;
    ASSERT_TRUE(v.Open(archive, true));
  }
  // Without an archive, LocalHTML leaves Clip.mov uncopied; with one, both variants store it. The
  // second pass stores the same name again and must not fail.
  for (BrowseVariant variant : {BrowseVariant::Media, BrowseVariant::LocalHTML}) {
    const authoring::ChosenMedia m = authoring::TakeChosenMedia(P("outside/Clip.mov"), variant, 3, Book(), archive);
    EXPECT_EQ(m.linkText, QStringLiteral("Clip.mov"));
    EXPECT_TRUE(m.intoArchive);
    EXPECT_FALSE(m.failed);
    // The archive takes the place of a loose copy in the book folder.
    EXPECT_FALSE(QFile::exists(P("Book/Clip.mov")));
  }
  platform::Volume v;
  ASSERT_TRUE(v.Open(archive));
  EXPECT_EQ(v.Read("Clip.mov").value_or("-"), QByteArray("content of outside/Clip.mov"));
  v.Close();
  // An archive that cannot take the file is reported, not called done.
  Write("Book/NotAVolume.dat", "plain text");
  // The archive path names an existing file that is not a volume, so the result must carry failed.
  EXPECT_TRUE(authoring::TakeChosenMedia(P("outside/Clip.mov"), BrowseVariant::Media, 4, Book(), P("Book/NotAVolume.dat"))
                  .failed);
}

}  // namespace
