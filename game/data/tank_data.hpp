#pragma once

#include <string>

#include "data/data_fields.hpp"
#include "engine/storage/value.hpp"
#include "tools/amount.hpp"

// One player tank: its stats, upgrade levels and prices, and where it stands.
struct TankData {
    TankData(int tankId, bool open, int startLevel, Amount startHealth, Amount startDamage, Amount startCrit);

    int id;
    bool isOpen;
    int level;
    Amount health;
    Amount damage;
    Amount crit;
    Amount currentHealth = 0;
    Amount priceUpHealth = 10;
    Amount priceUpDamage = 10;
    Amount priceUpCrit = 10;
    int lvlHealth = 1;
    int lvlDamage = 1;
    int lvlCrit = 1;
    std::string img;
    double x = 0;
    double y = 0;

    // The saved tank record: twelve fields; currentHealth and the fixed data are not in it.
    engine::Record toObject() const;
    // The same, written over a record of an earlier save in place.
    void writeTo(engine::Record& record) const;
    // `base` is what the slot holds when the record cannot be used: a field that the record lacks or holds
    // with another type keeps base's value, and a record of another tank's id is ignored whole. A decimal in
    // a whole-number field truncates; an amount that cannot be read sets `damaged`.
    static TankData fromObject(const engine::Record& record, TankData base, bool& damaged);
    // Fills img, x and y from the id; any other id than 1 to 3 gets no image and no place.
    static TankData& addConstData(TankData& tank);
};

// Every number and flag field of a tank, the saved ones first; the saved ones, in this order, make up its record
// in the store.
inline constexpr DataField<TankData> kTankFields[] = {
    {"id", &TankData::id},
    {"isOpen", &TankData::isOpen},
    {"level", &TankData::level},
    {"health", &TankData::health},
    {"damage", &TankData::damage},
    {"crit", &TankData::crit},
    {"priceUpHealth", &TankData::priceUpHealth},
    {"priceUpDamage", &TankData::priceUpDamage},
    {"priceUpCrit", &TankData::priceUpCrit},
    {"lvlHealth", &TankData::lvlHealth},
    {"lvlDamage", &TankData::lvlDamage},
    {"lvlCrit", &TankData::lvlCrit},
    {"currentHealth", &TankData::currentHealth, false},
    {"x", &TankData::x, false},
    {"y", &TankData::y, false},
};
