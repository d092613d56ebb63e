#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/open_storage.hpp"
#include "engine/storage/sqlite_storage.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Record;
using engine::Storage;

constexpr int kKeys = 17;

std::string keyOf(int index) { return "key_" + std::to_string(index); }

// Every key holds the generation, in each of the store's kinds of value.
std::vector<Storage::Entry> generationBatch(int generation) {
    std::vector<Storage::Entry> entries;
    for (int index = 0; index < kKeys; ++index) {
        switch (index % 3) {
            case 0:
                entries.push_back({keyOf(index), generation});
                break;
            case 1:
                entries.push_back({keyOf(index), generation + 0.25});
                break;
            default:
                entries.push_back({keyOf(index), Record{{{"generation", generation}, {"half", 0.5}}}});
                break;
        }
    }
    return entries;
}

std::optional<int> generationOf(const Storage& store, int index) {
    switch (index % 3) {
        case 0:
            return store.getInt(keyOf(index), 0);
        case 1:
            return static_cast<int>(store.getDouble(keyOf(index), 0.25));
        default: {
            const std::optional<Record> record = store.getRecord(keyOf(index));
            if (!record) return 0;
            if (record->field<double>("half") != 0.5) return std::nullopt;
            return record->field<int>("generation");
        }
    }
}

// The generation every key holds (0 before the first batch), or nothing when the keys disagree.
std::optional<int> wholeGeneration(const Storage& store) {
    const std::optional<int> first = generationOf(store, 0);
    for (int index = 1; index < kKeys; ++index) {
        if (generationOf(store, index) != first) return std::nullopt;
    }
    return first;
}

// The child: tells the parent when the store is open, then writes ever newer generations until it is killed.
[[noreturn]] void writeGenerations(const std::string& path, int readyPipe) {
    auto opened = engine::SqliteStorage::open(path);
    if (!opened.storage) _exit(2);
    int generation = opened.storage->getInt(keyOf(0), 0);
    const char ready = 1;
    if (write(readyPipe, &ready, 1) != 1) _exit(3);
    for (;;) opened.storage->write(generationBatch(++generation));
}

TEST(StorageCrash, KilledWriterLeavesOneWholeGenerationBehind) {
    std::string folder = (fs::temp_directory_path() / "sb_crash_XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const struct RemoveAtEnd {
        std::string path;
        ~RemoveAtEnd() {
            std::error_code error;
            fs::remove_all(path, error);
        }
    } removeAtEnd{folder};
    const std::string path = folder + "/save.db";
    // The table is made once here, so that each writer gets to its batches at once.
    ASSERT_NE(dynamic_cast<engine::SqliteStorage*>(engine::openStorage(path).get()), nullptr);

    // A batch with its full syncs takes a few milliseconds on a disk, so kills over 0 to 10 ms after the
    // writer is ready land before its first batch, inside batches and between them.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 10000);
    constexpr int kKills = 200;
    int whole = 0;
    int interrupted = 0;
    int lastGeneration = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) writeGenerations(path, ready[1]);
        close(ready[1]);
        char byte = 0;
        const bool opened = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (opened) usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(opened && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself: " << status;

        // A journal left behind shows a kill inside a batch (or an earlier one that no batch has cleared
        // yet).
        if (fs::exists(path + "-journal") && fs::file_size(path + "-journal") > 0) ++interrupted;
        auto store = engine::openStorage(path);
        ASSERT_NE(dynamic_cast<engine::SqliteStorage*>(store.get()), nullptr);
        const std::optional<int> generation = wholeGeneration(*store);
        EXPECT_TRUE(generation.has_value()) << "kill " << kill << " left a mix of generations";
        if (!generation) continue;
        ++whole;
        EXPECT_GE(*generation, lastGeneration) << "kill " << kill << " lost committed batches";
        lastGeneration = *generation;
    }
    std::cout << "[ stats    ] " << whole << " of " << kKills << " loads found one whole generation; "
              << interrupted << " kills left a journal behind; " << lastGeneration << " batches committed\n";
    RecordProperty("whole_loads", whole);
    RecordProperty("interrupted_batches", interrupted);
    RecordProperty("committed_batches", lastGeneration);
    EXPECT_EQ(whole, kKills);
    EXPECT_GT(lastGeneration, 0);

    EXPECT_FALSE(fs::exists(path + ".damaged-1")) << "a load took the store for damaged";
}

}  // namespace
