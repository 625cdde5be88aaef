/*
 * Turns the bytes and text of the study files into plain values, and back again for the search
 * index, bookmark and notes, without touching widgets or settings. A search index is decoded from
 * Base64, deciphered and given CR LF line ends; SearchText depends on those, as its line tables
 * recognise no other ending. It folds the case once, on first use, and keeps matching tables of
 * line starts for the folded and the original bytes. A search runs over the folded bytes, turns a
 * position into a line, takes the page from the marker lines counted so far and reads the text to
 * show from the original bytes.
 */
#include "StudyFormats.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "platform/Base64Forms.h"
#include "platform/TextEncodings.h"

namespace study {

// ---- Definitions and key terms ----

QStringList DefinitionRow(const QString& line) {
  const QStringList fields = line.split(QLatin1Char('|'));
  // The field before the first bar is dropped: "7|atom|smallest part" gives the cells "atom" and
  // "smallest part". A line without a bar becomes a row with one empty cell, so rows and lines
  // still correspond.
  if (fields.size() < 2) return QStringList{QString()};
  return fields.mid(1);
}

QVector<QStringList> ParseDefinitions(const QString& text) {
  QVector<QStringList> rows;
  for (const QString& line : platform::SplitLines(text)) rows.append(DefinitionRow(line));
  return rows;
}

int FindDefinition(const QVector<QStringList>& rows, const QString& term) {
  // value(0) yields an empty string for a row without cells, where rows[i][0] would be out of
  // range. The first match wins.
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].value(0).compare(term, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int KeyTermChapter(const QVector<int>& chapterList, int fmPages, int curPage) {
  int chapter = 0;
  // The last entry that starts before curPage wins, and entries of zero or less are skipped. With
  // {0, 1, 20} and fmPages 8, page 10 gives chapter 1 (1 + 8 < 10), page 28 still gives 1 (20 + 8
  // is not below 28) and page 29 gives 2. Pages before any chapter give 0.
  for (int i = 1; i < chapterList.size(); ++i)
    if (chapterList[i] > 0 && qint64(chapterList[i]) + fmPages < curPage) chapter = i;
  return chapter;
}

QString KeyTermsFileName(int chapter) {
  // Chapter numbers below ten are padded: 7 gives "ch07terms.dat" and 12 gives "ch12terms.dat".
  return (chapter < 10 ? QStringLiteral("ch0") : QStringLiteral("ch")) + QString::number(chapter) +
         QStringLiteral("terms.dat");
}

std::array<QStringList, 3> KeyTermColumns(const QStringList& lines) {
  std::array<QStringList, 3> columns;
  for (int n = 1; n <= lines.size() && n <= 165; ++n) columns[size_t((n - 1) / 55)].append(lines[n - 1]);
  return columns;
}

QString KeyTermOf(const QString& row) {
  // Whatever follows the first comma is cut off: "atom, 12" gives "atom".
  const qsizetype comma = row.indexOf(QLatin1Char(','));
  return comma < 0 ? row : row.left(comma);
}

// ---- Glossary ----

int LeadingInteger(const QString& text) {
  // Reads blanks, an optional sign and digits, then stops at the first other character: " -12abc"
  // gives -12. Text without digits there gives 0, so callers cannot tell it from a written zero.
  qsizetype i = 0;
  while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  qint64 value = 0;
  for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
    value = value * 10 + (text[i].unicode() - '0');
    // Held at the largest int after every digit, so the next multiplication by ten fits in 64 bits
    // however long the number is. "99999999999" gives 2147483647.
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
  }
  return int(negative ? -value : value);
}

QString LimitPageRefs(const QString& line, int lastContentPage) {
  if (!line.contains(QLatin1Char(','))) return line;
  const QStringList fields = line.split(QLatin1Char(','));
  // The term itself is always kept, and references beyond the last page are dropped: "atom,3,40"
  // with a last page of 30 gives "atom, 3". A field that does not start with a number counts as 0.
  QString result = fields[0];
  for (int i = 1; i < fields.size(); ++i)
    if (LeadingInteger(fields[i]) <= lastContentPage) result += QStringLiteral(", ") + fields[i];
  return result;
}

std::optional<QUrl> GlossaryLookupAddress(const QString& addressTemplate, const QString& term) {
  if (addressTemplate.isEmpty()) return std::nullopt;
  QString t = term;
  // Done before the encoding, which would turn a blank into "%20": "ionic bond" goes into the
  // address as "ionic_bond".
  t.replace(QLatin1Char(' '), QLatin1Char('_'));
  const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(t));
  QString address = addressTemplate;
  const QLatin1String marker("#LINK#");
  if (address.contains(marker, Qt::CaseInsensitive))
    address.replace(marker, encoded, Qt::CaseInsensitive);
  else
    address += encoded;
  // The encoded term has no blanks left, so this affects just those in the template.
  address.replace(QLatin1Char(' '), QLatin1Char('_'));
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // The finished address is checked rather than the template, since the term may have changed how
  // it reads. It must have a host and be http or https.
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return std::nullopt;
  return url;
}

// ---- Search index ----

QString SearchPageMarker(const QString& vlfFileName) {
  // The last four characters of the book file's name, in any case, decide how page lines are
  // recognised in the index.
  if (vlfFileName.right(4).compare(QLatin1String("vlf3"), Qt::CaseInsensitive) == 0) return QStringLiteral("<[Page");
  return QStringLiteral("%----------------------- Page");
}

namespace {

// Every CR is followed by LF and every LF follows a CR.
bool allLinesEndInCrLf(const QByteArray& text) {
  const char* p = text.constData();
  const char* end = p + text.size();
  qsizetype crs = 0;
  for (const char* at = static_cast<const char*>(memchr(p, '\r', size_t(end - p))); at;
       at = static_cast<const char*>(memchr(at + 1, '\r', size_t(end - at - 1)))) {
    if (at + 1 >= end || at[1] != '\n') return false;
    ++crs;
  }
  qsizetype lfs = 0;
  for (const char* at = static_cast<const char*>(memchr(p, '\n', size_t(end - p))); at;
       at = static_cast<const char*>(memchr(at + 1, '\n', size_t(end - at - 1))))
    ++lfs;
  // The first loop has shown that an LF follows every CR, so crs counts the pairs and a surplus LF
  // must stand alone. "a\r\nb\n" has one CR and two LFs and fails; text without line ends passes
  // with 0 and 0.
  return crs == lfs;
}

}  // namespace

QByteArray NormaliseSearchBytes(const QByteArray& plain) {
  // Most indexes already end their lines in CR LF: only the header goes then.
  if (allLinesEndInCrLf(plain)) {
    const qsizetype first = plain.indexOf("\r\n");
    // Everything up to the first line end is the header. Text without a line end has none to drop
    // and is returned whole.
    return first < 0 ? plain : plain.mid(first + 2);
  }
  QByteArray text;
  text.reserve(plain.size() + plain.size() / 16 + 2);
  const char* p = plain.constData();
  const qsizetype n = plain.size();
  qsizetype run = 0;  // start of the bytes not yet copied
  for (qsizetype i = 0; i < n; ++i) {
    const char c = p[i];
    if (c != '\r' && c != '\n') continue;
    text.append(p + run, i - run);
    text.append("\r\n", 2);
    // A CR LF pair is one line end; without this step its LF would add an empty line. "h\ra\nb"
    // becomes "h\r\na\r\nb", and "a\r\nb" once the header is gone.
    if (c == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
    run = i + 1;
  }
  text.append(p + run, n - run);
  const qsizetype first = text.indexOf("\r\n");
  if (first < 0) return text;
  return text.mid(first + 2);
}

QString NormaliseSearchText(const QString& plain) {
  return QString::fromUtf8(NormaliseSearchBytes(plain.toUtf8()));
}

namespace {

// Standard Base64 as one line, decoded by table; nothing but the alphabet and "=" at the
// end is allowed, and anything else goes to the tolerant decoder.
bool decodeBase64Line(const QByteArray& in, QByteArray* out) {
  static const auto table = [] {
    std::array<signed char, 256> t{};
    t.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[uint8_t(alphabet[i])] = static_cast<signed char>(i);
    return t;
  }();
  qsizetype n = in.size();
  while (n > 0 && (in[n - 1] == '\n' || in[n - 1] == '\r' || in[n - 1] == ' ')) --n;
  while (n > 0 && in[n - 1] == '=') --n;
  // Room for the decoded bytes and a little more; the real length is set at the end.
  out->resize(n * 3 / 4 + 3);
  char* o = out->data();
  const uint8_t* p = reinterpret_cast<const uint8_t*>(in.constData());
  qsizetype w = 0;
  qsizetype i = 0;
  for (; i + 4 <= n; i += 4) {
    const int a = table[p[i]], b = table[p[i + 1]], c = table[p[i + 2]], d = table[p[i + 3]];
    // A character outside the alphabet has the value -1, whose sign bit survives the OR, so one
    // test covers four characters.
    if ((a | b | c | d) < 0) return false;
    // Four values of six bits make three bytes: "TWFu" is 19, 22, 5 and 46, which gives "Man".
    const uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
    o[w++] = char(v >> 16);
    o[w++] = char((v >> 8) & 0xff);
    o[w++] = char(v & 0xff);
  }
  // Two or three characters can be left over. Two hold 12 bits and give one byte, three hold 18
  // bits and give two; the spare bits are dropped.
  uint32_t acc = 0;
  int bits = 0;
  for (; i < n; ++i) {
    const int v = table[p[i]];
    if (v < 0) return false;
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      o[w++] = char((acc >> bits) & 0xff);
    }
  }
  out->resize(w);
  return true;
}

}  // namespace

QByteArray DecodeSearchFileUtf8(const QByteArray& fileBytes) {
  QByteArray enciphered;
  // When the fast decoder gives up, enciphered may hold a partial result; the assignment replaces
  // it completely.
  if (!decodeBase64Line(fileBytes, &enciphered)) enciphered = platform::UtilityBase64::Base64Decode(fileBytes);
  if (enciphered.isEmpty()) return QByteArray();
  return NormaliseSearchBytes(Decrypt(enciphered, keys::SearchIndexPassword(), 0));
}

bool SearchFileLooksWhole(const QByteArray& fileBytes) {
  QByteArray enciphered;
  // Stricter than DecodeSearchFileUtf8, which falls back on a tolerant decoder: here a broken or
  // unfinished Base64 group is enough to fail the file.
  if (!platform::EndsOnWholeGroup(fileBytes) || !platform::DecodeBase64Strict(fileBytes, &enciphered) ||
      enciphered.isEmpty())
    return false;
  const QByteArray plain = Decrypt(enciphered, keys::SearchIndexPassword(), 0);
  // An index cut in the middle of a line does not end in a line end, so this catches a cut that
  // still leaves valid Base64.
  if (!plain.endsWith('\n') && !plain.endsWith('\r')) return false;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // Assigning to a QString is what makes Qt do the decoding, so text has to stay although it is
  // not used again. Without it hasError() would have nothing to report.
  const QString text = utf8.decode(plain);
  return !utf8.hasError();
}

QString DecodeSearchFile(const QByteArray& fileBytes) { return QString::fromUtf8(DecodeSearchFileUtf8(fileBytes)); }

QByteArray EncodeSearchFile(const QString& plain) {
  // The text must bring its own header line, because decoding drops everything up to the first
  // line end.
  return platform::EncodeBase64Line(Encrypt(plain.toUtf8(), keys::SearchIndexPassword(), 0));
}

namespace {

// Where each CR LF line begins in text.
void lineStarts(const QByteArray& text, QVector<qsizetype>* starts) {
  starts->clear();
  starts->append(0);
  const char* p = text.constData();
  const qsizetype n = text.size();
  for (const char* at = static_cast<const char*>(memchr(p, '\n', size_t(n))); at;
       at = static_cast<const char*>(memchr(at + 1, '\n', size_t(n - (at + 1 - p))))) {
    // An LF without a CR before it starts no line, which is why the text has to be normalised
    // first.
    if (at > p && at[-1] == '\r') starts->append(at + 1 - p);
    if (at + 1 >= p + n) break;
  }
}

// Case folding one character at a time, as a case-insensitive comparison does: ASCII by
// table, anything else through its code point, into UTF-8 again.
QByteArray fold8(const QByteArray& text8, QVector<qsizetype>* foldedStarts, QVector<qsizetype>* starts) {
  static const auto lower = [] {
    std::array<char, 128> t{};
    for (int c = 0; c < 128; ++c) t[size_t(c)] = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return t;
  }();
  QByteArray out;
  out.resize(text8.size());
  char* o = out.data();
  qsizetype w = 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text8.constData());
  const qsizetype n = text8.size();
  bool sameLengths = true;  // every character folded to as many bytes as it had
  for (qsizetype i = 0; i < n;) {
    // Eight ASCII bytes at a time: each of 'A' to 'Z' gains 0x20.
    if (i + 8 <= n && w + 8 <= out.size()) {
      uint64_t v;
      memcpy(&v, p + i, 8);
      constexpr uint64_t ones = 0x0101010101010101ULL;
      // A byte of 0x80 or more anywhere in the eight sends them to the slower path below. It also
      // guarantees that the additions cannot carry from one byte into the next.
      if ((v & (0x80 * ones)) == 0) {
        // The first sum sets a byte's top bit from 'A' upwards, the second from just after 'Z'; a
        // capital sets the first alone. 'K' (0x4B) gives 0x8A and 0x70, so 0x80 >> 2 = 0x20 is
        // added and it becomes 'k' (0x6B). 'a' (0x61) gives 0xA0 and 0x86 and stays as it is.
        const uint64_t atLeastA = v + (0x80 - 'A') * ones;
        const uint64_t aboveZ = v + (0x80 - 'Z' - 1) * ones;
        v |= ((atLeastA & ~aboveZ) & (0x80 * ones)) >> 2;
        memcpy(o + w, &v, 8);
        w += 8;
        i += 8;
        continue;
      }
    }
    const uint8_t c = p[i];
    if (c < 0x80) {
      // Characters folded to more bytes before may have used up the room.
      if (w >= out.size()) {
        out.resize(out.size() + n / 8 + 16);
        o = out.data();
      }
      o[w++] = lower[c];
      ++i;
      continue;
    }
    // The lead byte tells the length of the character. A stray continuation byte is taken alone,
    // and a character cut off by the end of the text is shortened to what is there.
    qsizetype len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + len > n) len = n - i;
    const QByteArray f = QString::fromUtf8(reinterpret_cast<const char*>(p + i), len).toCaseFolded().toUtf8();
    // Folding can change the length: the Kelvin sign takes three bytes and folds to "k", which
    // takes one. From then on, positions in the two texts differ.
    if (f.size() != len) sameLengths = false;
    if (w + f.size() > out.size()) {
      out.resize(out.size() + f.size() + n / 8 + 16);
      // resize may move the buffer, so the pointer is fetched again before anything is written.
      o = out.data();
    }
    memcpy(o + w, f.constData(), size_t(f.size()));
    w += f.size();
    i += len;
  }
  out.resize(w);
  if (foldedStarts) lineStarts(out, foldedStarts);
  if (starts) {
    // With equal lengths throughout, lines begin at the same positions in both texts and a second
    // scan is saved. Either way entry i stands for the same line in both tables, which HitOf
    // relies on.
    if (sameLengths && foldedStarts)
      *starts = *foldedStarts;
    else
      lineStarts(text8, starts);
  }
  return out;
}

// The term passes through the same folding as the text, since find compares bare bytes.
QByteArray foldTerm(const QString& term) { return fold8(term.toUtf8(), nullptr, nullptr); }

qsizetype find(const QByteArray& haystack, const QByteArray& needle, qsizetype from) {
  // An empty needle finds nothing here, whereas Contains answers true for an empty term before it
  // gets this far. UTF-8 lets a byte search work for whole characters, because no character's
  // bytes begin inside another's.
  if (needle.isEmpty() || from > haystack.size()) return -1;
  const void* at = memmem(haystack.constData() + from, size_t(haystack.size() - from), needle.constData(),
                          size_t(needle.size()));
  return at ? static_cast<const char*>(at) - haystack.constData() : -1;
}

// The line that holds byte position at.
qsizetype lineOf(const QVector<qsizetype>& starts, qsizetype at) {
  return std::upper_bound(starts.begin(), starts.end(), at) - starts.begin() - 1;
}

}  // namespace

SearchText SearchText::FromUtf8(const QByteArray& text8) {
  SearchText t(QString::fromUtf8(text8));
  // Keeps the bytes at hand, so Fold need not encode the text a second time.
  t.text8_ = text8;
  return t;
}

void SearchText::Fold() const {
  // The work is put off until the first search and then done once. This and the other caches are
  // filled from const methods, so two threads may not use one object at the same time without a
  // lock.
  if (folded_) return;
  if (text8_.isEmpty()) text8_ = text_.toUtf8();
  lineStarts8_.clear();
  lineStarts_.clear();
  folded8_ = fold8(text8_, &lineStarts8_, &lineStarts_);
  folded_ = true;
}

bool SearchText::Contains(const QString& term) const {
  if (term.isEmpty()) return true;
  Fold();
  // The folded term and its first position are remembered, so HitLines can skip its first scan
  // when asked for the same term.
  lastTerm_ = foldTerm(term);
  lastFirst_ = find(folded8_, lastTerm_, 0);
  return lastFirst_ >= 0;
}

void SearchText::Prepare(const QString& marker) const {
  Fold();
  // The page tables depend on the marker, so another marker builds them again.
  if (prepared_ && preparedMarker_ == marker) return;
  lineIsMarker_.fill(false, lineStarts8_.size());
  const QByteArray foldedMarker = foldTerm(marker);
  if (!foldedMarker.isEmpty()) {
    for (qsizetype at = find(folded8_, foldedMarker, 0); at >= 0;) {
      const qsizetype line = lineOf(lineStarts8_, at);
      lineIsMarker_[line] = true;
      if (line + 1 >= lineStarts8_.size()) break;
      // Goes on at the next line: a marker standing twice in one line still counts as one page.
      at = find(folded8_, foldedMarker, lineStarts8_[line + 1]);
    }
  }
  linePage_.resize(lineStarts8_.size());
  int markers = 0;
  for (qsizetype i = 0; i < lineStarts8_.size(); ++i) {
    if (lineIsMarker_[i]) ++markers;
    linePage_[i] = markers;
  }
  preparedMarker_ = marker;
  prepared_ = true;
}

QVector<SearchText::HitLine> SearchText::HitLines(const QString& term, const QString& marker, int start) const {
  QVector<HitLine> hits;
  if (term.isEmpty() || text_.isEmpty()) return hits;
  Prepare(marker);
  const QByteArray needle = foldTerm(term);
  const qsizetype lines = lineStarts8_.size();
  // After Contains the scan starts where the term first stands.
  const qsizetype first = needle == lastTerm_ ? lastFirst_ : find(folded8_, needle, 0);
  for (qsizetype at = first; at >= 0;) {
    const qsizetype line = lineOf(lineStarts8_, at);
    // Leaves out the CR LF before the next line's start; the last line runs to the end of the
    // text.
    const qsizetype end8 = line + 1 < lines ? lineStarts8_[line + 1] - 2 : folded8_.size();
    if (at + needle.size() > end8) {
      // A term that runs over a line end is in no line: look again from the next byte.
      at = find(folded8_, needle, at + 1);
      continue;
    }
    // Marker lines are not reported as hits, though they do count for the page, to which start is
    // added.
    if (!lineIsMarker_[line]) hits.append(HitLine{line, start + linePage_[line]});
    // One hit per line: go on at the next line.
    if (line + 1 >= lines) break;
    at = find(folded8_, needle, lineStarts8_[line + 1]);
  }
  return hits;
}

QString SearchText::PageLabel(int page, int fmPages) {
  // With fmPages 8, page 3 is "FM 3", page 8 is "FM 8" and page 12 is "4". Without such pages the
  // number is used unchanged.
  if (fmPages <= 0) return QString::number(page);
  if (page <= fmPages) return QStringLiteral("FM ") + QString::number(page);
  return QString::number(page - fmPages);
}

SearchHit SearchText::HitOf(const HitLine& hit, int fmPages) const {
  Fold();
  // Uses the starts in the original bytes, so the line is shown with its own capitals. A line
  // number past the end gives begin and end at the text's size, and thus an empty text.
  const qsizetype begin = lineStarts_.value(hit.line, text8_.size());
  const qsizetype end = hit.line + 1 < lineStarts_.size() ? lineStarts_[hit.line + 1] - 2 : text8_.size();
  return SearchHit{PageLabel(hit.page, fmPages), QString::fromUtf8(text8_.constData() + begin, end - begin)};
}

QVector<SearchHit> SearchText::Hits(const QString& term, const QString& marker, int start, int fmPages) const {
  QVector<SearchHit> hits;
  for (const HitLine& h : HitLines(term, marker, start)) hits.append(HitOf(h, fmPages));
  return hits;
}

QString RomanNumeral(int n) {
  // The tens table ends at "xl" and the range at 48, which is "xlviii"; 39 gives "xxxix". Other
  // numbers give an empty string.
  if (n < 1 || n > 48) return QString();
  static const char* const tens[] = {"", "x", "xx", "xxx", "xl"};
  static const char* const ones[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
  return QLatin1String(tens[n / 10]) + QLatin1String(ones[n % 10]);
}

SearchChoice ChoiceForLabel(const QString& label) {
  SearchChoice c;
  if (!label.startsWith(QLatin1String("FM "))) {
    // Reads back a label made by PageLabel: "4" gives page 4, counted after the front pages, while
    // "FM 4" gives the roman label "iv" and leaves page unset.
    c.page = LeadingInteger(label);
    return c;
  }
  c.roman = true;
  c.romanLabel = RomanNumeral(LeadingInteger(label.mid(3)));
  return c;
}

// ---- Instructor annotations ----

Annotations ParseAnnotations(const QString& text, const QString& bookTitle, int fmPages, int lastPage) {
  Annotations a;
  QString body = text.trimmed();
  // Empty text, or text beginning with "<" as a markup page does, leaves read false, and the
  // caller then keeps its earlier links.
  if (body.isEmpty() || body.startsWith(QLatin1Char('<'))) return a;
  if (body.endsWith(QLatin1Char('|'))) body.chop(1);
  a.read = true;
  // One entry per page, but never more than any book holds: the page count comes from the
  // book and may be anything.
  const int entries = int(qBound(qint64(0), qint64(lastPage) + 1, qint64(kMaxAnnotatedPages)));
  a.links.reserve(entries);
  for (int i = 0; i < entries; ++i) a.links.append(QString());
  QString section;
  for (const QString& line : platform::SplitLines(body)) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // A line without "=" is no record.
    if (eq < 0) continue;
    const QString key = line.left(eq).trimmed();
    const qsizetype next = line.indexOf(QLatin1Char('='), eq + 1);
    const QString value = (next < 0 ? line.mid(eq + 1) : line.mid(eq + 1, next - eq - 1)).trimmed();
    if (key.compare(QLatin1String("BOOKTITLE"), Qt::CaseInsensitive) == 0) {
      // A BOOKTITLE line applies to the REF lines after it until the next one, so one file can
      // serve several books. SYLLABUS counts in whichever section it stands.
      section = value;
    } else if (key.compare(QLatin1String("SYLLABUS"), Qt::CaseInsensitive) == 0) {
      a.syllabusSeen = true;
      a.syllabus = value;
      if (!value.isEmpty()) a.showSyllabus = true;
    } else if (key.compare(QLatin1String("REF"), Qt::CaseInsensitive) == 0) {
      if (section.compare(bookTitle, Qt::CaseInsensitive) != 0) continue;
      const QStringList parts = value.split(QLatin1Char(' '));
      // A value without a link after the page number names no link.
      if (parts.size() < 2) continue;
      // Page numbers in the file count after the front pages: with fmPages 8, "5" goes to entry
      // 13. The sum is made in 64 bits so that a huge number cannot wrap around.
      const qint64 index = qint64(fmPages) + LeadingInteger(parts[0]);
      // links may be shorter than the book because of kMaxAnnotatedPages, so its size is tested as
      // well as lastPage.
      if (index < 0 || index > lastPage || index >= a.links.size()) continue;
      a.links[int(index)] = parts[1].trimmed();
    }
  }
  return a;
}

bool IsUsableInstructorID(const QString& id) {
  // The ID becomes part of a file name, so ".." is refused anywhere in it, as are both slashes and
  // control characters below.
  if (id.isEmpty() || id.contains(QLatin1String(".."))) return false;
  for (const QChar c : id)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return true;
}

QUrl InstructorFileAddress(const QString& folder, const QString& id, const QString& extension) {
  // A slash is not among the characters left as they are, so it would be encoded and could not add
  // a folder level. Nothing is put between folder and name: folder must bring its own closing
  // slash.
  const QByteArray name = QUrl::toPercentEncoding(id + extension, QByteArrayLiteral("!$&'()*+,;=:@"));
  return QUrl(folder + QString::fromLatin1(name), QUrl::TolerantMode);
}

QString CompletedLink(const QString& link) {
  if (link.startsWith(QLatin1String("http"), Qt::CaseInsensitive) ||
      link.startsWith(QLatin1String("ftp"), Qt::CaseInsensitive))
    return link;
  return QStringLiteral("http://") + link;
}

bool HasOtherScheme(const QString& link) {
  const qsizetype colon = link.indexOf(QLatin1Char(':'));
  if (colon <= 0) return false;
  const QString scheme = link.left(colon);
  if (!scheme.at(0).isLetter()) return false;
  // A dot is not accepted, so a host name with dots before the colon is not mistaken for a scheme.
  for (const QChar c : scheme)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-')) || c.unicode() >= 128) return false;
  // "host:8080/…" is a host and its port.
  if (colon + 1 < link.size() && link.at(colon + 1).isDigit()) return false;
  // True is left for schemes such as "mailto"; the three that BrowserAddress accepts give false.
  const QString lower = scheme.toLower();
  return lower != QLatin1String("http") && lower != QLatin1String("https") && lower != QLatin1String("ftp");
}

std::optional<QUrl> BrowserAddress(const QString& link) {
  const QUrl url(link, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // A link without a host is refused even when its scheme is fine. Strict parsing rejects a
  // malformed address instead of repairing it.
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp"))
    return std::nullopt;
  return url;
}

// ---- Bookmark ----

int ParseBookmark(const QByteArray& bytes) { return LeadingInteger(QString::fromUtf8(bytes)); }

// The line end does not disturb ParseBookmark, which stops at the first character that is no
// digit.
QByteArray FormatBookmark(int page) { return QByteArray::number(page) + '\n'; }

// ---- Notes ----

NotesText DecodeNotes(const QByteArray& bytes) {
  NotesText n;
  QStringDecoder decoder(QStringDecoder::Utf8);
  n.text = decoder.decode(bytes);
  // Asked after the decoding has run. Damaged text is still returned along with the flag, and the
  // caller decides what to do with it.
  n.damaged = decoder.hasError();
  // Removes the mark that EncodeNotes writes in front, and any others within the text, so saving
  // and loading do not pile them up.
  n.text.remove(QChar(0xFEFF));
  return n;
}

QByteArray EncodeNotes(const QString& text) { return QByteArray("\xEF\xBB\xBF") + text.toUtf8(); }

}  // namespace study
