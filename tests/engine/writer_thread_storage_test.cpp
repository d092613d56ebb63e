/*
 * Tests a store that takes writes at once and commits them to another store on a writer thread. A
 * gated in-memory store stands behind it, so a test can hold one commit in progress while newer
 * batches pile up, then let them all through and look at what arrived. Flushing waits for the
 * pending work and reports whether it was accepted. The last test uses a real file and relies on
 * destruction alone to finish the writes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/storage/memory_storage.hpp"
#include "engine/storage/open_storage.hpp"
#include "engine/storage/writer_thread_storage.hpp"

namespace {

using engine::Storage;
using engine::WriterThreadStorage;

// A store whose commits wait at a gate until the test opens it, and that refuses them on request.
class GatedStorage final : public engine::MemoryStorage {
public:
    // The gate stays open from then on, so later commits pass straight through. One condition
    // variable serves both the test and the writer, hence waking all waiters.
    void open() {
        const std::lock_guard lock(mutex_);
        isOpen_ = true;
        gate_.notify_all();
    }
    // Blocks until a commit waits at the closed gate.
    void awaitWriter() {
        std::unique_lock lock(mutex_);
        gate_.wait(lock, [this] { return waiting_ > 0; });
    }
    // Returns a copy made under the mutex, since the writer may be appending at the same time.
    std::vector<std::vector<std::string>> batches() {
        const std::lock_guard lock(mutex_);
        return batches_;
    }
    bool refuses = false;

protected:
    // Announces itself before waiting, which is what wakes awaitWriter. A batch is noted even when
    // it is then refused, but a refused one never reaches the memory store. The values must be
    // ints, as std::get throws on another type.
    bool commit(std::span<const Entry> entries) override {
        std::unique_lock lock(mutex_);
        ++waiting_;
        gate_.notify_all();
        gate_.wait(lock, [this] { return isOpen_; });
        --waiting_;
        std::vector<std::string> keys;
        for (const Entry& entry : entries)
            keys.push_back(entry.key + "=" + std::to_string(std::get<int>(entry.value)));
        batches_.push_back(keys);
        if (refuses) return false;
        lock.unlock();
        return MemoryStorage::commit(entries);
    }

private:
    std::mutex mutex_;
    std::condition_variable gate_;
    bool isOpen_ = false;
    int waiting_ = 0;
    std::vector<std::vector<std::string>> batches_;
};

std::vector<Storage::Entry> batch(std::initializer_list<std::pair<const char*, int>> values) {
    std::vector<Storage::Entry> entries;
    for (const auto& [key, value] : values) entries.push_back({key, value});
    return entries;
}

TEST(WriterThreadStorage, HandsBatchesOverAtOnceAndMergesThoseNotYetBegun) {
    auto gated = std::make_unique<GatedStorage>();
    // The store takes ownership of the gated one, so this reference is good only while the store
    // lives.
    GatedStorage& inner = *gated;
    WriterThreadStorage store(std::move(gated));

    // The first batch is begun and held at the gate; the write does not wait for it.
    ASSERT_TRUE(store.write(batch({{"money", 1}, {"level", 1}})));
    // Without this wait the writer might not have begun yet, and the later batches could merge
    // into the first.
    inner.awaitWriter();
    // Two newer ones arrive meanwhile: merged into one, the newest value of a key winning.
    ASSERT_TRUE(store.write(batch({{"money", 2}, {"level", 2}})));
    ASSERT_TRUE(store.write(batch({{"money", 3}, {"rank", 7}})));
    EXPECT_EQ(store.getInt("money", 0), 3) << "reads see what was handed over";
    EXPECT_EQ(store.getInt("level", 0), 2);
    EXPECT_EQ(store.getInt("rank", 0), 7);

    // The gate must open before the flush, which would otherwise wait for a commit that cannot
    // finish.
    inner.open();
    EXPECT_TRUE(store.flush());
    const std::vector<std::vector<std::string>> expected = {{"money=1", "level=1"},
                                                            {"money=3", "level=2", "rank=7"}};
    EXPECT_EQ(inner.batches(), expected);
    // Two commits carried three writes: 1 + 2 = 3.
    EXPECT_EQ(store.commitCount(), 3) << "each write reached the store, two of them together";
    EXPECT_EQ(inner.getInt("money", 0), 3);
}

TEST(WriterThreadStorage, AFlushReportsARefusedBatchOnce) {
    auto gated = std::make_unique<GatedStorage>();
    GatedStorage& inner = *gated;
    // Refusal and gate are both set before the writer exists, so its first commit already sees
    // them.
    inner.refuses = true;
    inner.open();
    WriterThreadStorage store(std::move(gated));
    ASSERT_TRUE(store.write(batch({{"money", 1}})));
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.commitCount(), 0) << "only writes that reached the other store count";
    EXPECT_TRUE(store.flush()) << "reported once";
}

TEST(WriterThreadStorage, TheLastBatchIsOnDiskWhenTheStoreIsGone) {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name over the X's in place, so it needs a writable string.
    std::string folder = (fs::temp_directory_path() / "sb_writer_XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/save.db";
    {
        // No flush here: leaving the scope destroys the store, and that must wait until generation
        // 20 is written. Only then is the file opened again.
        WriterThreadStorage store(engine::openStorage(path));
        for (int generation = 1; generation <= 20; ++generation)
            store.write(batch({{"money", generation}, {"level", generation}}));
    }
    const auto reopened = engine::openStorage(path);
    EXPECT_EQ(reopened->getInt("money", 0), 20);
    EXPECT_EQ(reopened->getInt("level", 0), 20);
    // With an error code, a failed clean-up does not throw and fail the test.
    std::error_code error;
    fs::remove_all(folder, error);
}

}  // namespace
