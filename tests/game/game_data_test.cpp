/*
 * Checks what GameData holds for a new game, what it writes on a save, what a promotion resets,
 * and what it makes of stores that are incomplete, damaged or hold huge amounts. Building a
 * GameData on a store already loads the save in it, so the usual path is to play and save with one
 * object, then build a second on the same or a reopened store and compare the two. The helpers
 * share one list of saved keys and one field-by-field comparison, so a new saved field has to be
 * added to both or its loss goes unnoticed. Damage is made by writing values straight into a
 * store, past GameData.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/game_data.hpp"
#include "engine/storage/memory_storage.hpp"
#include "engine/storage/open_storage.hpp"
#include "engine/storage/stored_values_json.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Record;
using engine::Storage;
using engine::Value;

// The order matters: the batch of a save is compared with this list as a sequence, and isExistSave
// comes last. The helpers that copy a store copy just these keys, so a key missing here is lost in
// their copies. The time of a save is not in the list, because it is written only when a wallClock
// is set.
const std::vector<std::string> kSavedKeys = {
    "hero_1",       "hero_2",    "hero_3",       "rankId",          "money",       "startHealth",
    "startDamage",  "startCrit", "maxHeroLevel", "bossIndex",       "bossDamage",  "bossHealth",
    "backgroundId", "level",     "mission",      "isTutorComplete", "isExistSave",
};

// Keeps every batch as it was written.
class RecordingStorage : public engine::MemoryStorage {
public:
    std::vector<std::vector<Entry>> batches;

protected:
    bool commit(std::span<const Entry> entries) override {
        // The span is only a view of the caller's entries, so they are copied. The base class then
        // commits them as usual, which lets a later GameData load from this same store.
        batches.emplace_back(entries.begin(), entries.end());
        return MemoryStorage::commit(entries);
    }
};

// A store that refuses every write, like a full disk.
class RefusingStorage : public engine::MemoryStorage {
protected:
    // The base class is not called, so nothing is kept, and false is all that the caller learns.
    bool commit(std::span<const Entry>) override { return false; }
};

// Compares with exact equality, since a saved amount has to come back as the very same number.
// currentHealth is left out because it is not part of the saved record: a loaded tank has 0 there,
// whatever the played one had.
void expectSameTank(const TankData& actual, const TankData& expected) {
    EXPECT_EQ(actual.id, expected.id);
    EXPECT_EQ(actual.isOpen, expected.isOpen);
    EXPECT_EQ(actual.level, expected.level);
    EXPECT_EQ(actual.health, expected.health);
    EXPECT_EQ(actual.damage, expected.damage);
    EXPECT_EQ(actual.crit, expected.crit);
    EXPECT_EQ(actual.priceUpHealth, expected.priceUpHealth);
    EXPECT_EQ(actual.priceUpDamage, expected.priceUpDamage);
    EXPECT_EQ(actual.priceUpCrit, expected.priceUpCrit);
    EXPECT_EQ(actual.lvlHealth, expected.lvlHealth);
    EXPECT_EQ(actual.lvlDamage, expected.lvlDamage);
    EXPECT_EQ(actual.lvlCrit, expected.lvlCrit);
    EXPECT_EQ(actual.img, expected.img);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
}

// upgradePoints, isExistSave and saveCount are not compared. The first is not saved, and the other
// two can differ between the game that saved and the one that loaded, so tests that care check
// them on their own.
void expectSameSavedFields(const GameData& actual, const GameData& expected) {
    // The loop below indexes three tanks, so a wrong size must stop here. The assertion leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(actual.tanks.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Without the trace, a failure inside expectSameTank would not tell which of the three
        // tanks it was.
        SCOPED_TRACE("tank " + std::to_string(i + 1));
        expectSameTank(actual.tanks[i], expected.tanks[i]);
    }
    EXPECT_EQ(actual.rankId, expected.rankId);
    EXPECT_EQ(actual.money, expected.money);
    EXPECT_EQ(actual.startHealth, expected.startHealth);
    EXPECT_EQ(actual.startDamage, expected.startDamage);
    EXPECT_EQ(actual.startCrit, expected.startCrit);
    EXPECT_EQ(actual.maxHeroLevel, expected.maxHeroLevel);
    EXPECT_EQ(actual.bossIndex, expected.bossIndex);
    EXPECT_EQ(actual.bossDamage, expected.bossDamage);
    EXPECT_EQ(actual.bossHealth, expected.bossHealth);
    EXPECT_EQ(actual.backgroundId, expected.backgroundId);
    EXPECT_EQ(actual.level, expected.level);
    EXPECT_EQ(actual.mission, expected.mission);
    EXPECT_EQ(actual.isTutorComplete, expected.isTutorComplete);
}

// A game well into play: every saved field away from its default, amounts fractional.
void playALot(GameData& game) {
    // Sixteen digits are needed to write this amount exactly, and 0.1 + 0.2 below is not the same
    // double as 0.3. A store that shortens numbers on the way to text would therefore be caught.
    game.money = 81.39000000000001;
    game.mission = 3;
    game.level = 7;
    game.rankId = 2;
    game.startHealth = 30.5;
    game.startDamage = 0.1 + 0.2;
    game.startCrit = 12.25;
    game.maxHeroLevel = 60;
    game.bossIndex = 4;
    game.bossHealth = 400 * 1.5 * 1.5 * 1.5;
    game.bossDamage = 30 * 1.5 * 1.5 * 1.5 * 1.5 * 1.5;
    game.backgroundId = 2;
    game.isTutorComplete = true;
    // Not saved, like currentHealth further down. Both are set away from 0 so that a load can be
    // seen to leave them at 0.
    game.upgradePoints = 10;
    for (TankData& tank : game.tanks) {
        tank.isOpen = true;
        // Gives 2, 4 and 6, so records that end up in each other's slots show.
        tank.level = tank.id * 2;
        tank.health *= 1.1 * 1.1;
        tank.damage *= 1.1;
        tank.crit *= 1.1 * 1.1 * 1.1;
        tank.currentHealth = tank.health / 3;
        tank.priceUpHealth *= 1.1 * 1.1;
        tank.priceUpDamage *= 1.1;
        tank.priceUpCrit *= 1.1 * 1.1 * 1.1;
        tank.lvlHealth = 3;
        tank.lvlDamage = 2;
        tank.lvlCrit = 4;
    }
}

TEST(GameData, NewGameHoldsTheDefaults) {
    engine::MemoryStorage store;
    const GameData game(store);

    EXPECT_EQ(game.money, 0);
    EXPECT_EQ(game.mission, 1);
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(game.rankId, 0);
    EXPECT_EQ(game.startHealth, 30);
    EXPECT_EQ(game.startDamage, 4);
    EXPECT_EQ(game.startCrit, 12);
    EXPECT_EQ(game.maxHeroLevel, 24);
    EXPECT_EQ(game.upgradePoints, 0);
    // Two prices for three tanks: the first tank is open from the start, so 999 belongs to the
    // second and 15000 to the third.
    EXPECT_EQ(game.priceTanks, (std::array<int, 2>{999, 15000}));
    EXPECT_EQ(game.bossIndex, 0);
    EXPECT_EQ(game.bossHealth, 400);
    EXPECT_EQ(game.bossDamage, 30);
    EXPECT_EQ(game.backgroundId, 0);
    EXPECT_FALSE(game.isTutorComplete);
    EXPECT_FALSE(game.isExistSave);
    // Starting a new game must not write anything; the store is first touched by a save.
    EXPECT_EQ(store.commitCount(), 0);

    const char* const rankNames[] = {"PRIVATE",   "CORPORAL", "SERGEANT", "OFFICER",    "CAPTAIN",
                                     "BRIGADIER", "COLONEL",  "MAJOR",    "LIEUTENANT", "GENERAL"};
    ASSERT_EQ(game.ranks.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(game.ranks[i].name, rankNames[i]);
        EXPECT_EQ(game.ranks[i].imgPath, "ranks/rank_" + std::to_string(i + 1));
    }

    // The later tanks are multiples of the start values 30, 4 and 12. The second has 5, 7 and 6
    // times as much (150, 28, 72), the third 14, 10 and 10 times (420, 40, 120).
    const struct {
        bool isOpen;
        double health, damage, crit, price;
        const char* img;
        double x, y;
    } tanks[] = {
        {true, 30, 4, 12, 10, "tanks/hero_1", 350, 320},
        {false, 150, 28, 72, 150, "tanks/hero_2", 140, 230},
        {false, 420, 40, 120, 400, "tanks/hero_3", 180, 450},
    };
    ASSERT_EQ(game.tanks.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        TankData expected(i + 1, tanks[i].isOpen, 0, tanks[i].health, tanks[i].damage, tanks[i].crit);
        // The constructor takes no prices, so the expected one, equal for all three stats, is
        // filled in afterwards.
        expected.priceUpHealth = expected.priceUpDamage = expected.priceUpCrit = tanks[i].price;
        expected.img = tanks[i].img;
        expected.x = tanks[i].x;
        expected.y = tanks[i].y;
        SCOPED_TRACE("tank " + std::to_string(i + 1));
        expectSameTank(game.tanks[i], expected);
        EXPECT_EQ(game.tanks[i].currentHealth, 0);
    }
}

TEST(TankData, OnlyTheThreeTankIdsHaveAnImageAndAPlace) {
    // An id outside 1 to 3 is accepted, and the tank simply keeps an empty image and the place 0,
    // 0.
    const TankData stranger(4, true, 0, 1, 1, 1);
    EXPECT_EQ(stranger.img, "");
    EXPECT_EQ(stranger.x, 0);
    EXPECT_EQ(stranger.y, 0);
}

TEST(GameData, LoadWithoutASaveChangesNothing) {
    // Only a stored true counts as a save. A false, the number 1 and an empty record all mean that
    // there is none.
    for (const Value& flag : {Value(false), Value(1), Value(Record{})}) {
        engine::MemoryStorage store;
        GameData played(store);
        playALot(played);
        played.save();
        // The save is complete and only its flag is replaced, so nothing but the flag can decide
        // the outcome.
        store.set("isExistSave", flag);

        GameData game(store);
        EXPECT_FALSE(game.isExistSave);
        // The store holds mission 3. Finding 1 here shows that the constructor did not take the
        // values.
        EXPECT_EQ(game.mission, 1);
        playALot(game);
        GameData expected(store);
        playALot(expected);
        // Loading again on a game in play must neither put back the defaults nor clear
        // upgradePoints, which would drop from 10 to 0.
        game.load();
        expectSameSavedFields(game, expected);
        EXPECT_EQ(game.upgradePoints, 10);
    }
}

TEST(GameData, SaveWritesSeventeenKeysInOrderInOneBatch) {
    RecordingStorage store;
    GameData game(store);
    playALot(game);
    game.save();

    // All the values go to the store in a single commit. The size is asserted because the checks
    // below index the first batch.
    ASSERT_EQ(store.batches.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& entry : store.batches[0]) keys.push_back(entry.key);
    EXPECT_EQ(keys, kSavedKeys);
    EXPECT_EQ(std::get<bool>(store.batches[0].back().value), true);
    EXPECT_TRUE(game.isExistSave);
    EXPECT_EQ(game.saveCount, 1);

    // The image and the place are not in the record. They follow from the id when a tank is built,
    // which is why expectSameTank can still compare them after a load.
    const std::vector<std::string> recordFields = {"id",          "isOpen",    "level",         "health",
                                                   "damage",      "crit",      "priceUpHealth", "priceUpDamage",
                                                   "priceUpCrit", "lvlHealth", "lvlDamage",     "lvlCrit"};
    // Index 1 is hero_2, the second key of the batch.
    const Record& tank = std::get<Record>(store.batches[0][1].value);
    std::vector<std::string> names;
    for (const auto& field : tank.fields) names.push_back(field.first);
    EXPECT_EQ(names, recordFields);
    EXPECT_EQ(tank.field<int>("id"), 2);
    EXPECT_EQ(tank.field<bool>("isOpen"), true);
    EXPECT_EQ(tank.field<double>("priceUpHealth"), 150 * 1.1 * 1.1);
    EXPECT_EQ(tank.field<int>("lvlCrit"), 4);
}

// The save's time rides in the same batch under a key of its own, after the saved form, and is no change of
// the game: a save code and the 30 s save's comparison never see it.
TEST(GameData, ASaveCarriesItsTimeBesideTheSavedKeys) {
    RecordingStorage store;
    GameData game(store);
    std::int64_t now = 1'800'000'000'123;
    // The lambda holds now by reference, so adding to now moves the game's clock without setting
    // it again.
    game.wallClock = [&] { return now; };
    game.save();
    ASSERT_EQ(store.batches.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& entry : store.batches[0]) keys.push_back(entry.key);
    std::vector<std::string> expected = kSavedKeys;
    expected.push_back("savedAt");
    EXPECT_EQ(keys, expected);
    EXPECT_FALSE(game.hasUnsavedChanges());
    now += 5000;
    // The game has not changed since the first save, yet save() writes again and replaces the
    // time: 123 ms plus 5000 gives the 5123 at the end of the expected value.
    game.save();
    EXPECT_EQ(GameData(store).savedAt, 1'800'000'005'123);

    // A save of before (no time), and one whose time is no number a clock reads: no time.
    for (const Value& time : {Value{true}, Value{1e300}, Value{std::numeric_limits<double>::quiet_NaN()}}) {
        // Only the time is overwritten, with a bool, a number far beyond 64 bits and a NaN in
        // turn. Each must give an empty time, not a converted one.
        store.set("savedAt", time);
        EXPECT_EQ(GameData(store).savedAt, std::nullopt);
    }
    engine::MemoryStorage older;
    // No wallClock is set on this game, so its save has no savedAt key at all.
    GameData(older).save();
    EXPECT_EQ(GameData(older).savedAt, std::nullopt);
}

TEST(GameData, RefusedSaveIsNotCounted) {
    RefusingStorage store;
    GameData game(store);
    game.save();
    // Both values may change only once the store has accepted the batch. A game that counted a
    // refused save would believe its progress was kept.
    EXPECT_FALSE(game.isExistSave);
    EXPECT_EQ(game.saveCount, 0);
}

TEST(GameData, SaveThenLoadGivesBackEverySavedField) {
    std::string folder = (fs::temp_directory_path() / "sb_game_data_XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    for (const std::string& path : {std::string(":memory:"), folder + "/save.db"}) {
        SCOPED_TRACE(path);
        std::unique_ptr<Storage> store = engine::openStorage(path);
        GameData played(*store);
        playALot(played);
        played.save();
        // A memory store would come back empty, so only the file is reopened, which proves that
        // the values were read from disk. The store that played was built on is gone after this,
        // so from here on only its fields may be read.
        if (path != ":memory:") store = engine::openStorage(path);

        const GameData loaded(*store);
        expectSameSavedFields(loaded, played);
        EXPECT_TRUE(loaded.isExistSave);
        EXPECT_EQ(loaded.upgradePoints, 0);
        for (const TankData& tank : loaded.tanks) EXPECT_EQ(tank.currentHealth, 0);
    }
    fs::remove_all(folder);
}

TEST(GameData, PromotionRaisesTheCapByTruncation) {
    engine::MemoryStorage store;
    GameData game(store);
    // Each cap is the one before times 1.6 with the fraction cut: 24 gives 38.4, so 38, and 38
    // gives 60.8, so 60. The cut value is what carries on; from an uncut 38.4 the second cap would
    // be 61.
    const int caps[] = {38, 60, 96, 153, 244, 390, 624, 998, 1596, 2553};
    for (const int cap : caps) {
        game.reset(0, 0, 0);
        EXPECT_EQ(game.maxHeroLevel, cap);
    }
}

TEST(GameData, EndlessPromotionsKeepTheCapAtTheLargestInt) {
    engine::MemoryStorage store;
    GameData game(store);
    // At 1.6 times per promotion the cap passes the largest int, 2147483647, after about forty
    // rounds. The remaining ones show that it then stays there instead of overflowing, while the
    // mission still counts up from 1 to 61.
    for (int i = 0; i < 60; ++i) game.reset(0, 0, 0);
    EXPECT_EQ(game.maxHeroLevel, std::numeric_limits<int>::max());
    EXPECT_EQ(game.mission, 61);
}

TEST(GameData, PromotionStartsANewMissionFromTheRaisedStartValues) {
    engine::MemoryStorage store;
    GameData game(store);
    playALot(game);
    // The start values, cap, mission and rank go back to an early game, while level, money, boss
    // and tanks stay as played. The reset has to bring those back itself.
    game.startHealth = 30;
    game.startDamage = 4;
    game.startCrit = 12;
    game.maxHeroLevel = 24;
    game.mission = 1;
    game.rankId = 1;
    game.reset(50, 0, 0);

    // The 50 is added to the start health, 30 + 50 = 80, and the other tanks follow from the sum:
    // 5 * 80 = 400 and 14 * 80 = 1120. Damage and crit got nothing and keep their values, and the
    // prices return to 10, 150 and 400.
    const struct {
        bool isOpen;
        double health, damage, crit, price;
    } tanks[] = {{true, 80, 4, 12, 10}, {false, 400, 28, 72, 150}, {false, 1120, 40, 120, 400}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("tank " + std::to_string(i + 1));
        TankData expected(i + 1, tanks[i].isOpen, 0, tanks[i].health, tanks[i].damage, tanks[i].crit);
        expected.priceUpHealth = expected.priceUpDamage = expected.priceUpCrit = tanks[i].price;
        expectSameTank(game.tanks[i], expected);
    }
    EXPECT_EQ(game.startHealth, 80);
    EXPECT_EQ(game.mission, 2);
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(game.money, 0);
    EXPECT_EQ(game.maxHeroLevel, 38);
    EXPECT_EQ(game.bossIndex, 0);
    EXPECT_EQ(game.bossHealth, 400);
    EXPECT_EQ(game.bossDamage, 30);
    EXPECT_EQ(game.backgroundId, 0);
    EXPECT_EQ(game.upgradePoints, 0);
    // reset() leaves the rank as it was; raising it is up to the caller. The finished tutorial is
    // kept as well.
    EXPECT_EQ(game.rankId, 1);
    EXPECT_TRUE(game.isTutorComplete);

    // A restart right after the promotion finds it.
    EXPECT_EQ(game.saveCount, 1);
    expectSameSavedFields(GameData(store), game);
}

TEST(GameData, GeneralStaysGeneralWhileMissionsGoOn) {
    engine::MemoryStorage store;
    GameData game(store);
    game.rankId = 9;
    for (int mission = 2; mission <= 5; ++mission) {
        game.reset(10, 20, 20);
        // With ten ranks, 9 is the last valid index. It must not grow with the missions, since it
        // is used to index ranks just below.
        EXPECT_EQ(game.rankId, 9);
        EXPECT_EQ(game.mission, mission);
        EXPECT_EQ(game.ranks[game.rankId].name, "GENERAL");
    }
}

// The saved game with one key replaced, or left out without a replacement: what only a damaged store holds.
std::unique_ptr<engine::MemoryStorage> damagedCopy(const Storage& saved, const std::string& key,
                                                   const std::optional<Value>& replacement) {
    auto store = std::make_unique<engine::MemoryStorage>();
    // Goes through the known keys only, so the replacement takes effect only for a key in
    // kSavedKeys. An empty replacement, or a key absent from the saved store, leaves the key out
    // of the copy.
    for (const std::string& savedKey : kSavedKeys) {
        const std::optional<Value> value = savedKey == key ? replacement : saved.get(savedKey);
        if (value) store->set(savedKey, *value);
    }
    return store;
}

TEST(GameData, UnusableTankRecordLeavesItsSlotANewTankAndLoadsTheRest) {
    engine::MemoryStorage saved;
    GameData played(saved);
    playALot(played);
    played.save();

    // The new tank is built from the start values of the loaded game, not from the defaults:
    // health is 5 * 30.5 = 152.5, where a fresh game has 150. It is closed again, and all its
    // upgrades are gone.
    TankData newTank2(2, false, 0, 5 * played.startHealth, 7 * played.startDamage, 6 * played.startCrit);
    newTank2.priceUpHealth = newTank2.priceUpDamage = newTank2.priceUpCrit = 150;
    // One field is missing and one has the wrong type. Just these two fall back to a new tank's
    // values, and the rest of the record, such as its levels, is kept.
    Record patchy = played.tanks[1].toObject();
    std::erase_if(patchy.fields, [](const auto& field) { return field.first == "priceUpHealth"; });
    for (auto& field : patchy.fields) {
        if (field.first == "health") field.second = true;
    }
    TankData patched = played.tanks[1];
    patched.health = newTank2.health;
    patched.priceUpHealth = newTank2.priceUpHealth;

    const struct {
        const char* name;
        std::optional<Value> record;
        TankData expected;
    } cases[] = {
        {"missing", std::nullopt, newTank2},
        {"not a record", Value(5), newTank2},
        {"another tank's record", Value(played.tanks[2].toObject()), newTank2},
        {"fields missing or of another type", Value(patchy), patched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto store = damagedCopy(saved, "hero_2", c.record);
        GameData expected = played;
        expected.tanks[1] = c.expected;
        expectSameSavedFields(GameData(*store), expected);
    }
}

// Owns a fresh folder and deletes it with all its content at the end of the scope. Declare it
// before the stores that use its files: locals are destroyed in reverse order, so the stores close
// first.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "sb_game_data_XXXXXX").string();
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Binary mode keeps line endings untranslated, so the comparison is of the bytes on disk. A file
// that cannot be opened reads as an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The browser's store keeps every value in one JSON text: a store read back through it.
std::unique_ptr<engine::MemoryStorage> throughBrowserText(const Storage& saved) {
    engine::StoredValues values;
    for (const std::string& key : kSavedKeys) {
        if (auto value = saved.get(key)) values.emplace(key, *value);
    }
    const auto back = engine::storedValuesFromJson(engine::storedValuesToJson(values));
    EXPECT_TRUE(back);
    auto store = std::make_unique<engine::MemoryStorage>();
    // If the text does not parse, the expectation above fails and the loop runs over an empty set,
    // so there is no access to a missing value.
    for (const auto& [key, value] : back.value_or(engine::StoredValues{})) store->set(key, value);
    return store;
}

// Below the largest double an amount is saved as the double it is; at it too; beyond it as its exact text,
// and each comes back as it was, from the file store and from the browser's.
TEST(GameData, AmountsComeBackExactlyBelowAtAndBeyondTheLargestDouble) {
    const Amount largest = std::numeric_limits<double>::max();
    // The amounts go both into values of their own and into a field of a tank's record, as both
    // ways of saving must follow the same rule. Here largest * 1.5 is about 2.7e308, just past the
    // limit.
    const struct {
        const char* name;
        Amount money, bossHealth, health;
        bool isText;
    } cases[] = {
        {"below", 81.39000000000001, 400 * 1.5 * 1.5, 30 * 1.1, false},
        {"at", largest, largest, largest, false},
        {"beyond", Amount::scientific(1.5, 400), largest * 1.5, Amount::scientific(1.2345, 1'000'000'000'000'000),
         true},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, so none starts from the save of the one before.
        const std::string path = folder.file(std::string(c.name) + ".db");
        std::unique_ptr<Storage> store = engine::openStorage(path);
        GameData played(*store);
        playALot(played);
        played.money = c.money;
        played.bossHealth = c.bossHealth;
        played.tanks[1].health = c.health;
        played.save();

        // Looks at the raw value in the store, because a loaded GameData would not show whether
        // the amount was written as a number or as text.
        const std::optional<Value> money = store->get("money");
        ASSERT_TRUE(money);
        EXPECT_EQ(std::holds_alternative<std::string>(*money), c.isText);
        if (c.isText) {
            EXPECT_EQ(std::get<std::string>(*money), "1.5e400");
        }
        const std::optional<Record> tank = store->getRecord("hero_2");
        ASSERT_TRUE(tank);
        EXPECT_EQ(tank->field<std::string>("health").has_value(), c.isText);

        store = engine::openStorage(path);
        expectSameSavedFields(GameData(*store), played);
        expectSameSavedFields(GameData(*throughBrowserText(*store)), played);
    }
}

// A save of the version before amounts loads as it was, and saved again is the same file, byte for byte.
TEST(GameData, ASaveFromBeforeAmountsLoadsAndSavesBackTheSameBytes) {
    TempFolder folder;
    const std::string fixture = std::string(SB_FIXTURES) + "/saves/before_amounts.db";
    const std::string copy = folder.file("save.db");
    // The store is opened on a copy, so the fixture keeps its bytes for the comparison at the end.
    fs::copy_file(fixture, copy);
    std::unique_ptr<Storage> store = engine::openStorage(copy);
    const GameData loaded(*store);
    EXPECT_EQ(loaded.money, 81.39000000000001);
    EXPECT_EQ(loaded.startDamage, 0.1 + 0.2);
    EXPECT_EQ(loaded.bossDamage, 227.8125);
    EXPECT_EQ(loaded.tanks[1].health, 181.50000000000003);
    // The largest double is still a plain number in the save and must not be taken for infinity.
    EXPECT_EQ(loaded.tanks[2].crit, std::numeric_limits<double>::max());
    EXPECT_EQ(loaded.tanks[1].lvlCrit, 4);
    EXPECT_EQ(loaded.maxHeroLevel, 60);

    const std::string resaved = folder.file("resaved.db");
    {
        std::unique_ptr<Storage> fresh = engine::openStorage(resaved);
        GameData again(*fresh);
        again.tanks = loaded.tanks;
        again.rankId = loaded.rankId;
        again.money = loaded.money;
        again.startHealth = loaded.startHealth;
        again.startDamage = loaded.startDamage;
        again.startCrit = loaded.startCrit;
        again.maxHeroLevel = loaded.maxHeroLevel;
        again.bossIndex = loaded.bossIndex;
        again.bossDamage = loaded.bossDamage;
        again.bossHealth = loaded.bossHealth;
        again.backgroundId = loaded.backgroundId;
        again.level = loaded.level;
        again.mission = loaded.mission;
        again.isTutorComplete = loaded.isTutorComplete;
        ASSERT_TRUE(again.save());
    }
    EXPECT_EQ(readBytes(resaved), readBytes(fixture));
}

// A saved amount that is no number (or infinite, as the boss of an earlier version could become) makes the
// save unusable: it is set aside, never read as 0, and a new game starts.
TEST(GameData, AnAmountThatDoesNotParseSetsTheSaveAsideForANewGame) {
    engine::MemoryStorage saved;
    GameData played(saved);
    playALot(played);
    played.save();
    Record badTank = played.tanks[2].toObject();
    for (auto& field : badTank.fields) {
        // The text starts with a number, but a text has to parse to its end. One such field in one
        // tank is enough to give up the whole save, while a value of a wrong type costs only
        // itself.
        if (field.first == "crit") field.second = std::string("12 coins");
    }
    const struct {
        const char* key;
        Value value;
    } cases[] = {
        {"money", std::string("lots")},
        {"money", std::string("1.5e400x")},
        {"bossHealth", std::numeric_limits<double>::infinity()},
        {"bossDamage", std::nan("")},
        {"startHealth", std::string("inf")},
        {"hero_3", badTank},
    };
    engine::MemoryStorage fresh;
    const GameData newGame(fresh);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto store = damagedCopy(saved, c.key, c.value);
        const GameData loaded(*store);
        expectSameSavedFields(loaded, newGame);
        EXPECT_FALSE(loaded.isExistSave);
        // Loading already changes the store: the flag is gone, so the next start finds no save
        // either.
        EXPECT_FALSE(store->get("isExistSave")) << "set aside";
    }

    // A file is kept beside the new one, as a damaged file is.
    TempFolder folder;
    const std::string path = folder.file("save.db");
    {
        std::unique_ptr<Storage> store = engine::openStorage(path);
        GameData game(*store);
        playALot(game);
        game.save();
        store->set("money", std::string("lots"));
    }
    std::unique_ptr<Storage> store = engine::openStorage(path);
    // The GameData built here reads the bad amount and so sets the file aside. The check of the
    // damaged file has to come after it.
    expectSameSavedFields(GameData(*store), newGame);
    EXPECT_EQ(engine::openStorage(path + ".damaged-1")->get("money"), Value(std::string("lots")));
}

TEST(GameData, WrongTypedValueReadsAsZeroOrFalse) {
    engine::MemoryStorage saved;
    GameData played(saved);
    playALot(played);
    played.save();

    // A type that does not fit clears that one value and the rest of the save loads. Whole numbers
    // and decimals are separate types in a store, so an int 5 in the money field reads as 0 too.
    const struct {
        const char* key;
        Value value;
        void (*clear)(GameData&);
    } cases[] = {
        {"money", true, [](GameData& g) { g.money = 0; }},
        {"bossHealth", Record{}, [](GameData& g) { g.bossHealth = 0; }},
        {"startCrit", 12, [](GameData& g) { g.startCrit = 0; }},
        {"money", 5, [](GameData& g) { g.money = 0; }},
        {"maxHeroLevel", false, [](GameData& g) { g.maxHeroLevel = 0; }},
        {"isTutorComplete", 1, [](GameData& g) { g.isTutorComplete = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto store = damagedCopy(saved, c.key, c.value);
        GameData expected = played;
        c.clear(expected);
        expectSameSavedFields(GameData(*store), expected);
    }
}

// A whole number stored as a decimal (a hand-edited or damaged store) truncates toward zero, as every store
// into an int does, rather than reading as 0.
TEST(GameData, ADecimalInAWholeNumberFieldTruncatesTowardZero) {
    engine::MemoryStorage saved;
    GameData played(saved);
    playALot(played);
    played.save();
    Record decimalTank = played.tanks[0].toObject();
    for (auto& field : decimalTank.fields) {
        if (field.first == "lvlCrit") field.second = 5.5;
    }
    const struct {
        const char* key;
        Value value;
        void (*expect)(GameData&);
    } cases[] = {
        {"maxHeroLevel", 24.7, [](GameData& g) { g.maxHeroLevel = 24; }},
        {"mission", 3.0, [](GameData& g) { g.mission = 3; }},
        {"rankId", 2.9, [](GameData& g) { g.rankId = 2; }},
        {"level", -2.7, [](GameData& g) { g.level = -2; }},
        {"bossIndex", 1e20, [](GameData& g) { g.bossIndex = std::numeric_limits<int>::max(); }},
        {"hero_1", decimalTank, [](GameData& g) { g.tanks[0].lvlCrit = 5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto store = damagedCopy(saved, c.key, c.value);
        GameData expected = played;
        c.expect(expected);
        expectSameSavedFields(GameData(*store), expected);
    }
}

}  // namespace
