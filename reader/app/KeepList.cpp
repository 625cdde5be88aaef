#include "KeepList.h"

#include <QSet>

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

bool KeepList::Read(const QByteArray& stored, QVector<QStringList>* rows) {
  rows->clear();
  QByteArray plain;
  if (!DecodeScrambledTextStrict(stored, &plain)) return false;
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
  for (const platform::FolderItem& entry : bookFolder.Items())
    if (entry.Exists() && !keep.contains(entry.Name().toLower())) doomed.append(entry);

  QStringList deleted;
  for (const platform::FolderItem& entry : doomed)
    if (entry.Exists() && rights.CanWrite(entry) && entry.Delete()) deleted << entry.Name();
  return deleted;
}
