// makebook <source-folder> <output-program-folder>
//
// Turns a readable book source into a program folder that the reader opens:
//
//   <out>/titles.dat          one line: the book file name
//   <out>/<name>.vlf          the configuration, enciphered and Base64-encoded on one line
//   <out>/<name>/             the book folder: cover.png, toolbar pictures, page1.pag ...
//
// Source folder:
//
//   book.txt    The configuration. Every line "KEY|value|..." goes into the enciphered file
//               exactly as written, in order, each line ended with CR LF (the reader takes
//               a text without its final line end as cut short). Blank lines and
//               lines starting with '#' are skipped. Lines starting with '@' steer the tool:
//                 @bookfile NAME.vlf   the book file name (default: the source folder's name
//                                      + ".vlf"; ".vlf2" and ".vlf3" are accepted too)
//                 @pagesize WxH        the page pictures' size (default 768x994)
//                 @buttons NAME ...    optional toolbar pictures to draw as well, e.g.
//                                      btnGlossary btnNotes (the ones the reader always
//                                      reads are always drawn)
//               The tool reads TITLE, LASTPAGE (required), FMPAGES, PAGEFILEEXTENSION
//               (default "pag"), CHAPFM and CHAPn|caption|first page after the front matter.
//
//   pages.txt   Optional. Page blocks; a page without a block is drawn with its running
//               head and page number only:
//                 === page N             starts page N (1 to LASTPAGE)
//                 head: TEXT             right-hand running head (default: the page's
//                                        chapter); "head: none" drops the running head
//                 title: / subtitle: / center: TEXT    centred title-page lines
//                 emblem:                the book's globe emblem
//                 heading: / subheading: TEXT
//                 para: TEXT             a justified paragraph; **term** is set in bold
//                 bullet: TEXT
//                 box: TITLE|TEXT        a tinted callout
//                 figure: KIND|CAPTION|DATA[|AXIS]
//                        bar, line, pie:  DATA is label=value,label=value,...
//                        layers:          DATA is stratum names, youngest first
//                        cycle:           DATA is the stages in order
//                 toc: TEXT|PAGE / tocsub: TEXT|PAGE   contents lines with dot leaders
//                 space: PIXELS
//               An indented line continues the block above it; '#' lines are comments.
//               Content that runs past the foot of its page is an error.
//
//   files/      Optional. Copied verbatim into the book folder (hotspot files, media ...),
//               replacing any drawn picture of the same name.
//   program/    Optional. Copied verbatim into the program folder (e.g. "altmenu.txt",
//               the TitleID folder with its media archive), after titles.dat is written.
//
//   More directives of book.txt:
//     @pages PATH       the page blocks from another file (relative to the source folder)
//     @store zra|zrs    the pages go into a packed store "<name>.zra" or "<name>.zrs" with its
//                       check file "<name>.zrh", instead of page files
//     @zoomstore        also the double-size store "<name>@2.zrs", read by the same length
//                       rule as the book's own store
//     @searchindex      the book's text as its search index "search.ndx" beside the book
//                       file, enciphered under the search-index key
//
//   Files made for the book folder (a file of files/ with the same name replaces them):
//     @badge NAME.png|WxH|LABEL|CAPTION   a link button for a hotspot's stamp: a coloured
//                       tag with LABEL ("Web", "Play", "Video", "Quiz" ...) and the caption
//     @picture NAME.png|columns|CAPTION   a picture of basalt columns with a caption
//     @sound NAME       a short chime: NAME ends in .wav, .mid or .mp3
//     @sound NAME|narration  a page narration of about seven seconds (the chime over and
//                       over, as PCM audio): NAME ends in .mp3
//     @video NAME       a three-second river video: NAME ends in .avi or .mp4 (Motion JPEG
//                       either way; the media engine reads it by its content)
//     @video NAME|title the same, written into the folder named TITLEID beside the book
//                       file, where the reader looks for a page's automatic video
//     @bank NAME|SOURCE a question bank from the plain bank text SOURCE (a file of the
//                       source folder): NAME ending .qiz is scrambled, .qz2 or .tst
//                       enciphered under the quiz-data key
//
// Exit status 0 on success; otherwise a message on stderr and status 1 (2 for bad usage).

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <cstdio>

#include "BookExtras.h"
#include "BookPainter.h"
#include "BookSource.h"
#include "TextCipher.h"
#include "app/BuiltInKeys.h"

using namespace makebook;

namespace {

void complain(const QString& what) { std::fprintf(stderr, "makebook: %s\n", qPrintable(what)); }

bool writeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    complain(QStringLiteral("cannot write %1: %2").arg(path, f.errorString()));
    return false;
  }
  return true;
}

bool writePng(const QString& path, const QImage& img) {
  QSaveFile f(path);
  // The page files carry any extension, so the format is always named.
  if (!f.open(QIODevice::WriteOnly) || !img.save(&f, "PNG") || !f.commit()) {
    complain(QStringLiteral("cannot write %1: %2").arg(path, f.errorString()));
    return false;
  }
  return true;
}

QByteArray encipherConfiguration(const BookSource& book) {
  const QByteArray plain = (book.configLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
  const QByteArray password = keys::SingleFileBookPassword(book.bookFile);
  QByteArray out(plain.size(), '\0');
  vc_encrypt(reinterpret_cast<const uint8_t*>(plain.constData()), static_cast<size_t>(plain.size()),
             password.constData(), static_cast<size_t>(password.size()), 0, reinterpret_cast<uint8_t*>(out.data()));
  return out.toBase64();
}

// The search index: the book's text enciphered under the search-index key, one Base64 line.
QByteArray encipherSearchIndex(const BookSource& book) {
  const QByteArray plain = SearchIndexText(book).toUtf8();
  const QByteArray password = keys::SearchIndexPassword();
  QByteArray out(plain.size(), '\0');
  vc_encrypt(reinterpret_cast<const uint8_t*>(plain.constData()), static_cast<size_t>(plain.size()),
             password.constData(), static_cast<size_t>(password.size()), 0, reinterpret_cast<uint8_t*>(out.data()));
  return out.toBase64();
}

QByteArray pngBytes(const QImage& img) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return bytes;
}

// A packed store: per page a signed 32-bit big-endian length, then that many PNG bytes;
// the secured form stores three times the length.
QByteArray packStore(const QList<QByteArray>& pages, bool secured) {
  QByteArray out;
  for (const QByteArray& png : pages) {
    const quint32 stored = quint32(secured ? png.size() * 3 : png.size());
    for (int shift : {24, 16, 8, 0}) out.append(char((stored >> shift) & 0xff));
    out.append(png);
  }
  return out;
}

// The store's check file: its MD5 as upper-case hex, enciphered under the page-check key,
// one Base64 line.
QByteArray storeCheck(const QByteArray& store) {
  const QByteArray digest = QCryptographicHash::hash(store, QCryptographicHash::Md5).toHex().toUpper();
  const QByteArray password = keys::PageCheckPassword();
  QByteArray out(digest.size(), '\0');
  vc_encrypt(reinterpret_cast<const uint8_t*>(digest.constData()), static_cast<size_t>(digest.size()),
             password.constData(), static_cast<size_t>(password.size()), 0, reinterpret_cast<uint8_t*>(out.data()));
  return out.toBase64();
}

bool copyTree(const QString& from, const QString& to) {
  if (!QFileInfo(from).isDir()) return true;
  const QDir src(QFileInfo(from).absoluteFilePath());
  QDirIterator it(src.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = QDir(to).filePath(src.relativeFilePath(file));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
      complain(QStringLiteral("cannot read %1: %2").arg(file, in.errorString()));
      return false;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !writeFile(target, in.readAll())) return false;
  }
  return true;
}

// A page's narration: the chime five times over, long enough for its slider. The sound is
// plain PCM whatever the file's name (the media framework reads it by its content), since
// that is what every desktop's media framework plays.
QByteArray narration() {
  const QByteArray wav = ChimeSound(QStringLiteral("chime.wav"));
  const QByteArray data = wav.mid(44).repeated(5);
  QByteArray out = wav.left(44);
  const auto put = [&out](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xff);
  };
  put(4, quint32(36 + data.size()));
  put(40, quint32(data.size()));
  return out + data;
}

// The bytes of a file that book.txt asks the tool to make.
bool makeExtra(const QString& sourceDir, const Extra& x, QByteArray* bytes, QString* error) {
  const QString where = QStringLiteral("book.txt:%1: ").arg(x.line);
  switch (x.kind) {
    case Extra::Kind::Badge:
      *bytes = pngBytes(BookPainter::DrawBadge(x.size, x.fields[0], x.fields[1]));
      return true;
    case Extra::Kind::Picture:
      *bytes = pngBytes(BookPainter::DrawColumnsPicture(x.fields[1]));
      return true;
    case Extra::Kind::Sound:
      *bytes = ChimeSound(x.name);
      if (x.fields.value(0) == QLatin1String("narration")) *bytes = narration();
      return true;
    case Extra::Kind::Video:
      *bytes = RiverVideo();
      return true;
    case Extra::Kind::Bank: {
      QFile in(QDir(sourceDir).filePath(x.fields[0]));
      if (!in.open(QIODevice::ReadOnly)) {
        *error = where + QStringLiteral("cannot read %1: %2").arg(in.fileName(), in.errorString());
        return false;
      }
      QString why;
      if (!StoredBank(x.name, in.readAll(), bytes, &why)) {
        *error = where + x.fields[0] + QStringLiteral(": ") + why;
        return false;
      }
      return true;
    }
  }
  return false;
}

int makeBook(const QString& sourceDir, const QString& outDir) {
  BookSource book;
  QString error;
  if (!LoadBookSource(sourceDir, &book, &error)) {
    complain(error);
    return 1;
  }
  const QDir out(outDir);
  const QString bookDir = out.filePath(book.BookFolderName());
  if (!QDir().mkpath(bookDir)) {
    complain(QStringLiteral("cannot make folder ") + bookDir);
    return 1;
  }

  // Draw every page before writing anything, so a faulty source leaves no half book. The
  // pages are kept as PNG bytes: a long book of large pages would not fit as pictures.
  BookPainter painter(book);
  QList<QByteArray> pages;
  for (int n = 1; n <= book.lastPage; ++n) {
    QImage img;
    if (!painter.DrawPage(n, &img, &error)) {
      complain(error);
      return 1;
    }
    pages << pngBytes(img);
  }
  QList<QPair<QString, QByteArray>> made;
  QList<QPair<QString, QByteArray>> titleMade;  // relative to the program folder
  for (const Extra& x : book.extras) {
    QByteArray bytes;
    if (!makeExtra(sourceDir, x, &bytes, &error)) {
      complain(error);
      return 1;
    }
    if (x.kind == Extra::Kind::Video && x.fields.value(0) == QLatin1String("title")) {
      const QString titleID = book.ConfigFields(QStringLiteral("TITLEID")).value(0);
      if (titleID.isEmpty() || titleID.contains(QLatin1Char('/')) || titleID.contains(QLatin1Char('\\')) ||
          titleID == QLatin1String("..")) {
        complain(QStringLiteral("book.txt:%1: @video NAME|title needs a plain TITLEID").arg(x.line));
        return 1;
      }
      titleMade.append({titleID + QLatin1Char('/') + x.name, bytes});
      continue;
    }
    made.append({x.name, bytes});
  }
  QStringList buttons = BookPainter::AlwaysReadButtons();
  for (const QString& b : book.buttons) {
    const QString name = b.endsWith(QLatin1String(".png")) ? b : b + QStringLiteral(".png");
    if (painter.DrawButton(name).isNull()) {
      complain(QStringLiteral("book.txt: no drawing for toolbar picture ") + name);
      return 1;
    }
    buttons << name;
  }

  bool ok = writeFile(out.filePath(QStringLiteral("titles.dat")), book.bookFile.toUtf8() + '\n') &&
            writeFile(out.filePath(book.bookFile), encipherConfiguration(book)) &&
            writePng(QDir(bookDir).filePath(QStringLiteral("cover.png")), painter.DrawCover());
  for (const QString& b : buttons) ok = ok && writePng(QDir(bookDir).filePath(b), painter.DrawButton(b));
  if (book.store.isEmpty()) {
    for (int n = 1; ok && n <= book.lastPage; ++n)
      ok = writeFile(QDir(bookDir).filePath(QStringLiteral("page%1.%2").arg(n).arg(book.pageExtension)), pages[n - 1]);
  } else {
    const QString name = book.BookFolderName();
    const bool secured = book.store == QLatin1String("zrs");
    const QByteArray store = packStore(pages, secured);
    ok = ok && writeFile(QDir(bookDir).filePath(name + QLatin1Char('.') + book.store), store) &&
         writeFile(QDir(bookDir).filePath(name + QStringLiteral(".zrh")), storeCheck(store));
    if (ok && book.zoomStore) {
      QList<QByteArray> doubled;
      for (const QByteArray& png : pages) {
        const QImage page = QImage::fromData(png, "PNG");
        doubled << pngBytes(page.scaled(page.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
      }
      ok = writeFile(QDir(bookDir).filePath(name + QStringLiteral("@2.zrs")), packStore(doubled, secured));
    }
  }
  for (const auto& [name, bytes] : made) ok = ok && writeFile(QDir(bookDir).filePath(name), bytes);
  for (const auto& [name, bytes] : titleMade)
    ok = ok && out.mkpath(QFileInfo(name).path()) && writeFile(out.filePath(name), bytes);
  // The search index lies beside the book file.
  if (ok && book.searchIndex) ok = writeFile(out.filePath(QStringLiteral("search.ndx")), encipherSearchIndex(book));
  ok = ok && copyTree(QDir(sourceDir).filePath(QStringLiteral("files")), bookDir) &&
       copyTree(QDir(sourceDir).filePath(QStringLiteral("program")), out.absolutePath());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Text is drawn with real fonts, which needs a GUI application but never a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: makebook <source-folder> <output-program-folder>\n");
    return 2;
  }
  return makeBook(args[1], args[2]);
}
