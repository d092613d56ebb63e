#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/storage/storage.hpp"

namespace engine {

// A store that writes to another one on a thread of its own, so that a frame never waits for a disk's syncs.
// A batch is copied and handed over at once; one not yet begun is merged with the newer one (the newer value
// of a key wins), so a burst of saves costs one write. Reads see what was handed over, written or not. flush()
// and the destructor wait until everything handed over is written. Every batch is still all or nothing.
class WriterThreadStorage final : public Storage {
public:
    explicit WriterThreadStorage(std::unique_ptr<Storage> inner);
    ~WriterThreadStorage() override;
    WriterThreadStorage(const WriterThreadStorage&) = delete;
    WriterThreadStorage& operator=(const WriterThreadStorage&) = delete;

    std::optional<Value> get(std::string_view key) const override;
    bool flush() override;
    // Once everything handed over is written.
    bool setAside() override;
    // Writes that reached the other store, once everything handed over is written; a write merged into a
    // newer one reached it with that one.
    int commitCount() const override;

protected:
    bool commit(std::span<const Entry> entries) override;
    bool eraseAll() override;

private:
    void writeLoop();
    void waitUntilWritten(std::unique_lock<std::mutex>& lock) const;

    std::unique_ptr<Storage> inner_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    // Handed over and not yet begun; then the one being written. Both keep their storage for the next save.
    std::vector<Entry> pending_;
    std::vector<Entry> writing_;
    // How many writes each of the two holds.
    int pendingWrites_ = 0;
    int writingWrites_ = 0;
    int landed_ = 0;
    bool hasPending_ = false;
    bool isWriting_ = false;
    bool isStopping_ = false;
    bool refused_ = false;
    // Serialises the other store between the writer and reads that fall through to it.
    mutable std::mutex innerMutex_;
    std::thread writer_;
};

}  // namespace engine
