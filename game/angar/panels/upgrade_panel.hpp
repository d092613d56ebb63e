#pragma once

#include <array>
#include <memory>

#include <cstddef>

#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/text_sprite.hpp"
#include "tools/amount.hpp"

class TextButton;
class GameModel;
class Session;

// One tank's slot in the hangar once it is bought: a row each for damage, critical damage and health, with
// the price of the next level, or "MAXIMUM" once the level has reached the cap.
class UpgradePanel : public engine::ComponentKindOf<UpgradePanel> {
    // First, so that the references below can point into it.
    std::unique_ptr<engine::ImageSprite> back_;

public:
    SB_COMPONENT_NAME(UpgradePanel)
    // The panel of the tank in `slot` (0 to 2), whose prices and purchases it asks the run's model for.
    UpgradePanel(Session& run, std::size_t slot);

    // Places the centre of the panel image.
    void setXY(double x, double y);

    void onAdded() override;
    void onUpdate(double dt) override;

    void clickUpDamage();
    void clickUpCrit();
    void clickUpHealth();

    void updatePriceOnButtons(int row, Amount price);
    void updateButtonsVisible(int row, Amount price);
    void showMaximum(int row);

    Session& run;
    GameModel& model;
    std::size_t slot;
    engine::ImageSprite& back;
    // One entity per row (damage, crit, health) for each part of it.
    std::array<std::unique_ptr<engine::Entity>, 3> coinIcons, inactives, buttons, maximum;
    engine::TextSprite* damage = nullptr;
    engine::TextSprite* crit = nullptr;
    engine::TextSprite* health = nullptr;

private:
    // One more level of a row's stat, if the money covers its price.
    void upgrade(int row);

    std::array<std::unique_ptr<engine::Entity>, 3> labels_, values_;
    std::array<TextButton*, 3> inactiveButtons_{};
    std::array<TextButton*, 3> activeButtons_{};
    std::array<engine::Connection, 3> clicks_;
};
