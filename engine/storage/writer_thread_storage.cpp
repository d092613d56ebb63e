/*
 * Hands batches to a background thread that writes them to the wrapped store. commit() fills
 * pending_, writeLoop() swaps it into writing_ and writes it with mutex_ released, and get() looks
 * in both before asking the wrapped store. mutex_ guards the buffers, flags and counts,
 * innerMutex_ the wrapped store; where both are held, mutex_ is taken first.
 */
#include "engine/storage/writer_thread_storage.hpp"

#include <algorithm>

namespace engine {
namespace {

const Storage::Entry* findEntry(const std::vector<Storage::Entry>& entries, std::string_view key) {
    // Later entries of a key win, as in a batch.
    const auto found = std::find_if(entries.rbegin(), entries.rend(),
                                    [&](const Storage::Entry& entry) { return entry.key == key; });
    return found == entries.rend() ? nullptr : &*found;
}

}  // namespace

// writer_ is declared last in the class, so the mutexes, flags and buffers exist before the thread
// uses them.
WriterThreadStorage::WriterThreadStorage(std::unique_ptr<Storage> inner)
    : inner_(std::move(inner)), writer_([this] { writeLoop(); }) {}

WriterThreadStorage::~WriterThreadStorage() {
    {
        const std::lock_guard lock(mutex_);
        isStopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

bool WriterThreadStorage::commit(std::span<const Entry> entries) {
    {
        const std::lock_guard lock(mutex_);
        if (!hasPending_) {
            // Assigned over the last batch's entries, so that a save of the same keys allocates nothing.
            pending_.assign(entries.begin(), entries.end());
            hasPending_ = true;
            pendingWrites_ = 0;
        } else {
            for (const Entry& entry : entries) {
                const auto same = std::find_if(pending_.begin(), pending_.end(),
                                               [&](const Entry& held) { return held.key == entry.key; });
                if (same != pending_.end()) {
                    same->value = entry.value;
                } else {
                    pending_.push_back(entry);
                }
            }
        }
        // Three commits before the writer wakes make this 3, and landed_ then grows by 3 for the
        // one write.
        ++pendingWrites_;
    }
    // The writer and waiting callers share changed_, so notify_one could wake a caller and leave
    // the writer asleep.
    changed_.notify_all();
    // True means handed over; a write the other store refuses shows up in the next flush().
    return true;
}

void WriterThreadStorage::writeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return hasPending_ || isStopping_; });
        // Stopping alone does not end the loop: a batch still pending is written first.
        if (!hasPending_) return;
        std::swap(pending_, writing_);
        writingWrites_ = pendingWrites_;
        // Both flags change under one lock, so a waiter cannot see the store idle while a batch is
        // in hand.
        hasPending_ = false;
        isWriting_ = true;
        lock.unlock();
        bool written = false;
        {
            const std::lock_guard innerLock(innerMutex_);
            written = inner_->write(writing_);
        }
        lock.lock();
        isWriting_ = false;
        if (written) {
            landed_ += writingWrites_;
        } else {
            refused_ = true;
        }
        changed_.notify_all();
    }
}

void WriterThreadStorage::waitUntilWritten(std::unique_lock<std::mutex>& lock) const {
    changed_.wait(lock, [this] { return !hasPending_ && !isWriting_; });
}

std::optional<Value> WriterThreadStorage::get(std::string_view key) const {
    {
        const std::lock_guard lock(mutex_);
        // The flag is needed because after a swap pending_ still holds the entries of an older
        // batch.
        if (hasPending_) {
            if (const Entry* entry = findEntry(pending_, key)) return entry->value;
        }
        if (isWriting_) {
            if (const Entry* entry = findEntry(writing_, key)) return entry->value;
        }
    }
    const std::lock_guard innerLock(innerMutex_);
    return inner_->get(key);
}

bool WriterThreadStorage::flush() {
    std::unique_lock lock(mutex_);
    waitUntilWritten(lock);
    const bool written = !refused_;
    refused_ = false;
    return written;
}

int WriterThreadStorage::commitCount() const {
    std::unique_lock lock(mutex_);
    waitUntilWritten(lock);
    return landed_;
}

bool WriterThreadStorage::setAside() {
    std::unique_lock lock(mutex_);
    waitUntilWritten(lock);
    // mutex_ stays held, so no new batch can be handed over until the other store is set aside.
    const std::lock_guard innerLock(innerMutex_);
    return inner_->setAside();
}

bool WriterThreadStorage::eraseAll() {
    std::unique_lock lock(mutex_);
    waitUntilWritten(lock);
    const std::lock_guard innerLock(innerMutex_);
    if (!inner_->clear()) return false;
    ++landed_;
    return true;
}

}  // namespace engine
