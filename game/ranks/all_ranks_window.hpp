#pragma once

#include <optional>

#include "engine/core/component.hpp"
#include "ranks/rank_button.hpp"
#include "ranks/rank_window_frame.hpp"

class BattleScreen;

// The rank list: the insignia of all ten ranks in two rows of five, whatever the player's rank.
class AllRanksWindow : public engine::ComponentKindOf<AllRanksWindow> {
public:
    SB_COMPONENT_NAME(AllRanksWindow)
    explicit AllRanksWindow(BattleScreen& screen) : game(screen) {}

    void onAdded() override;
    // The close button: the list leaves the screen.
    void onClickButton();

    BattleScreen& game;

private:
    std::optional<RankWindowFrame> frame_;
    std::optional<RankButton> close_;
};
