#include "BookSettings.h"

#include <QStringDecoder>

#include <algorithm>

#include "app/BookConfiguration.h"
#include "app/CipherTable.h"
#include "app/Settings.h"
#include "platform/Base64Forms.h"
#include "platform/FileCeilings.h"

namespace authoring {

namespace {

// The chapter number of a key "CHAP1" to "CHAP50" (any case, no leading zero); 0 otherwise.
int chapterOf(const QString& key) {
  const QString upper = key.toUpper();
  if (!upper.startsWith(QLatin1String("CHAP"))) return 0;
  const QString digits = upper.mid(4);
  bool ok = false;
  const int n = digits.toInt(&ok);
  if (!ok || n < 1 || n > kMaxChapters || QString::number(n) != digits) return 0;
  return n;
}

// One line of the text and the line end that followed it ("" for the last line).
struct Line {
  QString text;
  QString end;
};

QVector<Line> splitKeepingEnds(const QString& text) {
  QVector<Line> lines;
  Line cur;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      cur.end = c;
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
        cur.end += QLatin1Char('\n');
        ++i;
      }
      lines.append(cur);
      cur = Line();
    } else {
      cur.text += c;
    }
  }
  if (!cur.text.isEmpty() || lines.isEmpty()) lines.append(cur);
  return lines;
}

QString join(const QVector<Line>& lines) {
  QString out;
  for (const Line& l : lines) out += l.text + l.end;
  return out;
}

// The fields of a line as the readers see them: a field that begins with a control
// character loses it.
QStringList fieldsOf(const QString& line) {
  QStringList fields = line.split(QLatin1Char('|'));
  for (QString& f : fields)
    if (!f.isEmpty() && f.at(0).unicode() < 32) f.remove(0, 1);
  return fields;
}

bool hasKey(const Line& line, const QString& key) {
  if (line.text.isEmpty()) return false;
  return fieldsOf(line.text).first().compare(key, Qt::CaseInsensitive) == 0;
}

// The record key|values, with the fields after the replaced ones kept as they were.
QString recordWith(const Line& old, const QString& key, const QStringList& values) {
  QStringList fields = old.text.split(QLatin1Char('|'));
  QStringList out{key};
  out += values;
  for (qsizetype i = 1 + values.size(); i < fields.size(); ++i) out << fields[i];
  return out.join(QLatin1Char('|'));
}

// Whether the record already holds these values (its key in any spelling): such a record
// is left as it is, byte for byte, spelling of its key included.
bool holdsValues(const Line& old, const QStringList& values) {
  const QStringList fields = old.text.split(QLatin1Char('|'));
  for (qsizetype i = 0; i < values.size(); ++i)
    if (fields.value(1 + i) != values[i] || 1 + i >= fields.size()) return false;
  return true;
}

// Replaces every record of key that does not hold the values already; false when there
// is no record of key.
bool replaceRecord(QVector<Line>& lines, const QString& key, const QStringList& values) {
  bool found = false;
  for (Line& l : lines)
    if (hasKey(l, key)) {
      if (!holdsValues(l, values)) l.text = recordWith(l, key, values);
      found = true;
    }
  return found;
}

}  // namespace

BookSettingsRead ReadBookSettings(const QString& text) {
  BookSettingsRead r;
  for (const ConfigRow& row : ParseConfigText(text)) {
    const QString key = row.key.toUpper();
    const QString value = row.value(0);
    if (key == QLatin1String("ALLOWBOOKMARKS")) {
      r.allowBookmarks = RuleW(value);
    } else if (key == QLatin1String("OPENTOPAGE")) {
      r.openToPage = value;
    } else if (key == QLatin1String("FMPAGES")) {
      r.fmPages = RuleN(value);
    } else if (key == QLatin1String("LASTPAGE")) {
      r.lastPage = RuleN(value);
    } else if (const int n = chapterOf(row.key)) {
      r.chapters[n] = ChapterRecord{row.value(0), row.value(1)};
    }
  }
  return r;
}

int OpenToPageNumber(const QString& value) {
  const int v = RuleN(value);
  if (v >= 1) return v;
  const int roman = RomanLabelValue(value);
  return roman > 0 ? roman : 1;
}

QString CleanSettingValue(const QString& value) {
  QString v = value;
  v.remove(QLatin1Char('|'));
  v.remove(QLatin1Char('^'));
  v.remove(QLatin1Char('\r'));
  v.remove(QLatin1Char('\n'));
  return v;
}

BookSettingsRewrite RewriteBookSettings(const QString& text, const BookSettingsEdit& e) {
  QVector<Line> lines = splitKeepingEnds(text);
  QString lineEnd = QStringLiteral("\r\n");
  for (const Line& l : lines)
    if (!l.end.isEmpty()) {
      lineEnd = l.end;
      break;
    }
  BookSettingsRewrite result;
  result.fmPages = e.fmPagesHeld;

  // Bookmarks: only a record that says the opposite is changed.
  for (Line& l : lines) {
    if (!hasKey(l, QStringLiteral("AllowBookMarks"))) continue;
    const QString value = fieldsOf(l.text).value(1).toUpper();
    if (e.allowBookmarks && value == QLatin1String("FALSE"))
      l.text = recordWith(l, QStringLiteral("AllowBookMarks"), {QStringLiteral("True")});
    else if (!e.allowBookmarks && value == QLatin1String("TRUE"))
      l.text = recordWith(l, QStringLiteral("AllowBookMarks"), {QStringLiteral("False")});
  }

  const QString fm = CleanSettingValue(e.fmPages).trimmed();
  if (replaceRecord(lines, QStringLiteral("FMPages"), {fm})) result.fmPages = RuleN(fm);
  replaceRecord(lines, QStringLiteral("OpenToPage"), {CleanSettingValue(e.openToPage)});

  // New chapter records follow the anchor and the ones inserted before them.
  int insertAt = -1;
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].text.compare(QLatin1String("LastKeyTermChapter|0"), Qt::CaseInsensitive) == 0) {
      insertAt = i + 1;
      break;
    }
  for (int r = int(e.chapters.size()) - 1; r >= 0; --r) {
    const ChapterRow& row = e.chapters[r];
    const QString key = QStringLiteral("Chap") + QString::number(r + 1);
    if (!row.enabled) {
      for (Line& l : lines)
        if (hasKey(l, key)) l.text.clear();
      continue;
    }
    int p = std::max(1, RuleN(row.firstPage));
    if (e.lastPageKnown) p = std::min(p, e.lastPage - result.fmPages);
    // A chapter never starts before the first page.
    p = std::max(1, p);
    const QStringList values{CleanSettingValue(row.title).trimmed(), QString::number(p)};
    if (replaceRecord(lines, key, values)) continue;
    if (insertAt < 0) continue;
    // A new record takes the file's own line end; after a last line without one it
    // becomes the last line, without one too.
    QString end = lineEnd;
    if (lines[insertAt - 1].end.isEmpty()) {
      lines[insertAt - 1].end = lineEnd;
      end.clear();
    }
    lines.insert(insertAt, Line{(QStringList{key} + values).join(QLatin1Char('|')), end});
    ++insertAt;
  }
  result.text = join(lines);
  return result;
}

bool LooksLikeConfiguration(const QString& text) {
  Settings s;
  int fm = 0, last = 0, lastContent = 0, cover = 0, orientation = 0, chap1 = 0;
  bool testButton = false, ipv = false, ipw = false;
  QString submit, data;
  ConfigTarget target{s, fm, last, lastContent, cover, orientation, chap1, testButton, ipv, ipw, submit, data, nullptr};
  return ApplyConfigRows(ParseConfigText(text), target).knownRows > 0;
}

BookFileRead ReadBookFile(const platform::FolderItem& file, const QByteArray& password, QString* text) {
  if (file.IsNull() || !file.Exists() || file.IsFolder()) return BookFileRead::Missing;
  bool ok = false;
  const QByteArray encoded = file.ReadAll(platform::ceilings::Configuration, &ok);
  if (!ok) return BookFileRead::Unreadable;
  QByteArray enciphered;
  if (!platform::DecodeBase64Strict(encoded, &enciphered)) return BookFileRead::Damaged;
  const QByteArray plain = Decrypt(enciphered, password, 0);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8(plain);
  if (utf8.hasError() || !LooksLikeConfiguration(decoded)) return BookFileRead::Damaged;
  if (text) *text = decoded;
  return BookFileRead::Ok;
}

bool WriteBookFile(const platform::FolderItem& file, const QByteArray& password, const QString& text) {
  return file.WriteAllAtomic(platform::EncodeBase64Line(Encrypt(text.toUtf8(), password, 0)));
}

}  // namespace authoring
