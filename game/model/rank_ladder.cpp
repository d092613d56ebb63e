/*
 * Reads the rank table and the tanks' levels to answer the promotion questions, and changes
 * nothing in the record.
 */
#include "model/rank_ladder.hpp"

#include <algorithm>

namespace rank_ladder {

// Needs at least one rank: an empty table makes `last` -1, below clamp's lower bound of 0.
const RankData& rankAt(const GameData& data, int rankId) {
    const int last = static_cast<int>(data.ranks.size()) - 1;
    return data.ranks[static_cast<std::size_t>(std::clamp(rankId, 0, last))];
}

int promoted(const GameData& data, int rankId) {
    return rankId < static_cast<int>(data.ranks.size()) - 1 ? rankId + 1 : rankId;
}

bool isOffered(const GameData& data) {
    const int cap = data.maxHeroLevel;
    return !data.tanks.empty() && std::all_of(data.tanks.begin(), data.tanks.end(), [cap](const TankData& tank) {
        return tank.isOpen && tank.lvlCrit >= cap && tank.lvlDamage >= cap && tank.lvlHealth >= cap;
    });
}

}  // namespace rank_ladder
