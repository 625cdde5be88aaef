// Hostile names and addresses through every hotspot kind: nothing outside the book folder
// is read, written, deleted, opened or started, and nothing runnable reaches the desktop.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include "ActivationFixture.h"
#include "platform/PathGuard.h"
#include "platform/SpecialFolders.h"

namespace {

class Safety : public ActivationFixture {
 public:
  void SetUp() override {
    ActivationFixture::SetUp();
    // Bait outside the book folder, in the program folder and beside it, under every
    // name a hostile link could reach, and a link out of the book folder.
    for (const QString& folder : {dir.path(), outside.path()})
      for (const char* kind : kKinds)
        for (const QString& base : {QStringLiteral("x"), QStringLiteral("y")}) {
          QFile f(folder + QLatin1Char('/') + base + QLatin1Char('.') + QLatin1String(kind));
          ASSERT_TRUE(f.open(QIODevice::WriteOnly));
          f.write(Png(QSize(8, 8)));
        }
    ASSERT_TRUE(QFile::link(outside.path(), BookPath(QStringLiteral("out"))));
    for (const char* kind : kKinds)
      ASSERT_TRUE(QFile::link(outside.path() + QStringLiteral("/x.") + QLatin1String(kind),
                              BookPath(QStringLiteral("lnk.") + QLatin1String(kind))));
    before = Snapshot();
  }

  // Every file outside the book folder, with a digest of its content.
  QMap<QString, QByteArray> Snapshot() const {
    QMap<QString, QByteArray> files;
    for (const QString& root : {dir.path(), outside.path()}) {
      QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(dir.path() + QStringLiteral("/Book/"))) continue;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files[path] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
      }
    }
    return files;
  }

  // Whether a path handed on (to a viewer, a player, the desktop) lies inside the book
  // folder or the program's temporary folder.
  bool Allowed(const QString& path) const {
    return platform::IsInside(platform::FolderItem(dir.path() + QStringLiteral("/Book")), path) ||
           platform::IsInside(platform::TemporaryFolder(), path);
  }

  static constexpr const char* kKinds[] = {"htm", "web", "cpy", "img", "png", "ipv", "mp4", "mp3", "wav", "ips",
                                           "swf", "lab", "qiz", "vlp", "pdf", "txt"};
  QTemporaryDir outside;
  QMap<QString, QByteArray> before;
};

TEST_F(Safety, HostileNamesInEveryHotspotKindReachNothingOutsideTheBook) {
  const QString link = QStringLiteral("lnk");
  const QString longName(5000, QLatin1Char('a'));
  const QString outsideAbs = outside.path() + QStringLiteral("/x");
  const QStringList names{QStringLiteral(".."),         QStringLiteral("../x"),   QStringLiteral("."),
                          QStringLiteral("a/../../x"),  QStringLiteral("%2e%2e/x"),
                          QStringLiteral("x") + QChar(0) + QStringLiteral("y"),
                          outsideAbs,                   QStringLiteral("C:\\x"),  QStringLiteral("..\\x"),
                          link,                         QStringLiteral("out/x"),  longName,
                          QStringLiteral("../Book/../x")};
  settings().WRF_URL = QStringLiteral("https://ref.example.org/wiki/");
  for (const QString& name : names)
    for (const char* kind : kKinds) {
      const QString text = name + QLatin1Char('.') + QLatin1String(kind);
      // Copies are answered yes, so that a copy would go ahead if the name let it.
      h().msgBoxAnswers = {platform::Answer::Yes, platform::Answer::Yes};
      Click(text);
      if (QString(kind) == QLatin1String("vlp")) Click(name + QStringLiteral("^LEFT.vlp"));
    }
  // A title list naming "...vlf" leaves ".." as the book's name: with the book folder as
  // the program folder, its parent (where the bait lies) must not become the book folder.
  settings().ProgramFolder = platform::FolderItem(dir.path() + QStringLiteral("/Book"));
  for (const QString& bookName : {QStringLiteral(".."), QStringLiteral("."), QStringLiteral("../Book/..")}) {
    settings().BookFileName = bookName;
    for (const char* kind : kKinds) {
      h().msgBoxAnswers = {platform::Answer::Yes, platform::Answer::Yes};
      Click(QStringLiteral("x.") + QLatin1String(kind));
    }
  }
  EXPECT_EQ(Snapshot(), before) << "a file outside the book folder was written or deleted";
  EXPECT_TRUE(platform::DocumentsFolder().Items().isEmpty() ||
              !platform::DocumentsFolder().Child(QStringLiteral("x.cpy")).Exists());
  for (const Load& l : loads) EXPECT_FALSE(l.file.startsWith(QLatin1Char('x'))) << qPrintable(l.file);
  for (const QUrl& url : h().openedUrls)
    if (url.isLocalFile()) EXPECT_TRUE(Allowed(url.toLocalFile())) << qPrintable(url.toString());
  for (const auto& started : h().startedPrograms) {
    if (started.program == QCoreApplication::applicationFilePath()) {
      // A second book: only a folder beside this book's own.
      EXPECT_TRUE(platform::IsInside(platform::FolderItem(dir.path()), started.arguments.value(0)));
      continue;
    }
    EXPECT_TRUE(started.program == QLatin1String("open") || Allowed(started.program)) << qPrintable(started.program);
    for (const QString& a : started.arguments)
      if (QFileInfo(a).isAbsolute()) EXPECT_TRUE(Allowed(a)) << qPrintable(a);
  }
  if (!movie.isEmpty()) EXPECT_TRUE(Allowed(movie)) << qPrintable(movie);
}

TEST_F(Safety, NoRunnableFileReachesTheDesktopWhicheverBranchBuiltTheAddress) {
  WriteBookFile(QStringLiteral("tool.sh"), "#!/bin/sh\n");
  QFile::setPermissions(BookPath(QStringLiteral("tool.sh")), QFile::ReadOwner | QFile::ExeOwner);
  WriteBookFile(QStringLiteral("app.desktop"), "[Desktop Entry]\nExec=sh\n");
  WriteBookFile(QStringLiteral("tube.htm"), "<iframe src=\"https://www.youtube.com/embed/x\"></iframe>");
  const QString exe = outside.path() + QStringLiteral("/run.sh");
  {
    QFile f(exe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
  }
  QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner);
  struct Case {
    const char* why;
    QString wrfUrl;
    QString link;
  };
  const QString book = dir.path() + QStringLiteral("/Book/");
  const std::vector<Case> cases{
      {"reference address to an executable outside the book", QStringLiteral("file://") + exe + QStringLiteral("#"),
       QStringLiteral("cell.wrf")},
      {"reference address built to a book script", QStringLiteral("file://") + book, QStringLiteral("tool.sh.wrf")},
      {"reference address to a desktop entry", QStringLiteral("file://") + book, QStringLiteral("app.desktop.wrf")},
      {"reference address without a scheme", book, QStringLiteral("tool.sh.wrf")},
      {"file link to a book script", QString(), QStringLiteral("file://") + book + QStringLiteral("tool.sh.web")},
      {"file link to a desktop entry", QString(), QStringLiteral("file://") + book + QStringLiteral("app.desktop.web")},
      {"file link to an outside executable", QString(), QStringLiteral("file://") + exe + QStringLiteral(".web")},
      {"relative link to a book script", QString(), QStringLiteral("tool.sh.web")},
      {"relative link to a desktop entry", QString(), QStringLiteral("app.desktop.web")},
      {"relative page link to a script", QString(), QStringLiteral("tool.sh.htm")},
  };
  for (const Case& c : cases) {
    h().openedUrls.clear();
    h().startedPrograms.clear();
    settings().WRF_URL = c.wrfUrl;
    Click(c.link);
    for (const QUrl& url : h().openedUrls) EXPECT_FALSE(platform::WouldRunWhenOpened(url)) << c.why;
    for (const auto& started : h().startedPrograms)
      for (const QString& a : started.arguments) EXPECT_FALSE(platform::WouldRunWhenOpened(QUrl(a))) << c.why;
    EXPECT_FALSE(h().openedUrls.size() + h().startedPrograms.size() > 0 && !h().refusedUrls.isEmpty() &&
                 h().openedUrls.contains(h().refusedUrls.back()))
        << c.why;
  }
  // The host itself refuses such an address, whoever asks.
  EXPECT_FALSE(platform::host().OpenUrl(QUrl::fromLocalFile(exe)));
  EXPECT_FALSE(platform::host().OpenUrl(QUrl::fromLocalFile(book + QStringLiteral("app.desktop"))));
  EXPECT_FALSE(platform::host().OpenUrl(QUrl(book + QStringLiteral("tool.sh"))));
  EXPECT_TRUE(platform::host().OpenUrl(QUrl(QStringLiteral("https://example.org/tool.sh"))));
  // A page that plays a video site's clip still opens in the browser.
  h().startedPrograms.clear();
  h().openedUrls.clear();
  Click(QStringLiteral("tube.htm"));
  EXPECT_EQ(h().startedPrograms.size() + h().openedUrls.size(), 1u);
}

}  // namespace
