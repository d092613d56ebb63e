/*
 * Checks that stores give back exactly what was written, and that opening or writing one survives
 * bad files and bad paths. One group of tests runs on both a memory store and an SQLite file,
 * writing through one store and reading through what a later run would see. The others go through
 * openStorage, which the tests expect to yield a file store, a fresh file store beside the damaged
 * file, or a memory store when the path cannot be used. The last test breaks the surroundings of
 * an open store and compares what it reports with what a second store finds at the same path.
 * Tests that touch the disk work in a temporary folder of their own.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/memory_storage.hpp"
#include "engine/storage/open_storage.hpp"
#include "engine/storage/sqlite_storage.hpp"

namespace {

namespace fs = std::filesystem;
using engine::MemoryStorage;
using engine::Record;
using engine::Scalar;
using engine::SqliteStorage;
using engine::Storage;
using engine::Value;

// Owns a new folder under the system's temporary one and deletes it with its contents. It cannot
// be copied, since the first copy to go would delete the folder under the other.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "sb_storage_XXXXXX").string();
        // mkdtemp writes the name it chose over the X's, so the path is taken from the pattern
        // only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code error;
        // A test may leave the folder read-only, and then nothing inside could be deleted, so the
        // permissions come back first. Both calls report into the error code, because a destructor
        // must not throw.
        fs::permissions(path_, fs::perms::owner_all, error);
        fs::remove_all(path_, error);
    }

    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no particular order, and the tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

// A missing file reads as an empty string, so compare with known content or check the file list as
// well.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // Replaces the whole file, or creates it; empty bytes leave a file of length 0.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Doubles compare by their bits, so that -0 and 0 differ.
bool identical(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool identical(const Scalar& a, const Scalar& b) {
    // Only a pair of doubles needs the bit comparison. In other pairs the variant's own comparison
    // also tells types apart, so 3 and 3.0 differ.
    if (std::holds_alternative<double>(a) && std::holds_alternative<double>(b)) {
        return identical(std::get<double>(a), std::get<double>(b));
    }
    return a == b;
}

bool identical(const Value& a, const Value& b) {
    // Without this a value that came back as another type would make the std::get calls below
    // throw instead of just comparing unequal.
    if (a.index() != b.index()) return false;
    if (const auto* record = std::get_if<Record>(&a)) {
        const Record& other = std::get<Record>(b);
        // Walks both field lists side by side, so names, values, their order and their number must
        // all match.
        return std::equal(
            record->fields.begin(), record->fields.end(), other.fields.begin(), other.fields.end(),
            [](const auto& x, const auto& y) { return x.first == y.first && identical(x.second, y.second); });
    }
    if (std::holds_alternative<double>(a)) return identical(std::get<double>(a), std::get<double>(b));
    return a == b;
}

constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();

// Fields that a careless encoding would change: 0.1 + 0.2 needs 17 digits, -0.0 its sign, and the
// text 1.2345e400 must stay text, being too large for a double. The last name holds quotes and a
// bracket that could break a textual format.
Record awkwardRecord() {
    return Record{{{"id", 2},
                   {"isOpen", true},
                   {"health", 0.1 + 0.2},
                   {"zero", -0.0},
                   {"tiny", kSubnormal},
                   {"huge", 1e300},
                   {"lvlCrit", std::numeric_limits<int>::min()},
                   {"crit", std::string("1.2345e400")},
                   {"name \"quoted\" ']", false}}};
}

// One entry for each way a value or key could be bent on its way to disk: the limits of int and
// double, 3.0 that must not turn into an int, true that must not turn into 1, an empty key, a key
// with SQL in it and one outside ASCII.
std::vector<Storage::Entry> awkwardEntries() {
    return {
        {"zero", 0},
        {"largest int", std::numeric_limits<int>::max()},
        {"smallest int", std::numeric_limits<int>::min()},
        {"half", 0.5},
        {"sum", 0.1 + 0.2},
        {"coins", 81.39000000000001},
        {"price", 10 * 1.1 * 1.1 * 1.1},
        {"huge", 1e300},
        {"negative zero", -0.0},
        {"subnormal", kSubnormal},
        {"largest double", std::numeric_limits<double>::max()},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"whole double", 3.0},
        {"yes", true},
        {"no", false},
        {"tank", awkwardRecord()},
        {"empty record", Record{}},
        {"it's \"quoted\"; DROP TABLE entries; --", 5},
        {"", 1},
        {"ключ", 2.5},
        {"money", std::string("1.5e400")},
        {"empty text", std::string()},
    };
}

enum class Kind { memory, file };

// GoogleTest finds this by its name and uses it to print the parameter in failure messages.
void PrintTo(Kind kind, std::ostream* out) { *out << (kind == Kind::memory ? "memory" : "file"); }

// Each kind is checked through a second store over the same data, which for a file is a reopened file.
class StorageKinds : public testing::TestWithParam<Kind> {
protected:
    // Creates the file on the first call and opens the existing one later; the status must be the
    // same both times. The fixture calls it only for the file kind.
    std::unique_ptr<Storage> open() {
        if (GetParam() == Kind::memory) return nullptr;
        auto opened = SqliteStorage::open(folder_.file("save.db"));
        EXPECT_EQ(opened.status, SqliteStorage::OpenStatus::opened);
        return std::move(opened.storage);
    }

    // Made on first use and then kept, so a test's calls all reach the same store.
    Storage& store() {
        if (!store_) store_ = GetParam() == Kind::memory ? std::make_unique<MemoryStorage>() : open();
        return *store_;
    }

    // The same data as a later run sees it.
    Storage& reopened() {
        if (GetParam() == Kind::file) {
            // The old store has to close before the new one opens, so that what is read comes from
            // the file. References got from store() earlier do not outlive this for a file.
            store_.reset();
            store_ = open();
        }
        return store();
    }

    // Declared before the store and therefore destroyed after it: the file is closed when its
    // folder is deleted.
    TempFolder folder_;
    std::unique_ptr<Storage> store_;
};

INSTANTIATE_TEST_SUITE_P(Storage, StorageKinds, testing::Values(Kind::memory, Kind::file),
                         [](const auto& kind) { return kind.param == Kind::memory ? "Memory" : "File"; });

TEST_P(StorageKinds, ValuesComeBackExactly) {
    const std::vector<Storage::Entry> entries = awkwardEntries();
    // Written one at a time here; other tests put entries in as a batch.
    for (const auto& entry : entries) ASSERT_TRUE(store().set(entry.key, entry.value)) << entry.key;

    Storage& later = reopened();
    for (const auto& entry : entries) {
        const std::optional<Value> value = later.get(entry.key);
        ASSERT_TRUE(value.has_value()) << entry.key;
        EXPECT_TRUE(identical(*value, entry.value)) << entry.key;
    }
    EXPECT_EQ(later.getInt("smallest int", 0), std::numeric_limits<int>::min());
    // Compared by bits because -0.0 == 0.0 holds, and with a default of 1 so that a missing key
    // would show.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(later.getDouble("negative zero", 1)),
              std::bit_cast<std::uint64_t>(-0.0));
    EXPECT_EQ(later.getDouble("sum", 0), 0.1 + 0.2);
    EXPECT_TRUE(later.getBool("yes", false));
    EXPECT_FALSE(later.getBool("no", true));
    EXPECT_EQ(later.getRecord("tank")->field<int>("id"), 2);
}

// Reading is strict about types: the int 7 is no double, and 2.5 is not cut down to an int. Each
// list below leaves out the one key that has the type asked for.
TEST_P(StorageKinds, MissingOrWrongTypedValuesGiveTheDefault) {
    const Storage::Entry entries[] = {{"int", 7}, {"double", 2.5}, {"bool", true}, {"record", Record{{{"a", 1}}}}};
    ASSERT_TRUE(store().write(entries));
    Storage& later = reopened();

    for (const char* key : {"double", "bool", "record", "missing"}) {
        EXPECT_EQ(later.getInt(key, -1), -1) << key;
    }
    for (const char* key : {"int", "bool", "record", "missing"}) {
        EXPECT_EQ(later.getDouble(key, -1.5), -1.5) << key;
    }
    for (const char* key : {"int", "double", "record", "missing"}) {
        // Both defaults are tried because one could hide a conversion: 7 read as true would pass
        // for the default true alone.
        EXPECT_TRUE(later.getBool(key, true)) << key;
        EXPECT_FALSE(later.getBool(key, false)) << key;
    }
    for (const char* key : {"int", "double", "bool", "missing"}) EXPECT_FALSE(later.getRecord(key)) << key;
    EXPECT_FALSE(later.get("missing"));

    // Fields of a record follow the same rule, but a mismatch gives an empty optional instead of a
    // default.
    const Record record = *later.getRecord("record");
    EXPECT_EQ(record.field<int>("a"), 1);
    EXPECT_FALSE(record.field<double>("a"));
    EXPECT_FALSE(record.field<int>("b"));
}

TEST_P(StorageKinds, LaterWritesReplaceEarlierOnes) {
    ASSERT_TRUE(store().set("coins", 1));
    ASSERT_TRUE(store().set("coins", 2.5));
    // The same key twice in one batch: the later entry wins, so level reads 2.
    const Storage::Entry batch[] = {{"level", 1}, {"level", 2}, {"mission", true}};
    ASSERT_TRUE(store().write(batch));

    Storage& later = reopened();
    EXPECT_EQ(later.getDouble("coins", 0), 2.5);
    // The double replaced the int along with its type, so no int is left under this key.
    EXPECT_EQ(later.getInt("coins", -1), -1);
    EXPECT_EQ(later.getInt("level", 0), 2);
    EXPECT_TRUE(later.getBool("mission", false));
}

TEST_P(StorageKinds, ClearForgetsEverythingAndWritingGoesOn) {
    const std::vector<Storage::Entry> entries = awkwardEntries();
    ASSERT_TRUE(store().write(entries));
    ASSERT_TRUE(store().clear());
    // Written after the clear, to show that the store still accepts entries and that clearing does
    // not reach forward to them.
    ASSERT_TRUE(store().set("after", 3));

    Storage& later = reopened();
    for (const auto& entry : entries) EXPECT_FALSE(later.get(entry.key)) << entry.key;
    EXPECT_EQ(later.getInt("after", 0), 3);
}

TEST_P(StorageKinds, CountsCommittedWrites) {
    const Storage::Entry batch[] = {{"a", 1}, {"b", 2}, {"c", 3}};
    store().set("a", 0);
    store().write(batch);
    store().clear();
    // One for the set, one for the batch whatever its size, one for the clear: commits are
    // counted, not entries.
    EXPECT_EQ(store().commitCount(), 3);
}

TEST(OpenStorage, MemoryPathGivesAStoreForTheRun) {
    // This path names no file, and the tests expect the engine's own memory store for it, not an
    // SQLite one.
    auto store = engine::openStorage(":memory:");
    ASSERT_NE(dynamic_cast<MemoryStorage*>(store.get()), nullptr);
    EXPECT_TRUE(store->set("a", 1));
    EXPECT_EQ(store->getInt("a", 0), 1);
}

TEST(OpenStorage, CreatesAMissingFileAndAcceptsAnEmptyOne) {
    TempFolder folder;
    const std::string path = folder.file("save.db");
    {
        // The block closes this store before the file is emptied below.
        auto store = engine::openStorage(path);
        ASSERT_NE(dynamic_cast<SqliteStorage*>(store.get()), nullptr);
        EXPECT_FALSE(store->get("a"));
    }
    // A crash before the first write can leave the file empty: that is a store with nothing in it yet.
    writeBytes(path, "");
    auto store = engine::openStorage(path);
    ASSERT_NE(dynamic_cast<SqliteStorage*>(store.get()), nullptr);
    EXPECT_TRUE(store->set("a", 1));
    // No set-aside copy, so neither the missing nor the empty file was taken for damaged, and
    // nothing else lies beside the store.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"save.db"});
}

// A valid store big enough to span many pages, for damaging.
std::string validStoreBytes(const TempFolder& folder) {
    const std::string path = folder.file("valid.db");
    {
        // The store must be closed before its file is read and removed, which the block sees to.
        auto store = engine::openStorage(path);
        std::vector<Storage::Entry> entries;
        for (int i = 0; i < 300; ++i) entries.push_back({"key " + std::to_string(i), awkwardRecord()});
        EXPECT_TRUE(store->write(entries));
    }
    std::string bytes = readBytes(path);
    fs::remove(path);
    return bytes;
}

TEST(OpenStorage, DamagedFileIsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    TempFolder folder;
    const std::string valid = validStoreBytes(folder);
    // Makes sure there is plenty of file behind the first 4096 bytes for the scrambling below to
    // hit.
    ASSERT_GT(valid.size(), 16384u);
    // The seed is fixed, so the damage is the same in each run. The three cases draw from one
    // generator in turn, and reordering them changes their bytes.
    std::mt19937 random(7);
    std::string garbage(5000, '\0');
    for (char& byte : garbage) byte = static_cast<char>(random());
    std::string scrambledHeader = valid;
    // The first 100 bytes of an SQLite file are its header.
    for (int i = 0; i < 100; ++i) scrambledHeader[i] = static_cast<char>(random());
    std::string scrambledPages = valid;
    // Changes every seventh byte but leaves the first 4096 alone. The header still looks right, so
    // this damage shows only to a check that reads further in.
    for (std::size_t i = 4096; i < scrambledPages.size(); i += 7) {
        scrambledPages[i] = static_cast<char>(random());
    }

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", garbage},
        {"text", "This is not a saved game.\n"},
        {"truncated to half", valid.substr(0, valid.size() / 2)},
        {"truncated inside the header", valid.substr(0, 50)},
        {"scrambled header", scrambledHeader},
        {"scrambled pages", scrambledPages},
    };
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.name);
        // A new folder for each case, so that the number of the set-aside file starts at 1 again.
        const TempFolder caseFolder;
        const std::string path = caseFolder.file("save.db");
        writeBytes(path, damage.bytes);
        {
            auto store = engine::openStorage(path);
            ASSERT_NE(dynamic_cast<SqliteStorage*>(store.get()), nullptr);
            // Nothing is rescued from the damaged file, even where parts of it could still be
            // read.
            EXPECT_FALSE(store->get("key 0"));
            EXPECT_TRUE(store->set("after", 1));
        }
        EXPECT_EQ(readBytes(path + ".damaged-1"), damage.bytes);
        // Opening once more must find the fresh store in order and keep it, not set it aside as
        // well.
        EXPECT_EQ(engine::openStorage(path)->getInt("after", 0), 1);
        EXPECT_EQ(caseFolder.entries(), (std::vector<std::string>{"save.db", "save.db.damaged-1"}));
    }
}

// What the game cannot use is set aside as a damaged file is, and the store goes on empty at its path.
TEST(OpenStorage, SetAsideKeepsTheFileAndStartsAnEmptyOne) {
    TempFolder folder;
    const std::string path = folder.file("save.db");
    auto store = engine::openStorage(path);
    ASSERT_TRUE(store->set("money", std::string("not an amount")));
    // The value is committed by now, so the file is complete although the store is still open.
    const std::string before = readBytes(path);
    ASSERT_TRUE(store->setAside());
    // The same store object goes on with the new file; the caller need not open it again.
    EXPECT_FALSE(store->get("money"));
    EXPECT_TRUE(store->set("after", 1));
    store.reset();
    EXPECT_EQ(readBytes(path + ".damaged-1"), before);
    // The file was sound as a database and only its content was of no use, so it still opens as a
    // store under its new name.
    EXPECT_EQ(engine::openStorage(path + ".damaged-1")->get("money"), Value(std::string("not an amount")));
    EXPECT_EQ(engine::openStorage(path)->getInt("after", 0), 1);
    EXPECT_FALSE(engine::openStorage(path)->get("money"));
}

TEST(OpenStorage, NeverOverwritesAnEarlierDamagedFile) {
    TempFolder folder;
    const std::string path = folder.file("save.db");
    writeBytes(path, "first damage, and long enough to be taken for a database header by nobody");
    // The returned store is dropped at once, which closes the file before the next damage is
    // written over it.
    engine::openStorage(path);
    writeBytes(path, "second damage, again long enough to be taken for a database header by nobody");
    engine::openStorage(path);

    EXPECT_EQ(readBytes(path + ".damaged-1").substr(0, 5), "first");
    // The second file takes the next free number, so both sets of bytes survive.
    EXPECT_EQ(readBytes(path + ".damaged-2").substr(0, 6), "second");
}

TEST(OpenStorage, UnusablePathFallsBackToMemoryAndPlayGoesOn) {
    TempFolder folder;
    fs::create_directory(folder.file("folder in the way"));
    writeBytes(folder.file("a file"), "not a folder");
    fs::create_directory(folder.file("read-only"));
    // Without the write permission no file can be created inside, while looking paths up still
    // works.
    fs::permissions(folder.file("read-only"), fs::perms::owner_read | fs::perms::owner_exec);

    std::vector<std::string> paths = {
        folder.file("folder in the way"),
        folder.file("a file") + "/save.db",
        folder.file("no such folder") + "/save.db",
        "/proc/sb_storage_test.db",
    };
    // Permissions do not hold back root, who has the /proc case above instead.
    if (geteuid() != 0) paths.push_back(folder.file("read-only") + "/save.db");

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto store = engine::openStorage(path);
        // The caller gets a working store even here; what it writes lasts only as long as the
        // store does.
        ASSERT_NE(dynamic_cast<MemoryStorage*>(store.get()), nullptr);
        EXPECT_TRUE(store->set("level", 2));
        EXPECT_EQ(store->getInt("level", 0), 2);
    }
    // The failed attempts must leave no trace: no files in the folders, and the file in the way
    // unchanged.
    EXPECT_TRUE(fs::is_empty(folder.file("folder in the way")));
    EXPECT_TRUE(fs::is_empty(folder.file("read-only")));
    EXPECT_EQ(readBytes(folder.file("a file")), "not a folder");
}

// Seventeen keys that all hold the generation, as a saved game's batch does.
std::vector<Storage::Entry> generationBatch(int generation) {
    std::vector<Storage::Entry> entries;
    for (int key = 0; key < 17; ++key) {
        // Even keys hold a plain int and odd ones a record, so a batch mixes two kinds of value.
        Value value = key % 2 == 0 ? Value(generation) : Value(Record{{{"generation", generation}}});
        entries.push_back({"key " + std::to_string(key), std::move(value)});
    }
    return entries;
}

// What a start finds at the path: the generation every key holds (0 for none), or -1 for a mix.
int generationAt(const std::string& path) {
    // Opens a store of its own, so it sees what is on disk even while the tested store is still
    // open.
    const auto store = engine::openStorage(path);
    const auto generationOf = [&](int key) {
        const std::string name = "key " + std::to_string(key);
        if (key % 2 == 0) return store->getInt(name, 0);
        const auto record = store->getRecord(name);
        // A missing record counts as 0, like a missing int, so an empty store gives 0 for all
        // keys. A record without an int generation gives -1.
        return record ? record->field<int>("generation").value_or(-1) : 0;
    };
    // Comparing each key with key 0 is enough: if key 5 says 2 and key 0 says 1, the result is -1.
    for (int key = 1; key < 17; ++key)
        if (generationOf(key) != generationOf(0)) return -1;
    return generationOf(0);
}

// Root passes every permission check, so a test of them runs as nobody while root runs it.
class AsNobody {
public:
    explicit AsNobody(const std::string& folder) {
        if (geteuid() != 0) return;
        constexpr uid_t kNobody = 65534;
        // The folder is handed over while still root, or the new user could not write in it. The
        // group changes before the user, since giving up root first would take away the right to
        // change it.
        EXPECT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(setegid(kNobody), 0);
        EXPECT_EQ(seteuid(kNobody), 0);
        switched_ = true;
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;
    ~AsNobody() {
        if (!switched_) return;
        // The reverse order: the user becomes root again first, which is what allows the group to
        // be put back. Only the effective ids were changed, so the way back stays open.
        EXPECT_EQ(seteuid(0), 0);
        EXPECT_EQ(setegid(0), 0);
    }

private:
    // Stays false when the tests do not run as root, and the destructor then changes nothing.
    bool switched_ = false;
};

// Faults that strike the store of a game in play. A batch the fault spoils is refused (so never counted
// as a save) and a start meanwhile finds the last whole batch; once the fault is over, the next batch is
// committed. A file that vanishes or turns read-only spoils nothing: the batch goes into the open file, or
// into a new one at the path.
TEST(StorageFaults, SpoiledBatchesAreRefusedTheLastWholeOneLoadsAndTheNextSucceeds) {
    rlimit unlimited{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const struct {
        const char* name;
        bool spoils;
        // The assertions inside these functions leave only the function itself when they fail, not
        // the test.
        std::function<void(const std::string&folder, const std::string&path)> begin, end;
    } faults[] = {
        {"the disk fills up (a file-size limit of 0)", true,
         [&](const std::string&, const std::string&) {
             rlimit full = unlimited;
             // Only the soft limit drops. The hard limit stays, so the process may raise the soft
             // one again without being root.
             full.rlim_cur = 0;
             ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
         },
         [&](const std::string&, const std::string&) { ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0); }},
        {"the folder turns read-only", true,
         [](const std::string& folder, const std::string&) {
             // No file can be created in the folder now, which includes the journal SQLite puts
             // beside its database.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         },
         [](const std::string& folder, const std::string&) { fs::permissions(folder, fs::perms::owner_all); }},
        {"the file turns read-only", false,
         [](const std::string&, const std::string& path) { fs::permissions(path, fs::perms::owner_read); },
         [](const std::string&, const std::string& path) {
             // Permissions are checked when a file is opened, so the store's already open file
             // could be written to all along.
             fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"the file vanishes", false, [](const std::string&, const std::string& path) { fs::remove(path); },
         [](const std::string&, const std::string&) {}},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        const TempFolder folder;
        const std::string root = folder.path();
        // The order of these declarations matters: at the end of a round the store closes first,
        // then the process is root again, and the folder goes last.
        const AsNobody nobody(root);
        const std::string path = folder.file("save.db");
        auto store = engine::openStorage(path);
        ASSERT_NE(dynamic_cast<SqliteStorage*>(store.get()), nullptr);
        ASSERT_TRUE(store->write(generationBatch(1)));

        fault.begin(root, path);
        // The return value, the commit count and the disk must tell the same story. After a
        // spoiling fault they say false, 1 and generation 1; otherwise true, 2 and generation 2.
        EXPECT_EQ(store->write(generationBatch(2)), !fault.spoils);
        EXPECT_EQ(store->commitCount(), fault.spoils ? 1 : 2);
        EXPECT_EQ(generationAt(path), fault.spoils ? 1 : 2);
        fault.end(root, path);

        // Written through the same store object, so it has to recover from the fault without being
        // opened anew.
        EXPECT_TRUE(store->write(generationBatch(3)));
        EXPECT_EQ(generationAt(path), 3);
    }
}

}  // namespace
