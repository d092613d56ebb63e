#pragma once

#include <optional>

#include "engine/core/component.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/text_sprite.hpp"
#include "ranks/point_panel.hpp"
#include "ranks/rank_button.hpp"
#include "ranks/rank_window_frame.hpp"

class BattleScreen;

// The allocation of the promotion points over damage, crit and health, and the commit: the active yes button
// covers the inactive one only while the pool is empty, so a promotion always places every point.
class UpgradeRank : public engine::ComponentKindOf<UpgradeRank> {
public:
    SB_COMPONENT_NAME(UpgradeRank)
    explicit UpgradeRank(BattleScreen& screen) : game(screen) {}

    void onAdded() override;
    // Rewrites the pool and shows the active yes button exactly while the pool is empty.
    void onUpdate(double dt) override;

    // A panel with this id on the window image, its background's top-left corner at (x, y).
    PointPanel& makePointPanel(int id, double x, double y);

    // The commit: promotion, the new mission's start values and a new battle screen.
    void onClickYesButton();
    // Empties the panels and closes; the pool is not given back, the next offer refills it.
    void onClickNoButton();

    BattleScreen& game;
    engine::ImageSprite* back = nullptr;
    engine::TextSprite* text = nullptr;
    Button* yesBtn = nullptr;
    PointPanel* panelDamage = nullptr;
    PointPanel* panelCrit = nullptr;
    PointPanel* panelHealth = nullptr;

private:
    std::optional<RankWindowFrame> frame_;
    std::optional<RankButton> inactiveYes_;
    std::optional<RankButton> no_;
    // Attached to the window image only while the pool is empty.
    std::optional<RankButton> yes_;
};
