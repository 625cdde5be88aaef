#pragma once
// Decoded page pictures of the book, kept within a byte budget, and the read-ahead that
// decodes the pages beside the one shown on a worker thread. A picture is found again only
// while its file is exactly as it was when it was read: a changed, replaced or removed file
// is decoded anew, so a turn never shows an old copy of a page.

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "display/PackedPageStore.h"

namespace display {

// Where one page's picture comes from.
struct PageSource {
  QString path;          // the page file, or the packed store
  int record = 0;        // 0: a picture file; otherwise the store's record number
  bool secured = false;  // the store's lengths are stored times three
  QSize canvas;          // packed pages: the picture they are drawn into, white where the record leaves it
  QSize maxSize;         // the largest picture decoded; empty for the general limits only
};

// What the file system says of a file; two reads of an unchanged file give the same.
struct FileState {
  bool exists = false;
  quint64 device = 0, inode = 0;
  qint64 size = 0, modifiedNs = 0, changedNs = 0;
  static FileState Of(const QString& path);
  bool operator==(const FileState&) const = default;
};

class PageCache : public QObject {
 public:
  static constexpr qint64 kDefaultBudget = qint64(96) << 20;
  explicit PageCache(qint64 budgetBytes = kDefaultBudget);
  ~PageCache() override;
  PageCache(const PageCache&) = delete;
  PageCache& operator=(const PageCache&) = delete;

  struct Obtained {
    QPixmap picture;  // null when there is no picture
    // Packed pages: what the walk of the store found for the record.
    pagestore::WalkResult walk = pagestore::WalkResult::Found;
    // Packed pages: the record is there but holds no picture; the page is the blank canvas
    // and is not kept, so that each showing can tell it.
    bool recordDamaged = false;
  };
  // The page's picture: the one decoded before while its file is unchanged, else decoded
  // now. The page obtained last is kept whatever the budget.
  Obtained Obtain(const PageSource& source);

  // Decodes these pages on the worker, in order, in place of whatever it was asked before;
  // a page that would not fit the budget beside the page shown is left out.
  void ReadAhead(const QList<PageSource>& sources);

  // Whether the page, as its file is now, is decoded and kept (read-ahead results that
  // are finished count).
  bool Holds(const PageSource& source);
  // Until the worker has finished what it was asked, its results taken in (tests, bench).
  void WaitForReadAhead();

  int DecodeCount() const { return decodeCount_; }
  int ReadAheadDecodes() const { return readAheadDecodes_; }
  qint64 BytesHeld() const { return bytesHeld_; }
  qint64 Budget() const { return budget_; }
  // A new budget; pages beyond it go at once, all but the page shown.
  void SetBudget(qint64 bytes);

 private:
  struct Entry {
    QString key;
    QPixmap picture;
    pagestore::WalkResult walk = pagestore::WalkResult::Found;
    qint64 bytes = 0;
  };
  struct Job {
    QString key;
    PageSource source;
    FileState state;
    pagestore::RecordPlace place;
    pagestore::WalkResult walk = pagestore::WalkResult::Found;
    quint64 generation = 0;
    qint64 allowance = 0;
  };
  struct Done {
    QString key;
    QImage image;
    pagestore::WalkResult walk = pagestore::WalkResult::Found;
    quint64 generation = 0;
  };

  // The source's key as its file is now, and the store's record place for a packed page.
  bool Describe(const PageSource& source, Job* job);
  const pagestore::RecordIndex& IndexOf(const PageSource& source, const FileState& state);
  void Insert(Entry entry, bool pinned);
  void TakeReady();
  void WorkerLoop();
  static QImage Decode(const Job& job, bool* unchanged, bool* recordDamaged = nullptr);

  qint64 budget_;
  QList<Entry> entries_;  // most recently used first
  qint64 bytesHeld_ = 0;
  QString pinned_;
  QStringList wanted_;  // what the latest read-ahead asked for, first the most wanted
  int decodeCount_ = 0;
  int readAheadDecodes_ = 0;

  // The packed stores' record places, by store and its file state.
  struct StoreIndex {
    bool built = false;
    FileState state;
    bool secured = false;
    pagestore::RecordIndex index;
  };
  QHash<QString, StoreIndex> stores_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  QList<Done> ready_;
  int busy_ = 0;  // workers decoding now
  bool stop_ = false;
  std::atomic<quint64> generation_{0};
  // Two workers: the next and the previous page are decoded side by side.
  std::thread workers_[2];
};

}  // namespace display
