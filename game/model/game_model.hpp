#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "data/game_data.hpp"
#include "engine/core/signal.hpp"
#include "engine/storage/storage.hpp"

namespace engine {
class AdService;
}

// The game's rules over the one record of the run: what things cost, what a tap, a shot and a kill are worth,
// how a boss kill moves the campaign on, the promotion, and when the game is saved. Widgets, units and
// effects read the record through data() and ask for every change here; nothing else writes it.
class GameModel {
public:
    enum class Stat { Damage, Crit, Health };
    // What the player hears of the rules: coins paid for a kill, a purchase in the hangar, a boss sent,
    // an area left for the next, a promotion.
    enum class Moment { CoinsPaid, Purchase, BossArrives, AreaCleared, Promotion };

    // A new game, then the saved game if `store` holds one. `ads` (may be null) is asked for an advertisement
    // after every boss kill.
    GameModel(engine::Storage& store, engine::AdService* ads);
    ~GameModel();
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    // Emitted after the change it names has been made.
    engine::Signal<Moment> moments;

    const GameData& data() const { return record_; }
    const TankData& tank(std::size_t slot) const { return record_.tanks.at(slot); }
    // The harness's `set` and the tests' set-up write fields directly; the game itself never does.
    GameData& harnessRecord() { return record_; }

    // A copy of this model over a store of its own that lasts as long as the copy, with no advertisements:
    // a battle that a promotion is replacing fights on against it, so that it changes nothing of the new
    // mission.
    std::unique_ptr<GameModel> detachedCopy() const;

    // The hangar.
    Amount upgradePrice(std::size_t slot, Stat stat) const;
    Amount statValue(std::size_t slot, Stat stat) const;
    bool isAtCap(std::size_t slot, Stat stat) const;
    bool canAfford(Amount price) const { return record_.money >= price; }
    // One level more of `stat`: the stat and its price grow by 10 %, and a tank keeps its share of health
    // through a larger maximum; saved at once. False, and nothing changes, when the price is too dear or the
    // level capped.
    bool upgrade(std::size_t slot, Stat stat);
    int tankPrice(std::size_t slot) const;
    // Unlocks the tank in `slot` (1 or 2) for its price, saved at once; false when it is too dear.
    bool buyTank(std::size_t slot);

    // The battle.
    // A tap hurts by a quarter of the damage of every open tank.
    Amount tapDamage() const;
    Amount shotDamage(std::size_t slot, bool isCritical) const;
    // A tank enters every battle at full health.
    void enterBattle(std::size_t slot);
    void hurtTank(std::size_t slot, Amount amount);
    // Heals `share` of the full health per second over `dt`, never above full.
    void healTank(std::size_t slot, double share, double dt);
    Amount enemyHealth() const;
    Amount enemyDamage() const;
    Amount bossHealth() const { return record_.bossHealth; }
    Amount bossDamage() const { return record_.bossDamage; }
    // The boss to send next, 0 to 4; a saved index out of range is taken round into it.
    int nextBoss();
    // What one rocket does to every enemy on the field.
    Amount rocketDamage() const;
    // A kill pays a fiftieth of the next boss's health; returns the coins paid.
    Amount payKill();
    // Enemies and bosses destroyed in this run (not saved).
    int kills() const { return kills_; }
    // The boss is dead: the next boss and area with its background, boss health and damage up by half, an
    // advertisement.
    void killBoss();
    // The background shown, 0 to 2; a saved id out of range is taken round into it.
    int background();
    // The level change at full black, when the new background shows: the save.
    void changeArea();

    // The promotion.
    bool isPromotionOffered() const;
    const RankData& rank() const;
    const RankData& nextRank() const;
    // The offer is taken: ten points to place.
    void offerPoints();
    int pointsLeft() const { return record_.upgradePoints; }
    // One point from the pool onto a stat; false when the pool is empty.
    bool takePoint();
    void returnPoint();
    // The next rank (GENERAL stays) and the campaign restarted with 5 per placed point on the start values;
    // the new state is saved at once.
    void promote(int healthPoints, int damagePoints, int critPoints);

    void completeTutorial();

    // The wall clock (UTC ms) each save is stamped with.
    void setWallClock(std::function<std::int64_t()> clock) { record_.wallClock = std::move(clock); }

    // Writes the whole record to the store; false when the store did not take it.
    bool save();
    // The 30 s save: only when something saved has changed since the last save or load.
    void saveIfChanged();
    // Load of a save code, once the player has confirmed: the record as it stands kept in `aside`, then the
    // code's game saved and loaded. Why not, changing nothing, when the code is refused.
    std::string loadSaveCode(engine::Storage& aside, std::string_view code);
    // The same, waiting until the store has it: for leaving, when the process may be gone next.
    bool saveAndWait();

private:
    GameModel(const GameData& record, std::unique_ptr<engine::Storage> ownStore);

    std::unique_ptr<engine::Storage> ownStore_;
    GameData record_;
    engine::AdService* ads_;
    int kills_ = 0;
};
