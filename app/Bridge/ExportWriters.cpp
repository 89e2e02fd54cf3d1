/*
 * Runs a fixed set of writer threads that share one mutex. add picks a writer per folder and
 * blocks once 3072 items are queued across all writers. Each loop pops its own queue and writes
 * outside the lock. A false write sets stopped_, after which queued items are counted out
 * unwritten. finish drains the queues and joins the threads, and the destructor calls it.
 */
#include "ExportWriters.h"

#include <algorithm>

ExportItem::ExportItem(const DocumentInfo* record, const QString& shownPath, const QString& exportPath,
                       quint64 order)
    : request(record, exportPath), shownPath(shownPath), path(exportPath), volumeKey(recordVolumeKey(record)),
      state(quint8(record->dataState())), order(order)
{
}

int ExportWriters::defaultCount()
{
    const int cores = int(std::thread::hardware_concurrency());
    // Half the cores, kept within 1 to 3: 8 cores give 3, 2 cores give 1, and an unknown count (0)
    // gives 1.
    return std::clamp(cores / 2, 1, 3);
}

ExportWriters::ExportWriters(int writers, MakeWrite makeWrite) : makeWrite_(std::move(makeWrite))
{
    // Every Writer is allocated before any thread starts, so no thread runs while the vector
    // grows. Each thread keeps a raw pointer to its Writer, which the vector owns.
    for (int i = 0; i < std::max(1, writers); ++i)
        writers_.push_back(std::make_unique<Writer>());
    for (auto& writer : writers_)
        writer->thread = std::thread([this, raw = writer.get()] { loop(*raw); });
}

ExportWriters::~ExportWriters()
{
    finish();
}

void ExportWriters::add(std::unique_ptr<ExportItem> item)
{
    const int slash = int(item->path.lastIndexOf(QLatin1Char('/')));
    // A path without '/' falls under the empty folder.
    const QString folder = item->path.left(std::max(slash, 0));
    std::unique_lock lock(mutex_);
    // A folder seen first goes to the writer with the least queued (on a tie, the
    // next one after the last chosen), and stays with it.
    auto known = writerOfFolder_.find(folder);
    if (known == writerOfFolder_.end()) {
        // Only a strictly shorter queue wins, so a tie keeps the earliest writer in round order.
        // With lastChosen_ 0 and queue sizes 5, 2, 2, writer 1 is chosen.
        size_t chosen = (lastChosen_ + 1) % writers_.size();
        for (size_t step = 1; step < writers_.size(); ++step) {
            const size_t next = (lastChosen_ + 1 + step) % writers_.size();
            if (writers_[next]->queue.size() < writers_[chosen]->queue.size())
                chosen = next;
        }
        lastChosen_ = chosen;
        known = writerOfFolder_.insert(folder, int(chosen));
    }
    Writer& writer = *writers_[size_t(known.value())];
    // Once full, the walk waits until the writers took half: one wake-up per many files.
    if (queued_ >= queueLimit)
        room_.wait(lock, [&] { return queued_ <= queueLimit / 2 || stopped_; });
    // After a stop the item is not queued and is destroyed on return.
    if (stopped_)
        return;
    ++queued_;
    writer.queue.push_back(std::move(item));
    writer.work.notify_one();
}

bool ExportWriters::stopped() const
{
    std::lock_guard lock(mutex_);
    return stopped_;
}

void ExportWriters::finish()
{
    {
        std::lock_guard lock(mutex_);
        // A second call, after the writers were joined and cleared, returns at once.
        if (closing_ && writers_.empty())
            return;
        closing_ = true;
    }
    for (auto& writer : writers_)
        writer->work.notify_one();
    for (auto& writer : writers_)
        if (writer->thread.joinable())
            writer->thread.join();
    std::lock_guard lock(mutex_);
    writers_.clear();
}

void ExportWriters::loop(Writer& writer)
{
    const Write write = makeWrite_();
    std::unique_lock lock(mutex_);
    for (;;) {
        writer.work.wait(lock, [&] { return !writer.queue.empty() || closing_; });
        // The loop returns only when closing and this queue is empty, so finish's joins wait for
        // every queued item.
        if (writer.queue.empty())
            return;
        std::unique_ptr<ExportItem> item = std::move(writer.queue.front());
        writer.queue.pop_front();
        // queued_ falls one at a time, so it passes exactly through half the limit, the level add
        // waits for.
        if (--queued_ == queueLimit / 2)
            room_.notify_one();
        // After a stop the rest of the queue is drained without writing, each item still counted
        // out of queued_.
        if (stopped_)
            continue;
        lock.unlock();
        const bool goOn = write(*item);
        // The item is released before relocking, so its destruction does not hold the mutex.
        item.reset();
        lock.lock();
        if (!goOn) {
            stopped_ = true;
            // Wakes every add blocked on room_ so that each one sees the stop.
            room_.notify_all();
        }
    }
}
