#include "StudyFormats.h"

#include <QStringDecoder>

#include <algorithm>

#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "platform/Base64Forms.h"
#include "platform/TextEncodings.h"

namespace study {

// ---- Definitions and key terms ----

QStringList DefinitionRow(const QString& line) {
  const QStringList fields = line.split(QLatin1Char('|'));
  if (fields.size() < 2) return QStringList{QString()};
  return fields.mid(1);
}

QVector<QStringList> ParseDefinitions(const QString& text) {
  QVector<QStringList> rows;
  for (const QString& line : platform::SplitLines(text)) rows.append(DefinitionRow(line));
  return rows;
}

int FindDefinition(const QVector<QStringList>& rows, const QString& term) {
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].value(0).compare(term, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int KeyTermChapter(const QVector<int>& chapterList, int fmPages, int curPage) {
  int chapter = 0;
  for (int i = 1; i < chapterList.size(); ++i)
    if (chapterList[i] > 0 && qint64(chapterList[i]) + fmPages < curPage) chapter = i;
  return chapter;
}

QString KeyTermsFileName(int chapter) {
  return (chapter < 10 ? QStringLiteral("ch0") : QStringLiteral("ch")) + QString::number(chapter) +
         QStringLiteral("terms.dat");
}

std::array<QStringList, 3> KeyTermColumns(const QStringList& lines) {
  std::array<QStringList, 3> columns;
  for (int n = 1; n <= lines.size() && n <= 165; ++n) columns[size_t((n - 1) / 55)].append(lines[n - 1]);
  return columns;
}

QString KeyTermOf(const QString& row) {
  const qsizetype comma = row.indexOf(QLatin1Char(','));
  return comma < 0 ? row : row.left(comma);
}

// ---- Glossary ----

int LeadingInteger(const QString& text) {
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
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
  }
  return int(negative ? -value : value);
}

QString LimitPageRefs(const QString& line, int lastContentPage) {
  if (!line.contains(QLatin1Char(','))) return line;
  const QStringList fields = line.split(QLatin1Char(','));
  QString result = fields[0];
  for (int i = 1; i < fields.size(); ++i)
    if (LeadingInteger(fields[i]) <= lastContentPage) result += QStringLiteral(", ") + fields[i];
  return result;
}

std::optional<QUrl> GlossaryLookupAddress(const QString& addressTemplate, const QString& term) {
  if (addressTemplate.isEmpty()) return std::nullopt;
  QString t = term;
  t.replace(QLatin1Char(' '), QLatin1Char('_'));
  const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(t));
  QString address = addressTemplate;
  const QLatin1String marker("#LINK#");
  if (address.contains(marker, Qt::CaseInsensitive))
    address.replace(marker, encoded, Qt::CaseInsensitive);
  else
    address += encoded;
  address.replace(QLatin1Char(' '), QLatin1Char('_'));
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return std::nullopt;
  return url;
}

// ---- Search index ----

QString SearchPageMarker(const QString& vlfFileName) {
  if (vlfFileName.right(4).compare(QLatin1String("vlf3"), Qt::CaseInsensitive) == 0) return QStringLiteral("<[Page");
  return QStringLiteral("%----------------------- Page");
}

QString NormaliseSearchText(const QString& plain) {
  QString text;
  text.reserve(plain.size() + plain.size() / 32);
  for (qsizetype i = 0; i < plain.size(); ++i) {
    const QChar c = plain[i];
    if (c == QLatin1Char('\r')) {
      if (i + 1 < plain.size() && plain[i + 1] == QLatin1Char('\n')) ++i;
      text += QStringLiteral("\r\n");
    } else if (c == QLatin1Char('\n')) {
      text += QStringLiteral("\r\n");
    } else {
      text += c;
    }
  }
  const qsizetype first = text.indexOf(QStringLiteral("\r\n"));
  if (first < 0) return text;
  return text.mid(first + 2);
}

QString DecodeSearchFile(const QByteArray& fileBytes) {
  const QByteArray enciphered = platform::UtilityBase64::Base64Decode(fileBytes);
  if (enciphered.isEmpty()) return QString();
  return NormaliseSearchText(QString::fromUtf8(Decrypt(enciphered, keys::SearchIndexPassword(), 0)));
}

QByteArray EncodeSearchFile(const QString& plain) {
  return platform::EncodeBase64Line(Encrypt(plain.toUtf8(), keys::SearchIndexPassword(), 0));
}

namespace {

// Case folding one UTF-16 unit at a time keeps every position where it was, so a hit in
// the folded copy is a hit at the same place in the text.
QString foldKeepingPositions(const QString& text) {
  QString folded(text.size(), Qt::Uninitialized);
  QChar* out = folded.data();
  const QChar* in = text.constData();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = in[i];
    out[i] = c.isSurrogate() ? c : c.toCaseFolded();
  }
  return folded;
}

}  // namespace

bool SearchText::Contains(const QString& term) const {
  if (term.isEmpty()) return true;
  if (!prepared_ && folded_.isEmpty() && !text_.isEmpty()) folded_ = foldKeepingPositions(text_);
  return folded_.contains(foldKeepingPositions(term));
}

void SearchText::Prepare(const QString& marker) const {
  if (prepared_ && preparedMarker_ == marker) return;
  if (folded_.isEmpty() && !text_.isEmpty()) folded_ = foldKeepingPositions(text_);
  lineStarts_.clear();
  linePage_.clear();
  lineIsMarker_.clear();
  lineStarts_.append(0);
  const QString crlf = QStringLiteral("\r\n");
  for (qsizetype at = folded_.indexOf(crlf); at >= 0; at = folded_.indexOf(crlf, at + 2)) lineStarts_.append(at + 2);
  lineIsMarker_.fill(false, lineStarts_.size());
  const QString foldedMarker = foldKeepingPositions(marker);
  if (!foldedMarker.isEmpty()) {
    for (qsizetype at = folded_.indexOf(foldedMarker); at >= 0; at = folded_.indexOf(foldedMarker, at + 1)) {
      const qsizetype line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at) - lineStarts_.begin() - 1;
      lineIsMarker_[line] = true;
    }
  }
  linePage_.resize(lineStarts_.size());
  int markers = 0;
  for (qsizetype i = 0; i < lineStarts_.size(); ++i) {
    if (lineIsMarker_[i]) ++markers;
    linePage_[i] = markers;
  }
  preparedMarker_ = marker;
  prepared_ = true;
}

QVector<SearchHit> SearchText::Hits(const QString& term, const QString& marker, int start, int fmPages) const {
  QVector<SearchHit> hits;
  if (term.isEmpty() || text_.isEmpty()) return hits;
  Prepare(marker);
  const QString needle = foldKeepingPositions(term);
  qsizetype lastLine = -1;
  for (qsizetype at = folded_.indexOf(needle); at >= 0; at = folded_.indexOf(needle, at + 1)) {
    const qsizetype line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at) - lineStarts_.begin() - 1;
    if (line == lastLine) continue;
    const qsizetype begin = lineStarts_[line];
    const qsizetype end = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] - 2 : text_.size();
    // A term that runs over a line end is in no line.
    if (at + needle.size() > end) continue;
    lastLine = line;
    if (lineIsMarker_[line]) continue;
    const int page = start + linePage_[line];
    QString label;
    if (fmPages <= 0)
      label = QString::number(page);
    else if (page <= fmPages)
      label = QStringLiteral("FM ") + QString::number(page);
    else
      label = QString::number(page - fmPages);
    hits.append(SearchHit{label, text_.mid(begin, end - begin)});
  }
  return hits;
}

QString RomanNumeral(int n) {
  if (n < 1 || n > 48) return QString();
  static const char* const tens[] = {"", "x", "xx", "xxx", "xl"};
  static const char* const ones[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
  return QLatin1String(tens[n / 10]) + QLatin1String(ones[n % 10]);
}

SearchChoice ChoiceForLabel(const QString& label) {
  SearchChoice c;
  if (!label.startsWith(QLatin1String("FM "))) {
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
  if (body.isEmpty() || body.startsWith(QLatin1Char('<'))) return a;
  if (body.endsWith(QLatin1Char('|'))) body.chop(1);
  a.read = true;
  for (int i = 0; i <= lastPage; ++i) a.links.append(QString());
  QString section;
  for (const QString& line : platform::SplitLines(body)) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // A line without "=" is no record.
    if (eq < 0) continue;
    const QString key = line.left(eq).trimmed();
    const qsizetype next = line.indexOf(QLatin1Char('='), eq + 1);
    const QString value = (next < 0 ? line.mid(eq + 1) : line.mid(eq + 1, next - eq - 1)).trimmed();
    if (key.compare(QLatin1String("BOOKTITLE"), Qt::CaseInsensitive) == 0) {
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
      const qint64 index = qint64(fmPages) + LeadingInteger(parts[0]);
      if (index < 0 || index > lastPage) continue;
      a.links[int(index)] = parts[1].trimmed();
    }
  }
  return a;
}

bool IsUsableInstructorID(const QString& id) {
  if (id.isEmpty() || id.contains(QLatin1String(".."))) return false;
  for (const QChar c : id)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return true;
}

QString CompletedLink(const QString& link) {
  if (link.startsWith(QLatin1String("http"), Qt::CaseInsensitive) ||
      link.startsWith(QLatin1String("ftp"), Qt::CaseInsensitive))
    return link;
  return QStringLiteral("http://") + link;
}

std::optional<QUrl> BrowserAddress(const QString& link) {
  const QUrl url(link, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp"))
    return std::nullopt;
  return url;
}

// ---- Bookmark ----

int ParseBookmark(const QByteArray& bytes) { return LeadingInteger(QString::fromUtf8(bytes)); }

QByteArray FormatBookmark(int page) { return QByteArray::number(page) + '\n'; }

// ---- Notes ----

NotesText DecodeNotes(const QByteArray& bytes) {
  NotesText n;
  QStringDecoder decoder(QStringDecoder::Utf8);
  n.text = decoder.decode(bytes);
  n.damaged = decoder.hasError();
  n.text.remove(QChar(0xFEFF));
  return n;
}

QByteArray EncodeNotes(const QString& text) { return QByteArray("\xEF\xBB\xBF") + text.toUtf8(); }

}  // namespace study
