/*
 * Serves decoded page pictures from a most-recent-first list held to a byte budget, and fills that
 * list ahead of need from two worker threads. Obtain decodes a missing page on the spot; ReadAhead
 * queues jobs, the workers leave finished images in ready_, and TakeReady turns those into pixmaps
 * and inserts them. The mutex guards the queue, the finished list, busy_ and stop_. The entries,
 * the pinned and wanted keys and the store indexes are used without it, so the public calls belong
 * on the thread that owns the object.
 */
#include "PageCache.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMetaObject>
#include <QPainter>

#include <sys/stat.h>

namespace display {

FileState FileState::Of(const QString& path) {
  FileState s;
  struct stat st;
  // Anything but a regular file, a folder for instance, gives the same default state as a missing
  // file.
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
  s.exists = true;
  s.device = quint64(st.st_dev);
  s.inode = quint64(st.st_ino);
  s.size = qint64(st.st_size);
  s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return s;
}

namespace {

qint64 bytesOf(const QPixmap& p) { return qint64(p.width()) * p.height() * std::max(1, p.depth()) / 8; }

// The file state is part of the key, so a changed file simply stops matching its old entry, which
// stays until the budget pushes it out. Canvas and size limit are included because they alter the
// decoded result.
QString keyOf(const PageSource& s, const FileState& f) {
  return s.path + QLatin1Char('#') + QString::number(s.record) + (s.secured ? QStringLiteral("#s#") : QStringLiteral("#p#")) +
         QString::number(s.canvas.width()) + QLatin1Char('x') + QString::number(s.canvas.height()) + QLatin1Char('#') +
         QString::number(s.maxSize.width()) + QLatin1Char('x') + QString::number(s.maxSize.height()) + QLatin1Char('#') +
         QString::number(f.device) + QLatin1Char(':') + QString::number(f.inode) + QLatin1Char(':') +
         QString::number(f.size) + QLatin1Char(':') + QString::number(f.modifiedNs) + QLatin1Char(':') +
         QString::number(f.changedNs);
}

}  // namespace

PageCache::PageCache(qint64 budgetBytes) : budget_(budgetBytes) {
  for (std::thread& w : workers_) w = std::thread([this] { WorkerLoop(); });
}

PageCache::~PageCache() {
  {
    // stop_ is set under the lock so that a worker about to wait cannot miss it. A decode already
    // running is finished before join returns, while the members it uses still exist.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& w : workers_) w.join();
}

// Keeps one index per path and rebuilds it when the file state or the secured flag differs. The
// reference points into the hash, so use it before the next call, which may insert.
const pagestore::RecordIndex& PageCache::IndexOf(const PageSource& source, const FileState& state) {
  StoreIndex& s = stores_[source.path];
  if (!s.built || !(s.state == state) || s.secured != source.secured) {
    s.built = true;
    s.state = state;
    s.secured = source.secured;
    s.index = pagestore::RecordIndex();
    QFile f(source.path);
    if (state.exists && f.open(QIODevice::ReadOnly)) s.index = pagestore::RecordIndex::Build(f, source.secured);
  }
  return s.index;
}

// Fails only for a missing picture file. A packed page of a missing store still succeeds, with a
// walk of NotFound, and is decoded as a white canvas.
bool PageCache::Describe(const PageSource& source, Job* job) {
  job->source = source;
  job->state = FileState::Of(source.path);
  // A store that cannot be read holds no record: the page is the blank canvas.
  if (source.record > 0)
    job->walk = IndexOf(source, job->state).Find(source.record, &job->place);
  else if (!job->state.exists)
    return false;
  job->key = keyOf(source, job->state);
  return true;
}

// Touches no member of the cache, which lets Obtain and both workers run it at the same time
// without the lock.
QImage PageCache::Decode(const Job& job, bool* unchanged, bool* recordDamaged) {
  *unchanged = true;
  if (recordDamaged) *recordDamaged = false;
  const PageSource& s = job.source;
  QFile f(s.path);
  if (s.record > 0) {
    // A packed page: drawn into a picture of the canvas size, white where the record
    // leaves it; a damaged store gives no picture.
    if (job.walk == pagestore::WalkResult::Damaged) return QImage();
    // Opaque: the canvas shows it without painting what lies under it.
    QImage target(s.canvas, QImage::Format_RGB32);
    if (target.isNull()) return QImage();
    target.fill(Qt::white);
    if (job.walk == pagestore::WalkResult::Found && job.state.exists && f.open(QIODevice::ReadOnly) && f.seek(job.place.offset)) {
      const QByteArray bytes = f.read(job.place.length);
      const QImage picture = bytes.size() == job.place.length ? pagestore::DecodePicture(bytes, s.maxSize) : QImage();
      if (!picture.isNull()) QPainter(&target).drawImage(0, 0, picture);
      else if (recordDamaged && job.place.length > 0) *recordDamaged = true;
    }
    *unchanged = FileState::Of(s.path) == job.state;
    return target;
  }
  if (!f.open(QIODevice::ReadOnly)) return QImage();
  // Only ReadAhead sets an allowance; Obtain leaves it at 0, so the page to be shown is not held
  // to the budget here.
  if (job.allowance > 0) {
    // A read-ahead page that would not fit beside the page shown is not decoded.
    QImageReader header(&f, "png");
    const QSize size = header.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > job.allowance) return QImage();
    // Reading the header moved the file position, and readAll must start at the first byte.
    f.seek(0);
  }
  const QByteArray bytes = f.readAll();
  f.close();
  *unchanged = FileState::Of(s.path) == job.state;
  return pagestore::DecodePicture(bytes, s.maxSize);
}

PageCache::Obtained PageCache::Obtain(const PageSource& source) {
  // Finished read-ahead pages are taken in first, so that they are found below instead of being
  // decoded again.
  TakeReady();
  Job job;
  if (!Describe(source, &job)) {
    pinned_.clear();
    return Obtained{QPixmap(), pagestore::WalkResult::NotFound};
  }
  for (int i = 0; i < entries_.size(); ++i)
    if (entries_[i].key == job.key) {
      entries_.move(i, 0);
      pinned_ = job.key;
      return Obtained{entries_[0].picture, entries_[0].walk};
    }
  bool unchanged = true;
  bool recordDamaged = false;
  QImage image = Decode(job, &unchanged, &recordDamaged);
  ++decodeCount_;
  // Handed over, not copied: the picture becomes the pixmap in place.
  Obtained out{QPixmap::fromImage(std::move(image)), job.walk, recordDamaged};
  pinned_.clear();
  // A file that changed while it was read is shown as read, but not kept.
  if (!out.picture.isNull() && unchanged && !recordDamaged) {
    // Must be set before Insert, whose eviction passes over the pinned key.
    pinned_ = job.key;
    Insert(Entry{job.key, out.picture, job.walk, bytesOf(out.picture)}, true);
  }
  return out;
}

void PageCache::Insert(Entry entry, bool pinned) {
  for (const Entry& e : entries_)
    if (e.key == entry.key) return;
  const QString key = entry.key;
  bytesHeld_ += entry.bytes;
  entries_.prepend(std::move(entry));
  const auto drop = [this](const QString& k) {
    for (int i = 1; i < entries_.size(); ++i)
      if (entries_[i].key == k) {
        bytesHeld_ -= entries_[i].bytes;
        entries_.removeAt(i);
        return;
      }
  };
  // The oldest pages go first; the page shown and the pages read ahead for it stay,
  for (int i = int(entries_.size()) - 1; i > 0 && bytesHeld_ > budget_; --i) {
    const Entry& e = entries_[i];
    if (e.key == pinned_ || wanted_.contains(e.key)) continue;
    bytesHeld_ -= e.bytes;
    entries_.removeAt(i);
  }
  // but for a page more wanted than they are: the page shown, or the next before the
  // previous.
  const qsizetype rank = pinned ? -1 : wanted_.indexOf(key);
  // Gives up wanted pages from the least wanted upwards, stopping at the new page's own rank. With
  // next and previous wanted, inserting next (rank 0) may drop previous, but inserting previous
  // (rank 1) drops neither; a pinned page (rank -1) may displace both.
  for (qsizetype k = wanted_.size() - 1; k > rank && bytesHeld_ > budget_; --k)
    if (wanted_[k] != pinned_ && wanted_[k] != key) drop(wanted_[k]);
  // A read-ahead page that still does not fit is taken out again, while a pinned page stays even
  // above the budget.
  if (bytesHeld_ > budget_ && !pinned) {
    bytesHeld_ -= entries_.first().bytes;
    entries_.removeFirst();
  }
}

void PageCache::SetBudget(qint64 bytes) {
  budget_ = std::max<qint64>(0, bytes);
  // Unlike Insert, this does not spare the wanted pages.
  for (int i = int(entries_.size()) - 1; i >= 0 && bytesHeld_ > budget_; --i) {
    if (entries_[i].key == pinned_) continue;
    bytesHeld_ -= entries_[i].bytes;
    entries_.removeAt(i);
  }
}

void PageCache::ReadAhead(const QList<PageSource>& sources) {
  TakeReady();
  // Raised before the queue is replaced, so a worker that picks up an old job in between sees the
  // mismatch and drops it. A decode already under way runs on, and TakeReady judges its result by
  // key.
  const quint64 generation = ++generation_;
  wanted_.clear();
  qint64 shownBytes = 0;
  for (const Entry& e : entries_)
    if (e.key == pinned_) shownBytes = e.bytes;
  qint64 allowance = budget_ - shownBytes;
  QList<Job> jobs;
  for (const PageSource& source : sources) {
    Job job;
    if (!Describe(source, &job) || !job.state.exists || job.walk == pagestore::WalkResult::Damaged ||
        job.state.size == 0)
      continue;
    if (source.record > 0) {
      const qint64 bytes = qint64(source.canvas.width()) * source.canvas.height() * 4;
      if (bytes > allowance) continue;
    }
    wanted_.append(job.key);
    bool held = false;
    for (const Entry& e : entries_)
      if (e.key == job.key) {
        held = true;
        // Only pages already held reduce the allowance, not those queued here; Insert settles what
        // finally fits.
        allowance -= e.bytes;
      }
    if (held) continue;
    job.generation = generation;
    // At least 1, because Decode takes 0 as no limit.
    job.allowance = std::max<qint64>(1, allowance);
    jobs.append(job);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    for (Job& j : jobs) queue_.push_back(std::move(j));
  }
  wake_.notify_all();
}

void PageCache::WorkerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      // A job that a later request replaced is stale: it is dropped, not run.
      if (job.generation != generation_) continue;
      ++busy_;
    }
    bool unchanged = true;
    // The file must still be as it was when the job was made, before and after reading.
    QImage image;
    bool recordDamaged = false;
    if (FileState::Of(job.source.path) == job.state) image = Decode(job, &unchanged, &recordDamaged);
    if (recordDamaged) image = QImage();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Lowered under the same lock that adds the result, so a waiter that sees no busy worker
      // also finds the picture in ready_.
      --busy_;
      if (!image.isNull() && unchanged) ready_.append(Done{job.key, std::move(image), job.walk, job.generation});
    }
    idle_.notify_all();
    // Queued to the object's own thread, since pixmaps and entries_ are handled there and not on a
    // worker.
    QMetaObject::invokeMethod(this, [this] { TakeReady(); }, Qt::QueuedConnection);
  }
}

void PageCache::TakeReady() {
  QList<Done> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done.swap(ready_);
  }
  for (Done& d : done) {
    // The reader may have moved on since the job was made; a page no longer wanted is discarded
    // here.
    if (!wanted_.contains(d.key)) continue;
    QPixmap picture = QPixmap::fromImage(std::move(d.image));
    if (picture.isNull()) continue;
    ++readAheadDecodes_;
    Insert(Entry{d.key, picture, d.walk, bytesOf(picture)}, false);
  }
}

bool PageCache::Holds(const PageSource& source) {
  TakeReady();
  Job job;
  if (!Describe(source, &job)) return false;
  for (const Entry& e : entries_)
    if (e.key == job.key) return true;
  return false;
}

void PageCache::WaitForReadAhead() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Jobs of an older generation do not hold up the wait, as the workers will drop them. The
    // results are then taken in directly, without relying on the event loop.
    idle_.wait(lock, [this] {
      if (busy_ > 0) return false;
      for (const Job& j : queue_)
        if (j.generation == generation_) return false;
      return true;
    });
  }
  TakeReady();
}

}  // namespace display
