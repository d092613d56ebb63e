/*
 * Applies the game's rules to one record: upgrades, tanks, damage, healing, coins, bosses, areas
 * and ranks. Callers ask for amounts and report what happened; the methods read or change record_
 * and emit a Moment for the events that others may follow. Purchases and changeArea save before
 * their moment goes out, while saveIfChanged writes only when something is unsaved. killBoss moves
 * the record on to the next area, and changeArea saves it and announces the change.
 */
#include "model/game_model.hpp"

#include "data/save_code.hpp"

#include <algorithm>

#include "engine/platform/ads/ad_service.hpp"
#include "engine/storage/memory_storage.hpp"
#include "model/rank_ladder.hpp"

namespace {

// Each upgrade raises the stat and its price by 10 %.
constexpr double kUpgradeGrowth = 1.1;
constexpr double kTapShare = 0.25;
constexpr double kCoinShare = 1.0 / 50;
constexpr double kEnemyHealthShare = 0.1;
constexpr double kEnemyDamageShare = 0.6;
constexpr double kRocketShare = 0.1;
// Boss health and damage grow by half with each area, so three areas turn 1000 into 3375. Enemies,
// rockets and coins are shares of these two and grow with them.
constexpr double kAreaGrowth = 1.5;
constexpr int kBossCount = 5;
constexpr int kBackgroundCount = 3;

// Pointers to members, so that one piece of code serves all three stats on whichever tank it is
// given.
struct StatFields {
    int TankData::*level;
    Amount TankData::*price;
    Amount TankData::*value;
};

constexpr StatFields fieldsOf(GameModel::Stat stat) {
    switch (stat) {
        case GameModel::Stat::Damage:
            return {&TankData::lvlDamage, &TankData::priceUpDamage, &TankData::damage};
        case GameModel::Stat::Crit:
            return {&TankData::lvlCrit, &TankData::priceUpCrit, &TankData::crit};
        // Leaves the switch for the return below, so that every path gives back a value.
        case GameModel::Stat::Health:
            break;
    }
    return {&TankData::lvlHealth, &TankData::priceUpHealth, &TankData::health};
}

// A saved index from a damaged or edited store is taken round into range rather than trusted.
int wrapped(int index, int count) { return (index % count + count) % count; }

}  // namespace

GameModel::GameModel(engine::Storage& store, engine::AdService* ads) : record_(store), ads_(ads) {}

// record_ is built over *ownStore_, so ownStore_ has to be declared before it in the class; that
// order also keeps the store alive until the record is gone.
GameModel::GameModel(const GameData& record, std::unique_ptr<engine::Storage> ownStore)
    : ownStore_(std::move(ownStore)), record_(record, *ownStore_), ads_(nullptr) {}

GameModel::~GameModel() = default;

// The copy starts from this record but saves to memory and has no ad service, so playing it on
// leaves this model's store alone.
std::unique_ptr<GameModel> GameModel::detachedCopy() const {
    return std::unique_ptr<GameModel>(new GameModel(record_, std::make_unique<engine::MemoryStorage>()));
}

Amount GameModel::upgradePrice(std::size_t slot, Stat stat) const { return tank(slot).*fieldsOf(stat).price; }

Amount GameModel::statValue(std::size_t slot, Stat stat) const { return tank(slot).*fieldsOf(stat).value; }

bool GameModel::isAtCap(std::size_t slot, Stat stat) const {
    return tank(slot).*fieldsOf(stat).level >= record_.maxHeroLevel;
}

bool GameModel::upgrade(std::size_t slot, Stat stat) {
    const StatFields fields = fieldsOf(stat);
    TankData& data = record_.tanks.at(slot);
    Amount& price = data.*fields.price;
    // Two presses between frames would reach past the cap before the panel takes the button away.
    if (!canAfford(price) || isAtCap(slot, stat)) return false;
    // Taken before the value grows, so that a health upgrade keeps the tank as full as it was: 100
    // of 200 becomes 110 of 220.
    const Amount share = data.currentHealth / data.health;
    data.*fields.level += 1;
    // Paid before the price grows, since price refers to the field itself: at 100 the tank's
    // upgrade takes 100 coins and then costs 110.
    record_.money -= price;
    price *= kUpgradeGrowth;
    data.*fields.value *= kUpgradeGrowth;
    if (stat == Stat::Health) data.currentHealth = share * data.health;
    // A purchase is never lost, however the run ends.
    save();
    moments.emit(Moment::Purchase);
    return true;
}

// The price list starts at slot 1, whose price is entry 0; slot 0 has no price and must not be
// asked for.
int GameModel::tankPrice(std::size_t slot) const { return record_.priceTanks.at(slot - 1); }

bool GameModel::buyTank(std::size_t slot) {
    const int cost = tankPrice(slot);
    if (!canAfford(cost)) return false;
    record_.money -= cost;
    record_.tanks.at(slot).isOpen = true;
    save();
    moments.emit(Moment::Purchase);
    return true;
}

// Open tanks add up whether or not they are fighting: damages of 40 and 20 give 10 + 5 = 15.
Amount GameModel::tapDamage() const {
    Amount damage = 0;
    for (const TankData& data : record_.tanks)
        if (data.isOpen) damage += data.damage * kTapShare;
    return damage;
}

Amount GameModel::shotDamage(std::size_t slot, bool isCritical) const {
    return isCritical ? tank(slot).crit : tank(slot).damage;
}

void GameModel::enterBattle(std::size_t slot) {
    TankData& data = record_.tanks.at(slot);
    data.currentHealth = data.health;
}

// Health is not stopped at 0, so readers must test for 0 or less, as SkillButton does.
void GameModel::hurtTank(std::size_t slot, Amount amount) { record_.tanks.at(slot).currentHealth -= amount; }

// share is the part of full health regained per second: 0.1 of 200 over half a second adds 10, and
// never past full.
void GameModel::healTank(std::size_t slot, double share, double dt) {
    TankData& data = record_.tanks.at(slot);
    data.currentHealth = std::min(data.currentHealth + data.health * share * dt, data.health);
}

Amount GameModel::enemyHealth() const { return record_.bossHealth * kEnemyHealthShare; }

Amount GameModel::enemyDamage() const { return record_.bossDamage * kEnemyDamageShare; }

int GameModel::nextBoss() {
    // Written back in range, so later readers see the same boss: a stored 7 becomes 2 and -1
    // becomes 4.
    record_.bossIndex = wrapped(record_.bossIndex, kBossCount);
    moments.emit(Moment::BossArrives);
    return record_.bossIndex;
}

Amount GameModel::rocketDamage() const { return record_.bossDamage * kRocketShare; }

Amount GameModel::payKill() {
    // After a boss's death this is already the next area's boss.
    const Amount coins = record_.bossHealth * kCoinShare;
    record_.money += coins;
    ++kills_;
    moments.emit(Moment::CoinsPaid);
    return coins;
}

void GameModel::killBoss() {
    // Wrapped once before the step too, so that adding 1 cannot overflow a huge stored index. The
    // last boss, 4, is followed by 0.
    record_.bossIndex = wrapped(wrapped(record_.bossIndex, kBossCount) + 1, kBossCount);
    record_.bossDamage *= kAreaGrowth;
    record_.bossHealth *= kAreaGrowth;
    record_.level += 1;
    // The new area's landscape belongs to the record at once, though it shows only once the screen is black:
    // a save while the screen fades (the player leaving) then holds the area with its own landscape.
    record_.backgroundId = wrapped(background() + 1, kBackgroundCount);
    if (ads_) ads_->showInterstitial();
}

// Not const, because it also puts the corrected index back into the record.
int GameModel::background() {
    record_.backgroundId = wrapped(record_.backgroundId, kBackgroundCount);
    return record_.backgroundId;
}

void GameModel::changeArea() {
    save();
    moments.emit(Moment::AreaCleared);
}

bool GameModel::isPromotionOffered() const { return rank_ladder::isOffered(record_); }

const RankData& GameModel::rank() const { return rank_ladder::rankAt(record_, record_.rankId); }

const RankData& GameModel::nextRank() const {
    return rank_ladder::rankAt(record_, rank_ladder::promoted(record_, record_.rankId));
}

// Sets the points rather than adding them, so offering twice gives no extra.
void GameModel::offerPoints() { record_.upgradePoints = rank_ladder::kPointsPerPromotion; }

bool GameModel::takePoint() {
    if (record_.upgradePoints <= 0) return false;
    --record_.upgradePoints;
    return true;
}

// Meant for a point that takePoint gave out, since no upper limit is kept here.
void GameModel::returnPoint() { ++record_.upgradePoints; }

void GameModel::promote(int healthPoints, int damagePoints, int critPoints) {
    // Uses the same step as nextRank, so the rank gained is the one that was shown.
    record_.rankId = rank_ladder::promoted(record_, record_.rankId);
    const int bonus = rank_ladder::kBonusPerPoint;
    record_.reset(healthPoints * bonus, damagePoints * bonus, critPoints * bonus);
    moments.emit(Moment::Promotion);
}

void GameModel::completeTutorial() { record_.isTutorComplete = true; }

void GameModel::saveIfChanged() {
    if (record_.hasUnsavedChanges()) save();
}

std::string GameModel::loadSaveCode(engine::Storage& aside, std::string_view code) {
    return save_code::load(record_, aside, code);
}

bool GameModel::save() { return record_.save(); }

bool GameModel::saveAndWait() { return record_.saveAndWait(); }
