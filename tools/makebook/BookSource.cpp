/*
 * Turns a book's text source into a BookSource that the rest of the tool can query. LoadBookSource
 * reads book.txt first and then the pages text; that order matters, because the first parse sets
 * which file holds the pages and the LASTPAGE limit that page numbers are checked against. Both
 * parsers fill the caller's BookSource in place and stop at the first fault, so after a failure it
 * may be half filled. Page labels, running chapters and configuration values are then worked out
 * from the parsed fields on demand.
 */
#include "BookSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace makebook {

namespace {

// Dropping the trailing carriage return lets CRLF and LF sources parse alike. Empty lines are
// kept, so index + 1 stays the line number shown in messages.
QStringList splitLines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  return lines;
}

bool fail(QString* error, const QString& file, int line, const QString& what) {
  if (error) *error = line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what)
                               : QStringLiteral("%1: %2").arg(file, what);
  return false;
}

bool isBookFileName(const QString& name) {
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
  const QString lower = name.toLower();
  for (const char* ext : {".vlf", ".vlf2", ".vlf3"}) {
    const QLatin1String e(ext);
    // The length test refuses a name that is only the extension, such as ".vlf", which would leave
    // BookFolderName with an empty string.
    if (lower.endsWith(e) && lower.size() > e.size()) return true;
  }
  return false;
}

// On failure the target keeps its old value, so a caller that carries on must set its own
// fallback, as the chapter parsing does with tag 0.
bool toInt(const QString& s, int* out) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  if (ok) *out = v;
  return ok;
}

// Maps the word before the colon in the pages text to its block kind. "head" is missing here
// because ParsePagesText handles it before the lookup. A new kind without a case of its own in
// checkBlock falls under the default rule there.
const QMap<QString, Block::Kind>& blockKinds() {
  static const QMap<QString, Block::Kind> kinds{
      {QStringLiteral("title"), Block::Kind::Title},       {QStringLiteral("subtitle"), Block::Kind::Subtitle},
      {QStringLiteral("center"), Block::Kind::Center},     {QStringLiteral("emblem"), Block::Kind::Emblem},
      {QStringLiteral("heading"), Block::Kind::Heading},   {QStringLiteral("subheading"), Block::Kind::Subheading},
      {QStringLiteral("para"), Block::Kind::Para},         {QStringLiteral("bullet"), Block::Kind::Bullet},
      {QStringLiteral("box"), Block::Kind::Box},           {QStringLiteral("figure"), Block::Kind::Figure},
      {QStringLiteral("toc"), Block::Kind::Toc},           {QStringLiteral("tocsub"), Block::Kind::TocSub},
      {QStringLiteral("space"), Block::Kind::Space},
  };
  return kinds;
}

// A block's fields are checked once they are complete (continuation lines included), so a
// fault is reported before anything is drawn.
QString checkBlock(const Block& b) {
  const QStringList& f = b.fields;
  switch (b.kind) {
    case Block::Kind::Space: {
      int px = 0;
      if (!toInt(f.value(0), &px) || px < 0 || px > 2000) return QStringLiteral("space needs a number of pixels");
      return {};
    }
    case Block::Kind::Toc:
    case Block::Kind::TocSub:
      if (f.size() != 2) return QStringLiteral("contents line needs text|page");
      return {};
    case Block::Kind::Box:
      if (f.size() != 2) return QStringLiteral("box needs title|text");
      return {};
    case Block::Kind::Figure: {
      const QString kind = f.value(0).trimmed();
      static const QStringList charts{QStringLiteral("bar"), QStringLiteral("line"), QStringLiteral("pie")};
      static const QStringList diagrams{QStringLiteral("layers"), QStringLiteral("cycle")};
      // The count is checked before f[2] is read below; the fourth field, the axis, may be left
      // out.
      if (f.size() < 3 || f.size() > 4) return QStringLiteral("figure needs kind|caption|data[|axis]");
      // Empty parts are skipped, so a trailing or doubled comma in the data does no harm.
      const QStringList items = f[2].split(QLatin1Char(','), Qt::SkipEmptyParts);
      if (charts.contains(kind)) {
        if (items.isEmpty()) return QStringLiteral("chart without data");
        for (const QString& item : items) {
          const QStringList kv = item.split(QLatin1Char('='));
          bool ok = false;
          const double v = kv.value(1).trimmed().toDouble(&ok);
          // "a=1=2" splits into three parts and fails the size test; "a" alone has no second part,
          // so its number does not convert.
          if (kv.size() != 2 || !ok || v < 0) return QStringLiteral("chart data must be label=number: ") + item;
        }
        return {};
      }
      if (diagrams.contains(kind)) {
        if (items.size() < 2) return QStringLiteral("diagram needs at least two names");
        return {};
      }
      return QStringLiteral("unknown figure kind: ") + kind;
    }
    default:
      // Fields are joined before the test, so a block holding just bars and spaces counts as
      // empty. An emblem may stand without text.
      if (b.kind != Block::Kind::Emblem && f.join(QString()).trimmed().isEmpty())
        return QStringLiteral("block without text");
      return {};
  }
}

// A name the tool writes into the book folder: a bare file name, never a path.
bool isBareFileName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// A file of the source folder: relative, and never above it.
bool isSourcePath(const QString& path) {
  if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) ||
      path.contains(QLatin1Char(':')))
    return false;
  // An empty part means a doubled or trailing slash, as in "a//b" or "a/", and is refused along
  // with any ".." step.
  for (const QString& part : path.split(QLatin1Char('/')))
    if (part.isEmpty() || part == QLatin1String("..")) return false;
  return true;
}

bool endsWithAny(const QString& name, std::initializer_list<const char*> exts) {
  for (const char* e : exts)
    if (name.endsWith(QLatin1String(e), Qt::CaseInsensitive) && name.size() > int(qstrlen(e))) return true;
  return false;
}

// "@badge", "@sound", "@video", "@picture" and "@bank": the name, then '|'-separated fields.
QString parseExtra(const QString& directive, const QString& rest, Extra* x) {
  // Returns an empty string on success and the message otherwise; the caller adds file and line.
  // The extra may be partly filled when a message comes back.
  static const QRegularExpression sizeRe(QStringLiteral("^(\\d+)x(\\d+)$"));
  QStringList f = rest.split(QLatin1Char('|'));
  for (QString& field : f) field = field.trimmed();
  // Splitting yields at least one part even for empty text, so there is a first one to take. From
  // here on f holds just what follows the name: "web.png|80x24|Web|More" leaves three fields.
  x->name = f.takeFirst();
  if (!isBareFileName(x->name)) return QStringLiteral("a bare file name must follow @") + directive;
  if (directive == QLatin1String("badge")) {
    x->kind = Extra::Kind::Badge;
    const auto m = sizeRe.match(f.value(0));
    // A failed match or a number too big for int gives 0 here, which the lower limit of 8 then
    // refuses.
    const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
    if (!endsWithAny(x->name, {".png"}) || f.size() != 3 || !m.hasMatch() || w < 8 || h < 8 || w > 800 || h > 200 ||
        f[1].isEmpty() || f[2].isEmpty())
      return QStringLiteral("@badge needs NAME.png|WIDTHxHEIGHT|LABEL|CAPTION (8 to 800 by 8 to 200)");
    x->size = QSize(w, h);
    // The size has been moved into its own member, so fields holds the label and then the caption.
    x->fields = f.mid(1);
  } else if (directive == QLatin1String("sound")) {
    x->kind = Extra::Kind::Sound;
    const bool narration = f.size() == 1 && f[0] == QLatin1String("narration");
    // Either nothing follows the name or exactly "narration" does. A bare trailing bar leaves one
    // empty field and is refused.
    if (!endsWithAny(x->name, {".wav", ".mid", ".mp3"}) || (!f.isEmpty() && !narration) ||
        (narration && !endsWithAny(x->name, {".mp3"})))
      return QStringLiteral("@sound needs one NAME ending in .wav, .mid or .mp3 (with \"|narration\": .mp3)");
    x->fields = f;
  } else if (directive == QLatin1String("video")) {
    x->kind = Extra::Kind::Video;
    if (!endsWithAny(x->name, {".avi", ".mp4"}) || f.size() > 1 || (f.size() == 1 && f[0] != QLatin1String("title")))
      return QStringLiteral("@video needs one NAME ending in .avi or .mp4, and at most \"|title\"");
    x->fields = f;
  } else if (directive == QLatin1String("picture")) {
    x->kind = Extra::Kind::Picture;
    if (!endsWithAny(x->name, {".png"}) || f.size() != 2 || f[0] != QLatin1String("columns") || f[1].isEmpty())
      return QStringLiteral("@picture needs NAME.png|columns|CAPTION");
    x->fields = f;
  } else {
    // Whatever is not matched above lands here, so a directive newly accepted by ParseBookText
    // needs its own branch before this one.
    x->kind = Extra::Kind::Bank;
    if (!endsWithAny(x->name, {".qiz", ".qz2", ".tst"}) || f.size() != 1 || !isSourcePath(f[0]))
      return QStringLiteral("@bank needs NAME (.qiz, .qz2 or .tst)|SOURCE, a file below the source folder");
    x->fields = f;
  }
  return {};
}

}  // namespace

// Takes the largest value that still fits, again and again; the table must stay in descending
// order with pairs such as "iv" included. 14 takes 10 and then 4, giving "xiv". Zero or less gives
// an empty string.
QString LowerRoman(int n) {
  static const struct {
    int value;
    const char* digits;
  } table[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
               {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  QString out;
  for (const auto& t : table)
    for (; n >= t.value; n -= t.value) out += QLatin1String(t.digits);
  return out;
}

// Cuts 4 characters for ".vlf" and 5 for the other two endings, so "Rocks.vlf2" gives "Rocks". It
// relies on ParseBookText having accepted the ending.
QString BookSource::BookFolderName() const {
  const QString lower = bookFile.toLower();
  return bookFile.left(bookFile.size() - (lower.endsWith(QLatin1String(".vlf")) ? 4 : 5));
}

// Chapter tags count from the first page after the front matter, and the list is sorted by tag, so
// the last one that fits wins. With 4 front pages and tags 1, 6 and 10, page 12 is body page 8 and
// belongs to the chapter with tag 6. Null means front matter or no chapter begun yet. The pointer
// leads into the chapters list and lasts only as long as that list is unchanged.
const Chapter* BookSource::ChapterOf(int page) const {
  if (page <= fmPages) return nullptr;
  const Chapter* found = nullptr;
  for (const Chapter& c : chapters)
    if (c.tag >= 1 && c.tag <= page - fmPages) found = &c;
  return found;
}

// Searches from the end so that the last line with a key counts, just as a later line overwrites
// an earlier one in ParseBookText. The fields come back untrimmed, and an absent key looks the
// same as a key without fields.
QStringList BookSource::ConfigFields(const QString& key) const {
  for (auto it = configLines.crbegin(); it != configLines.crend(); ++it) {
    QStringList f = it->split(QLatin1Char('|'));
    if (f[0].trimmed().compare(key, Qt::CaseInsensitive) == 0) return f.mid(1);
  }
  return {};
}

// With 4 front pages, page 3 is labelled "iii" and page 5 is labelled "1".
QString BookSource::PageLabel(int page) const {
  return page <= fmPages ? LowerRoman(page) : QString::number(page - fmPages);
}

bool ParseBookText(const QString& text, const QString& defaultBookFile, BookSource* book, QString* error) {
  const QString file = QStringLiteral("book.txt");
  book->bookFile = defaultBookFile;
  bool haveLastPage = false;
  static const QRegularExpression chapKey(QStringLiteral("^CHAP(\\d{1,2})$"));
  static const QRegularExpression sizeRe(QStringLiteral("^(\\d+)x(\\d+)$"));

  const QStringList lines = splitLines(text);
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QString trimmed = line.trimmed();
    const int no = i + 1;
    // Comment and directive lines never reach configLines; the hash may be indented here, unlike
    // in the pages text.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;

    if (trimmed.startsWith(QLatin1Char('@'))) {
      const QStringList words = trimmed.mid(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      const QString name = words.value(0);
      if (name == QLatin1String("bookfile") && words.size() == 2) {
        // Stored unchecked; the ending is tested after the loop, which covers the default name as
        // well.
        book->bookFile = words[1];
      } else if (name == QLatin1String("pagesize") && words.size() == 2) {
        const auto m = sizeRe.match(words[1]);
        const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
        if (!m.hasMatch() || w < 200 || h < 200 || w > 4000 || h > 4000)
          return fail(error, file, no, QStringLiteral("page size must be WIDTHxHEIGHT (200 to 4000)"));
        book->pageSize = QSize(w, h);
      } else if (name == QLatin1String("buttons")) {
        book->buttons = words.mid(1);
      } else if (name == QLatin1String("pages") && words.size() == 2) {
        book->pagesFile = words[1];
      } else if (name == QLatin1String("store") && words.size() == 2 &&
                 (words[1] == QLatin1String("zra") || words[1] == QLatin1String("zrs"))) {
        book->store = words[1];
      } else if (name == QLatin1String("zoomstore") && words.size() == 1) {
        book->zoomStore = true;
      } else if (name == QLatin1String("searchindex") && words.size() == 1) {
        book->searchIndex = true;
      } else if (name == QLatin1String("badge") || name == QLatin1String("sound") || name == QLatin1String("video") ||
                 name == QLatin1String("picture") || name == QLatin1String("bank")) {
        Extra x;
        x.line = no;
        // The rest is cut from the line itself and not rebuilt from the words, so runs of spaces
        // inside a caption survive.
        const QString what = parseExtra(name, trimmed.mid(1 + name.size()).trimmed(), &x);
        if (!what.isEmpty()) return fail(error, file, no, what);
        for (const Extra& other : book->extras)
          if (other.name.compare(x.name, Qt::CaseInsensitive) == 0)
            return fail(error, file, no, QStringLiteral("%1 is made twice (also line %2)").arg(x.name).arg(other.line));
        book->extras << x;
      } else {
        return fail(error, file, no, QStringLiteral("unknown directive: ") + trimmed);
      }
      continue;
    }

    // Everything else goes into the configuration as written.
    book->configLines << line;
    // The line is split untrimmed, so the title and captions keep their surrounding spaces; only
    // the key is trimmed and put in upper case.
    const QStringList f = line.split(QLatin1Char('|'));
    const QString key = f[0].trimmed().toUpper();
    if (key == QLatin1String("TITLE")) {
      book->title = f.value(1);
    } else if (key == QLatin1String("LASTPAGE")) {
      if (!toInt(f.value(1), &book->lastPage) || book->lastPage < 1)
        return fail(error, file, no, QStringLiteral("LASTPAGE must be a page count of 1 or more"));
      haveLastPage = true;
    } else if (key == QLatin1String("FMPAGES")) {
      if (!toInt(f.value(1), &book->fmPages) || book->fmPages < 0)
        return fail(error, file, no, QStringLiteral("FMPAGES must be 0 or more"));
    } else if (key == QLatin1String("PAGEFILEEXTENSION")) {
      const QString ext = f.value(1).trimmed();
      if (ext.contains(QLatin1Char('/')) || ext.contains(QLatin1Char('\\')) || ext.contains(QLatin1Char('.')))
        return fail(error, file, no, QStringLiteral("PAGEFILEEXTENSION must be a bare extension"));
      // The reader falls back to "pag" for an empty value, and so does the tool.
      book->pageExtension = ext.isEmpty() ? QStringLiteral("pag") : ext;
    } else if (key == QLatin1String("CHAPFM")) {
      book->frontMatterCaption = f.value(1);
    } else if (const auto m = chapKey.match(key); m.hasMatch()) {
      Chapter c;
      c.number = m.captured(1).toInt();
      c.caption = f.value(1);
      // A chapter without a page number still goes into the configuration; it just gives
      // no running head.
      if (!toInt(f.value(2), &c.tag)) c.tag = 0;
      // A repeated chapter number replaces the earlier entry, and "CHAP1" and "CHAP01" are the
      // same number. Both lines still stay in configLines.
      book->chapters.erase(std::remove_if(book->chapters.begin(), book->chapters.end(),
                                          [&](const Chapter& o) { return o.number == c.number; }),
                           book->chapters.end());
      book->chapters << c;
    }
  }

  // These checks wait for the end of the text because lines may come in any order, with FMPAGES
  // ahead of LASTPAGE for instance.
  if (!haveLastPage) return fail(error, file, 0, QStringLiteral("no LASTPAGE line"));
  if (book->fmPages > book->lastPage) return fail(error, file, 0, QStringLiteral("FMPAGES is above LASTPAGE"));
  if (!isBookFileName(book->bookFile))
    return fail(error, file, 0, QStringLiteral("book file name must end in .vlf, .vlf2 or .vlf3: ") + book->bookFile);
  // ChapterOf depends on this order. Being stable, the sort leaves chapters with equal tags in
  // list order, so the later one wins there.
  std::stable_sort(book->chapters.begin(), book->chapters.end(),
                   [](const Chapter& a, const Chapter& b) { return a.tag < b.tag; });
  return true;
}

bool ParsePagesText(const QString& text, BookSource* book, QString* error) {
  const QString file = QStringLiteral("pages.txt");
  static const QRegularExpression pageRe(QStringLiteral("^===\\s*page\\s+(\\d+)\\s*$"));
  static const QRegularExpression blockRe(QStringLiteral("^([a-z]+):\\s?(.*)$"));
  PageSource* page = nullptr;
  // Points into the page's block list, which may move when it grows; finish() therefore clears it
  // before another block is added. Null also means that there is nothing to continue.
  Block* last = nullptr;
  QString raw;  // the last block's text, continuation lines included

  // Fields are split and checked once the block is complete, so a block may run over
  // several lines and a fault is reported before anything is drawn.
  auto finish = [&]() -> bool {
    if (!last) return true;
    last->fields = raw.split(QLatin1Char('|'));
    last = nullptr;
    // Looks the block up through page, so this must run before page moves on to the next one.
    const QString what = checkBlock(page->blocks.last());
    if (!what.isEmpty()) return fail(error, file, page->blocks.last().line, what);
    return true;
  };

  const QStringList lines = splitLines(text);
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const int no = i + 1;
    // A blank line does not end a block, and a hash counts as a comment only in the first column;
    // an indented one is continuation text.
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;

    // An indented line carries on the text of the block above it.
    if (line.front().isSpace()) {
      if (!last) return fail(error, file, no, QStringLiteral("continuation line outside a block"));
      // Pieces are joined by one space and split into fields only in finish(), so a bar may sit on
      // a continuation line: "box: Note" followed by "  |Keep dry" gives two fields.
      raw = raw.isEmpty() ? line.trimmed() : raw + QLatin1Char(' ') + line.trimmed();
      continue;
    }

    if (!finish()) return false;
    if (const auto m = pageRe.match(line); m.hasMatch()) {
      const int n = m.captured(1).toInt();
      if (n < 1 || n > book->lastPage)
        return fail(error, file, no, QStringLiteral("page %1 is outside 1 to LASTPAGE (%2)").arg(n).arg(book->lastPage));
      // This test must precede the index below, which creates the entry.
      if (book->pages.contains(n)) return fail(error, file, no, QStringLiteral("page %1 given twice").arg(n));
      page = &book->pages[n];
      page->number = n;
      continue;
    }

    const auto m = blockRe.match(line);
    if (!m.hasMatch()) return fail(error, file, no, QStringLiteral("expected \"=== page N\" or \"kind: text\""));
    if (!page) return fail(error, file, no, QStringLiteral("block before the first \"=== page N\""));
    const QString kind = m.captured(1);
    if (kind == QLatin1String("head")) {
      // The flag tells an empty head, given on purpose, from no head line at all. No block is open
      // afterwards, so a head cannot be continued on an indented line.
      page->headSet = true;
      page->head = m.captured(2).trimmed();
      continue;
    }
    const auto it = blockKinds().constFind(kind);
    if (it == blockKinds().constEnd()) return fail(error, file, no, QStringLiteral("unknown block: ") + kind);
    Block b;
    b.kind = it.value();
    // Faults found in finish() are reported at the line where the block starts, even if the bad
    // text sits on a continuation line.
    b.line = no;
    page->blocks << b;
    last = &page->blocks.last();
    raw = m.captured(2).trimmed();
  }
  // The last block has no following line to close it, so it is split and checked here.
  return finish();
}

bool LoadBookSource(const QString& folder, BookSource* book, QString* error) {
  const QDir dir(folder);
  if (!dir.exists()) {
    if (error) *error = QStringLiteral("source folder not found: ") + folder;
    return false;
  }
  auto read = [&](const QString& name, QString* text, bool required) -> bool {
    QFile f(dir.filePath(name));
    // A missing optional file counts as read and leaves the text empty.
    if (!f.exists() && !required) return true;
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("cannot read %1: %2").arg(f.fileName(), f.errorString());
      return false;
    }
    *text = QString::fromUtf8(f.readAll());
    return true;
  };
  QString bookText, pagesText;
  if (!read(QStringLiteral("book.txt"), &bookText, true)) return false;
  // The absolute path is needed for a folder given as ".", whose own name would be no use. A
  // folder "rocks" yields "rocks.vlf".
  const QString defaultName = QFileInfo(dir.absolutePath()).fileName() + QStringLiteral(".vlf");
  if (!ParseBookText(bookText, defaultName, book, error)) return false;
  // A variant may take its pages from another book's source.
  if (!read(book->pagesFile, &pagesText, book->pagesFile != QLatin1String("pages.txt"))) return false;
  // Checked after the whole of book.txt is parsed, so the two directives may come in either order.
  if (book->zoomStore && book->store.isEmpty()) {
    if (error) *error = QStringLiteral("book.txt: @zoomstore needs @store");
    return false;
  }
  return ParsePagesText(pagesText, book, error);
}

}  // namespace makebook
