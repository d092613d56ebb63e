#pragma once

#include <optional>

#include "engine/core/component.hpp"
#include "ranks/rank_button.hpp"
#include "ranks/rank_window_frame.hpp"

class BattleScreen;

// The promotion offer: the insignia of the coming rank and a warning that the mission ends. Yes hands out the
// points and opens the allocation window; no only closes.
class YesNoRanks : public engine::ComponentKindOf<YesNoRanks> {
public:
    SB_COMPONENT_NAME(YesNoRanks)
    explicit YesNoRanks(BattleScreen& screen) : game(screen) {}

    // The coming rank is read here, from the game state its battle screen was built from.
    void onAdded() override;
    void onClickYesButton();
    void onClickNoButton();

    BattleScreen& game;

private:
    std::optional<RankWindowFrame> frame_;
    std::optional<RankButton> yes_;
    std::optional<RankButton> no_;
};
