#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "data/tank_data.hpp"
#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/text_sprite.hpp"

class Button;
namespace engine {
class AssetPack;
}
class BattleScreen;

// One skill's button on the main panel: locked until its tank is bought, then cooling down with the time
// left, then ready with the skill's own image. The state is worked out again every frame.
class SkillButton : public engine::ComponentKindOf<SkillButton> {
    // First, so that the references below can point into them.
    const engine::AssetPack& pack_;
    std::unique_ptr<engine::Entity> deactiveEntity_, lockEntity_, timerEntity_;

public:
    SB_COMPONENT_NAME(SkillButton)
    // The skill `id` (1 to 3) belongs to the tank at index id - 1; `timeSkill` is its cool-down in seconds.
    SkillButton(int id, std::string_view image, std::string_view imageNotReady, double timeSkill,
                BattleScreen& game);

    // Places the centres of both images.
    void setXY(double x, double y);

    void onAdded() override;
    void onUpdate(double dt) override;
    void updateLockImage();
    void onClickButton();

    // The skill's tank in the game state.
    const TankData& tank() const;

    int id;
    double timeSkill;
    // Seconds of cool-down left; it goes on falling below 0 while the skill is ready.
    double delay = 0;
    BattleScreen* game;
    engine::ImageSprite& deactiveBtn;
    // In the panel only while the skill is ready.
    std::unique_ptr<engine::Entity> btnEntity;
    Button* btn = nullptr;
    engine::ImageSprite& lockImage;
    engine::TextSprite& timerText;
    engine::Signal<int> eventClick;

private:
    engine::Connection click_;
    // The whole seconds the timer shows: formatting them again every frame is most of a button's frame.
    std::optional<int> shownSeconds_;
};
