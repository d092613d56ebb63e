#pragma once

#include <memory>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/text_sprite.hpp"
#include "ranks/rank_button.hpp"

class GameModel;
class Session;

// One stat's share of the promotion points: plus takes a point from the model's pool, minus gives one back,
// so the pool and the panels always hold the same sum between them.
class PointPanel : public engine::ComponentKindOf<PointPanel> {
public:
    SB_COMPONENT_NAME(PointPanel)
    // 1 damage, 2 crit, 3 health; it picks the stat icon "ranks/icon_<id>".
    PointPanel(Session& run, int id);

    // Builds the background as its entity's image, with the icon, the number and the two buttons on it.
    void onAdded() override;
    void onUpdate(double dt) override;
    // Places the background's top-left corner; the panel must have been added to an entity.
    void setXY(double x, double y);

    void setPoints(int n);
    int getPoints() const { return points; }

    void onClickPlus();
    void onClickMinus();

    Session& run;
    int id;
    // The points placed on this stat; never below 0.
    int points = 0;
    engine::ImageSprite* back = nullptr;
    engine::TextSprite* pointText = nullptr;
    Button* plusBtn = nullptr;
    Button* minusBtn = nullptr;

private:
    std::unique_ptr<engine::Entity> iconEntity_;
    std::unique_ptr<engine::Entity> textEntity_;
    std::optional<RankButton> plus_;
    std::optional<RankButton> minus_;
};
