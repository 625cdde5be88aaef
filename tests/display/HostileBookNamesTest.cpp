// Names a book gives (its page extension, the title list's book name) and the pictures it
// links out to: nothing outside the book folder is read, fetched or deleted.

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "DisplayFixture.h"
#include "LoopbackServer.h"
#include "app/BookConfiguration.h"

namespace {

class HostileBookNames : public DisplayFixture {
 protected:
  void Load(int page) {
    p().CurPage = page;
    d().LoadPage();
  }
  QString Outside(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
  void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
};

TEST_F(HostileBookNames, APageExtensionThatLeadsOutReadsAndDeletesNothingOutside) {
  WritePages(2);
  // A folder of the book named like a page lets "pag/../.." climb out of it.
  QDir(dir.path()).mkpath(QStringLiteral("Book/page3.pag"));
  p().LastPage = 3;
  // The page each extension would reach outside the book folder: a picture that would
  // show, and an empty file that a web book's empty-copy step would delete.
  Put(Outside(QStringLiteral("x")), Png(QSize(300, 400), Qt::red));
  Put(Outside(QStringLiteral("y")), QByteArray());
  const QString hostile[] = {QStringLiteral("pag/../../x"), QStringLiteral("pag/../../y"), QStringLiteral("/../../x"),
                             QStringLiteral("pag\\..\\..\\x"), QStringLiteral("pag") + QChar(0)};
  for (const QString& ext : hostile) {
    settings().PageFileExtension = ext;
    settings().PageLoc = QStringLiteral("Local");
    EXPECT_TRUE(d().BookFolder().Child(d().PageFileName(3)).IsNull()) << qPrintable(ext);
    host.host.messages.clear();
    p().QuickExitFlag = false;
    Load(3);
    ASSERT_EQ(host.host.messages.size(), 1) << qPrintable(ext);
    EXPECT_EQ(host.host.messages[0].text, QStringLiteral("The page file is missing or invalid. Cannot continue."));
  }
  // A web-served book: no fetch is stored and no empty file outside goes.
  LoopbackServer server;
  settings().PageLoc = server.Url(QStringLiteral("/b/"));
  settings().TempFolderWritable = true;
  for (const QString& ext : hostile) {
    settings().PageFileExtension = ext;
    p().QuickExitFlag = false;
    Load(3);
  }
  EXPECT_TRUE(QFileInfo::exists(Outside(QStringLiteral("y"))));
  EXPECT_EQ(QFileInfo(Outside(QStringLiteral("x"))).size(), Png(QSize(300, 400), Qt::red).size());
}

TEST_F(HostileBookNames, ABookNameOfDotsNamesNoFolderAndPicturesDoNotFollowLinksOut) {
  // "...vlf" without its extension is "..": it names no book folder at all.
  EXPECT_EQ(StripBookExtension(QStringLiteral("...vlf")), QStringLiteral(".."));
  for (const QString& name : {QStringLiteral(".."), QStringLiteral("."), QStringLiteral("a/.."), QString()}) {
    settings().BookFileName = name;
    EXPECT_TRUE(d().BookFolder().IsNull()) << qPrintable(name);
  }
  settings().BookFileName = QStringLiteral("Book");
  p().vScroll->resize(15, 300);
  for (const char* name : {"buttonbar.png", "btnPrev.png", "btnGoToPage.png", "btnGoToPageText.png", "inside.png"})
    WriteBookFile(QLatin1String(name), Png(QSize(30, 22), Qt::darkBlue));
  WriteBookFile(QStringLiteral("cover.png"), Png(QSize(768, 994), Qt::darkGreen));
  // The next-page picture is a link out of the book; the go-back one a link inside it.
  Put(Outside(QStringLiteral("secret.png")), Png(QSize(79, 22), Qt::red));
  ASSERT_TRUE(QFile::link(Outside(QStringLiteral("secret.png")), BookPath(QStringLiteral("btnNext.png"))));
  ASSERT_TRUE(QFile::link(BookPath(QStringLiteral("inside.png")), BookPath(QStringLiteral("btnGoBack.png"))));
  p().btnNext->resize(11, 22);
  d().CheckScreenRes();
  d().LoadGraphics();
  EXPECT_EQ(p().btnNext->width(), 11);
  EXPECT_EQ(p().btnGoBack->width(), 30);
}

}  // namespace
