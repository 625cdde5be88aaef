// The keep-list: decoding, its structural check, and the clean-up it steers. A list
// that does not decode must never delete anything.
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

#include "app/KeepList.h"
#include "app/ScrambledText.h"
#include "platform/FolderItem.h"
#include "platform/FolderRights.h"

extern const char* const kFuzzSeeds[] = {
    "WVhSbk1URXpMbkJoWnc9PQ==3",
    "UXc9PQ==2",
    "RVE9PQ==7",
    "0",
    "cGFnZTEucGFnDQpwYWdlMi5wYWc=0",
    nullptr};

namespace {
const char* const kNames[] = {"page1.pag", "page2.pag", "Hotlinks.dat"};

const platform::FolderItem& bookFolder() {
  static QTemporaryDir dir;
  static const platform::FolderItem folder(dir.path());
  return folder;
}

void restore() {
  for (const char* name : kNames) {
    const platform::FolderItem f = bookFolder().Child(QLatin1String(name));
    if (!f.Exists()) f.WriteAllAtomic("x");
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray stored(reinterpret_cast<const char*>(data), qsizetype(size));
  QVector<QStringList> rows;
  const bool read = KeepList::Read(stored, &rows);
  if (!read && !rows.isEmpty()) std::abort();
  QByteArray plain;
  // The structural check only narrows the strict decoder.
  if (read && !DecodeScrambledTextStrict(stored, &plain)) std::abort();
  KeepList::HasStoredForm(stored);
  restore();
  const QStringList deleted = KeepList::Apply(stored, bookFolder(), platform::folderRights(), &rows);
  if (!read && !deleted.isEmpty()) std::abort();
  // Only names of the folder's own entries go.
  for (const QString& name : deleted)
    if (!platform::FolderItem::IsBareName(name)) std::abort();
  if (!deleted.isEmpty()) restore();
  return 0;
}
