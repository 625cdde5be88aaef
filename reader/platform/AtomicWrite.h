#pragma once
// The one way a person's data replaces a file: a new file beside the target, written in
// full, its data synced and the file closed (each checked), renamed over the target, and
// the folder synced. Any step that fails is reported, and the old file is left as it was.
//
// The temporary file is named "." + target name + ".vrsave-" + six characters (and, while
// the rename runs, the same name + "~" for the old file). A kill during a save can leave
// them; the next save of that target removes those older than an hour. A newer one may be
// a second reader's save running now, so it stays.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform {

class FolderItem;

// Streams the new content of one file; nothing is visible at the target until Commit.
class AtomicWriter {
 public:
  explicit AtomicWriter(const QString& targetPath);
  ~AtomicWriter();  // cancels an uncommitted write
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;

  bool Open();
  bool Write(const QByteArray& bytes);
  // Syncs, closes, renames and syncs the folder; false (the old file untouched) on failure.
  bool Commit();
  void Cancel();
  QString ErrorString() const { return m_error; }

 private:
  bool fail(const char* step);
  QString m_target;  // the file that is replaced (a link's target, when it is a link)
  QString m_temp;
  int m_fd = -1;
  bool m_failed = false;
  QString m_error;
};

// The whole of bytes as the new content of path.
bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Whether name is one of the temporary files a save of target (a bare name) makes.
bool IsAtomicWriteLeftover(const QString& name, const QString& target);
// Deletes the temporary files that saves of the file left beside it and that were last
// changed more than an hour before now; returns their names. Without now, the host's clock.
QStringList RemoveAtomicWriteLeftovers(const FolderItem& file, const QDateTime& now);
QStringList RemoveAtomicWriteLeftovers(const FolderItem& file);

// Fault seam for tests: every system call of the save path counts one step; with a
// non-zero failAt, the call of that number fails (as an I/O error) instead of running.
// Steps are counted from the call of this function.
void SetAtomicWriteFault(int failAt);
int AtomicWriteStepCount();

}  // namespace platform
