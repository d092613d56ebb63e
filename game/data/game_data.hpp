#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "data/data_fields.hpp"
#include "data/rank_data.hpp"
#include "data/tank_data.hpp"
#include "engine/storage/storage.hpp"

// The one record of all progress, saved to and loaded from the run's store.
class GameData {
public:
    // A new game, then the saved game if the store holds one.
    explicit GameData(engine::Storage& storage);
    // The same record over another store; nothing is read from or written to it yet.
    GameData(const GameData& record, engine::Storage& storage);
    // A copy writes into the same store as the original.
    GameData(const GameData&) = default;
    GameData& operator=(const GameData&) = delete;

    void init();
    void initConst();
    // Writes every saved field as one atomic batch, so the store always holds one whole saved game; false
    // when the store did not take it.
    bool save();
    // A save that waits until the store has it (another thread may write it): for leaving, when the process
    // may be gone next.
    bool saveAndWait();
    void load();
    // The saved form of the record as it stands: the tank records, the saved fields and isExistSave, in the
    // order a save writes them; written over an earlier form in place.
    void writeSavedForm(std::vector<engine::Storage::Entry>& entries) const;
    // Another game in the saved form (a save code's): written to the store, then loaded as a start loads a
    // save. False, changing nothing, when the store does not take it.
    bool replaceWith(std::span<const engine::Storage::Entry> savedForm);
    // Whether the saved form differs from the one last saved or loaded.
    bool hasUnsavedChanges();
    // The promotion restart; it saves at once, so a promotion survives a restart right after it.
    void reset(Amount healthBonus, Amount damageBonus, Amount critBonus);

    std::vector<TankData> tanks;
    Amount money = 0;
    int mission = 0;
    int level = 0;
    int rankId = 0;
    std::vector<RankData> ranks;
    Amount startHealth = 0;
    Amount startDamage = 0;
    Amount startCrit = 0;
    int maxHeroLevel = 0;
    int upgradePoints = 0;
    std::array<int, 2> priceTanks{999, 15000};
    int bossIndex = 0;
    Amount bossHealth = 0;
    Amount bossDamage = 0;
    int backgroundId = 0;
    bool isTutorComplete = false;
    bool isExistSave = false;

    // The wall clock a save is stamped with, UTC milliseconds; without one a save has no time.
    std::function<std::int64_t()> wallClock;
    // When the save that was loaded was made, UTC milliseconds; none for no save or one without its time.
    std::optional<std::int64_t> savedAt;

    // Saves handed to the store.
    int saveCount = 0;
    // Writes that reached the store since the run began, for the QA harness; waits for one still being written.
    int storedSaves() const { return storage_->commitCount(); }

private:
    // The new-mission tank of a slot (0 to 2), from the current start values.
    TankData newTank(int index) const;

    engine::Storage* storage_;
    // The last save's batch (or the form loaded), reused by the next.
    std::vector<engine::Storage::Entry> saveBatch_;
    // The form as it stands, to compare with the last save's.
    std::vector<engine::Storage::Entry> current_;
};

// Every number and flag field of the game state, the saved ones first in the order a save writes them (after
// the three tank records). isExistSave is written on its own, last, as the mark that a save exists.
inline constexpr DataField<GameData> kGameDataFields[] = {
    {"rankId", &GameData::rankId},
    {"money", &GameData::money},
    {"startHealth", &GameData::startHealth},
    {"startDamage", &GameData::startDamage},
    {"startCrit", &GameData::startCrit},
    {"maxHeroLevel", &GameData::maxHeroLevel},
    {"bossIndex", &GameData::bossIndex},
    {"bossDamage", &GameData::bossDamage},
    {"bossHealth", &GameData::bossHealth},
    {"backgroundId", &GameData::backgroundId},
    {"level", &GameData::level},
    {"mission", &GameData::mission},
    {"isTutorComplete", &GameData::isTutorComplete},
    {"upgradePoints", &GameData::upgradePoints, false},
    {"isExistSave", &GameData::isExistSave, false},
};
