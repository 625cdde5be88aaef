#include "KeepList.h"

#include <QSet>
#include <QStringDecoder>

#include "app/ScrambledText.h"
#include "platform/FolderRights.h"
#include "platform/TextEncodings.h"

QVector<QStringList> KeepList::Rows(const QString& plain) {
  QVector<QStringList> rows;
  for (const QString& line : platform::SplitLines(plain)) {
    QStringList fields = line.split(QLatin1Char('|'));
    for (QString& field : fields)
      if (!field.isEmpty() && field.at(0).unicode() < 32) field.remove(0, 1);
    rows.append(fields);
  }
  return rows;
}

namespace {

bool isBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Base64 as the list's writer makes it: one run of whole groups of four, "=" only as the
// padding of the last group. A cut at any but every twelfth character leaves a part
// group, and a cut in a padded layer loses the padding of its last group.
bool isWholeBase64(const QByteArray& text) {
  if (text.isEmpty() || text.size() % 4 != 0) return false;
  qsizetype end = text.size();
  int padding = 0;
  while (padding < 2 && end > 0 && text[end - 1] == '=') {
    --end;
    ++padding;
  }
  for (qsizetype i = 0; i < end; ++i)
    if (!isBase64Char(text[i])) return false;
  return true;
}

}  // namespace

bool KeepList::HasStoredForm(const QByteArray& stored) {
  if (stored.size() < 2) return false;
  const char last = stored.back();
  if (last < '0' || last > '9') return false;
  const QByteArray body = stored.left(stored.size() - 1);
  if (!isWholeBase64(body)) return false;
  const QByteArray inner = QByteArray::fromBase64(body);
  return isWholeBase64(inner);
}

bool KeepList::HasPlainForm(const QByteArray& plain) {
  // Names are UTF-8 text; a cut inside a character, or a NUL, is no list of names.
  if (plain.isEmpty() || plain.contains('\0')) return false;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(plain);
  return !decoder.hasError();
}

bool KeepList::Read(const QByteArray& stored, QVector<QStringList>* rows) {
  rows->clear();
  QByteArray plain;
  // A list cut short or damaged would protect too little: it must have the whole form.
  if (!HasStoredForm(stored) || !DecodeScrambledTextStrict(stored, &plain) || !HasPlainForm(plain)) return false;
  // Names are compared with what the folder lists, and file names here are UTF-8.
  *rows = Rows(platform::DecodeText(plain, platform::Encoding::UTF8));
  return true;
}

QStringList KeepList::Clean(const platform::FolderItem& bookFolder, const QVector<QStringList>& rows,
                            platform::FolderRights& rights) {
  QSet<QString> keep;
  for (const QStringList& row : rows) keep.insert(row.value(0).toLower());

  // The whole list first, then the deletions.
  QList<platform::FolderItem> doomed;
  const QList<platform::FolderItem> entries = bookFolder.Items();
  for (const platform::FolderItem& entry : entries)
    if (entry.Exists() && !keep.contains(entry.Name().toLower())) doomed.append(entry);
  // A list that keeps none of the folder's entries, or not the mark of a whole download,
  // is not this book's list (scrambled, or another book's): it would empty the cache, so
  // that the next start fetches the whole book again, and offline the book is gone.
  if (!doomed.isEmpty() && doomed.size() == entries.size()) return {};
  for (const platform::FolderItem& entry : doomed)
    if (entry.Name().compare(QLatin1String("done.dat"), Qt::CaseInsensitive) == 0) return {};

  QStringList deleted;
  for (const platform::FolderItem& entry : doomed)
    if (entry.Exists() && rights.CanWrite(entry) && entry.Delete()) deleted << entry.Name();
  return deleted;
}

QStringList KeepList::Apply(const QByteArray& stored, const platform::FolderItem& bookFolder,
                            platform::FolderRights& rights, QVector<QStringList>* rows) {
  // A list that does not decode protects nothing, so it may not delete anything.
  if (!Read(stored, rows)) return {};
  return Clean(bookFolder, *rows, rights);
}
