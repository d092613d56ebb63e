#include "data/game_data.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/data_fields.hpp"

namespace {

struct RankRow {
    const char* name;
    const char* imgPath;
};

constexpr RankRow kRanks[] = {
    {"PRIVATE", "ranks/rank_1"},  {"CORPORAL", "ranks/rank_2"}, {"SERGEANT", "ranks/rank_3"},
    {"OFFICER", "ranks/rank_4"},  {"CAPTAIN", "ranks/rank_5"},  {"BRIGADIER", "ranks/rank_6"},
    {"COLONEL", "ranks/rank_7"},  {"MAJOR", "ranks/rank_8"},    {"LIEUTENANT", "ranks/rank_9"},
    {"GENERAL", "ranks/rank_10"},
};

// A new mission's tanks: factors on the start values and on the base upgrade price of 10.
struct NewTank {
    int id;
    bool isOpen;
    double healthFactor;
    double damageFactor;
    double critFactor;
    double priceFactor;
};

constexpr NewTank kNewTanks[] = {
    {1, true, 1, 1, 1, 1},
    {2, false, 5, 7, 6, 15},
    {3, false, 14, 10, 10, 40},
};

constexpr const char* kTankKeys[] = {"hero_1", "hero_2", "hero_3"};

constexpr const char* kExistSaveKey = "isExistSave";
// The save's time, written with it but kept out of the saved form: a save code carries no time, and a save
// differs from the last only if the game does.
constexpr const char* kSavedAtKey = "savedAt";

}  // namespace

GameData::GameData(engine::Storage& storage) : storage_(&storage) {
    for (const RankRow& rank : kRanks) ranks.push_back({rank.name, rank.imgPath});
    init();
    load();
    writeSavedForm(saveBatch_);
    // Made now, so that comparing it in play allocates nothing.
    writeSavedForm(current_);
}

GameData::GameData(const GameData& record, engine::Storage& storage) : GameData(record) { storage_ = &storage; }

void GameData::init() {
    startHealth = 30;
    startDamage = 4;
    startCrit = 12;
    maxHeroLevel = 24;
    money = 0;
    mission = 1;
    isTutorComplete = false;
    rankId = 0;
    initConst();
}

void GameData::initConst() {
    tanks.clear();
    for (int index = 0; index < static_cast<int>(std::size(kNewTanks)); ++index) {
        tanks.push_back(newTank(index));
    }
    level = 1;
    bossIndex = 0;
    bossDamage = 30;
    bossHealth = 400;
    backgroundId = 0;
    upgradePoints = 0;
}

TankData GameData::newTank(int index) const {
    const NewTank& row = kNewTanks[index];
    TankData tank(row.id, row.isOpen, 0, row.healthFactor * startHealth, row.damageFactor * startDamage,
                  row.critFactor * startCrit);
    tank.priceUpHealth *= row.priceFactor;
    tank.priceUpDamage *= row.priceFactor;
    tank.priceUpCrit *= row.priceFactor;
    return tank;
}

void GameData::writeSavedForm(std::vector<engine::Storage::Entry>& entries) const {
    const auto isSaved = [](const DataField<GameData>& field) { return field.isSaved; };
    entries.resize(
        std::size(kTankKeys) +
        static_cast<std::size_t>(std::count_if(std::begin(kGameDataFields), std::end(kGameDataFields), isSaved)) +
        1);
    std::size_t next = 0;
    for (std::size_t index = 0; index < std::size(kTankKeys); ++index) {
        engine::Storage::Entry& entry = entries[next++];
        entry.key = kTankKeys[index];
        if (!std::holds_alternative<engine::Record>(entry.value)) entry.value = engine::Record{};
        tanks[index].writeTo(std::get<engine::Record>(entry.value));
    }
    for (const DataField<GameData>& saved : kGameDataFields) {
        if (!saved.isSaved) continue;
        engine::Storage::Entry& entry = entries[next++];
        entry.key = saved.key;
        std::visit([&](auto field) { entry.value = storedValue<engine::Value>(this->*field); }, saved.member);
    }
    entries[next].key = kExistSaveKey;
    entries[next].value = true;
}

bool GameData::save() {
    // The batch is written over the previous save's in place, so that a save allocates nothing.
    writeSavedForm(saveBatch_);
    if (wallClock) saveBatch_.push_back({kSavedAtKey, static_cast<double>(wallClock())});
    if (!storage_->write(saveBatch_)) return false;
    isExistSave = true;
    ++saveCount;
    return true;
}

bool GameData::replaceWith(std::span<const engine::Storage::Entry> savedForm) {
    if (!storage_->write(savedForm)) return false;
    ++saveCount;
    init();
    load();
    writeSavedForm(saveBatch_);
    return true;
}

bool GameData::hasUnsavedChanges() {
    writeSavedForm(current_);
    const auto savedForm =
        saveBatch_.begin() + static_cast<std::ptrdiff_t>(std::min(saveBatch_.size(), current_.size()));
    return !std::equal(current_.begin(), current_.end(), saveBatch_.begin(), savedForm,
                       [](const engine::Storage::Entry& a, const engine::Storage::Entry& b) {
                           return a.key == b.key && a.value == b.value;
                       });
}

bool GameData::saveAndWait() { return save() && storage_->flush(); }

// A value that is missing or of another type reads as 0 or false. Only a damaged store lacks a tank record:
// a slot whose record is missing or of another tank gets the new-mission tank of the loaded start values, and
// a field missing from a record keeps that new tank's value, so a damaged save still loads all it holds. An
// amount that cannot be read at all (not a number, or infinite) makes the whole save unusable: it is set
// aside as a damaged file is, and a new game starts.
void GameData::load() {
    savedAt.reset();
    if (!storage_->getBool(kExistSaveKey, false)) return;
    isExistSave = true;
    // A time beyond what a clock can read is no time.
    constexpr double kLatestTime = 0x1p62;
    const double time = storage_->getDouble(kSavedAtKey, std::nan(""));
    if (std::isfinite(time) && std::abs(time) < kLatestTime) savedAt = static_cast<std::int64_t>(time);
    bool damaged = false;
    for (const DataField<GameData>& saved : kGameDataFields) {
        if (!saved.isSaved) continue;
        std::visit(
            [&](auto field) {
                const std::optional<engine::Value> value = storage_->get(saved.key);
                const StoredRead read = readStored(value ? &*value : nullptr, this->*field);
                if (read == StoredRead::missing) this->*field = {};
                damaged = damaged || read == StoredRead::damaged;
            },
            saved.member);
    }
    for (int index = 0; index < static_cast<int>(std::size(kTankKeys)); ++index) {
        const std::optional<engine::Record> record = storage_->getRecord(kTankKeys[index]);
        tanks[index] = record ? TankData::fromObject(*record, newTank(index), damaged) : newTank(index);
    }
    upgradePoints = 0;
    if (!damaged) return;
    storage_->setAside();
    init();
    isExistSave = false;
}

void GameData::reset(Amount healthBonus, Amount damageBonus, Amount critBonus) {
    startHealth += healthBonus;
    startDamage += damageBonus;
    startCrit += critBonus;
    maxHeroLevel = truncateToInt(maxHeroLevel * 1.6);
    level = 1;
    money = 0;
    mission = mission + 1;
    initConst();
    save();
}
