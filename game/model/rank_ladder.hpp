#pragma once

#include "data/game_data.hpp"
#include "data/rank_data.hpp"

// The rules of the promotion ladder that the badge, the windows and the offer share.
namespace rank_ladder {

// Points handed out by each promotion, and the starting value that each placed point adds.
constexpr int kPointsPerPromotion = 10;
constexpr int kBonusPerPoint = 5;

// The rank at `rankId`; an id outside the table (a damaged or edited save) reads as the nearest end of it.
const RankData& rankAt(const GameData& data, int rankId);

// The rank after `rankId`; the last one (GENERAL) stays.
int promoted(const GameData& data, int rankId);

// Whether a promotion is offered: there are tanks, every one is open and each of its three stats has reached
// the cap.
bool isOffered(const GameData& data);

}  // namespace rank_ladder
