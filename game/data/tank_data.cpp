/*
 * Builds a tank, gives it the fixed image and place of its id, and moves its saved fields to and
 * from a store record. Writing and reading both walk kTankFields and skip entries not marked as
 * saved, so that table alone decides what a record holds.
 */
#include "data/tank_data.hpp"

#include <cstddef>

#include "data/data_fields.hpp"

namespace {

struct TankPlace {
    int id;
    const char* img;
    double x;
    double y;
};

constexpr TankPlace kTankPlaces[] = {
    {1, "tanks/hero_1", 350, 320},
    {2, "tanks/hero_2", 140, 230},
    {3, "tanks/hero_3", 180, 450},
};

}  // namespace

TankData::TankData(int tankId, bool open, int startLevel, Amount startHealth, Amount startDamage, Amount startCrit)
    : id(tankId), isOpen(open), level(startLevel), health(startHealth), damage(startDamage), crit(startCrit) {
    addConstData(*this);
}

engine::Record TankData::toObject() const {
    engine::Record record;
    writeTo(record);
    return record;
}

void TankData::writeTo(engine::Record& record) const {
    // Counts saved fields only, so skipped table entries leave no gaps in the record.
    std::size_t next = 0;
    for (const DataField<TankData>& saved : kTankFields) {
        if (!saved.isSaved) continue;
        if (next == record.fields.size()) record.fields.emplace_back();
        // A named pair rather than a structured binding: Clang 14 cannot capture one in a lambda.
        auto& entry = record.fields[next++];
        entry.first = saved.key;
        std::visit([&](auto field) { entry.second = storedValue<engine::Scalar>(this->*field); }, saved.member);
    }
    // Drops what a longer earlier record still has behind the last field.
    record.fields.resize(next);
}

TankData TankData::fromObject(const engine::Record& record, TankData base, bool& damaged) {
    int id = base.id;
    readStored(record.find("id"), id);
    if (id != base.id) return base;
    for (const DataField<TankData>& saved : kTankFields) {
        if (!saved.isSaved) continue;
        std::visit(
            [&](auto field) {
                // readStored stands before the || so that it runs for every field; with `damaged`
                // first, one bad amount would keep all later fields from being read.
                damaged = readStored(record.find(saved.key), base.*field) == StoredRead::damaged || damaged;
            },
            saved.member);
    }
    return base;
}

TankData& TankData::addConstData(TankData& tank) {
    for (const TankPlace& place : kTankPlaces) {
        if (place.id == tank.id) {
            tank.img = place.img;
            tank.x = place.x;
            tank.y = place.y;
        }
    }
    return tank;
}
