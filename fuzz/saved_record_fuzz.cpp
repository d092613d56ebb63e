// A saved tank record as the file store returns it: any stored text gives each slot a usable tank, and what
// the game writes back reads back the same, amounts beyond the double range included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/tank_data.hpp"
#include "engine/storage/stored_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = engine::decodeRecord(text);
    if (!record) return 0;
    for (int id = 1; id <= 3; ++id) {
        bool damaged = false;
        const TankData tank = TankData::fromObject(*record, TankData(id, id == 1, 0, 30, 4, 12), damaged);
        // A record of another tank's id is ignored whole: a slot never changes hands.
        if (tank.id != id) std::abort();
        // What an amount's text holds survives the trip back whole.
        bool damagedAgain = false;
        const TankData again = TankData::fromObject(tank.toObject(), tank, damagedAgain);
        if (damagedAgain || !(again.health == tank.health) || !(again.crit == tank.crit)) std::abort();
        const engine::Record written = tank.toObject();
        const auto readBack = engine::decodeRecord(engine::encodeRecord(written));
        if (!readBack || engine::encodeRecord(*readBack) != engine::encodeRecord(written)) std::abort();
    }
    return 0;
}
