/*
 * Builds all the landscapes in advance, each from two images side by side, and hangs the one the
 * model names under the owner. changeBack swaps that child after the model's background has
 * changed.
 */
#include "screens/background_game.hpp"

#include <string_view>

#include "engine/assets/asset_pack.hpp"
#include "engine/display/image_sprite.hpp"
#include "model/game_model.hpp"

namespace {

struct Landscape {
    std::string_view left;
    std::string_view right;
};

// The model's background value is the row number here, so it must stay between 0 and 2.
constexpr Landscape kLandscapes[BackgroundGame::kCount] = {
    {"backs/back_1_left", "backs/back_1_right"},
    {"backs/back_tanks_2_left", "backs/back_tanks_2_rigth"},
    {"backs/back_tanks_3_left", "backs/back_tanks_3_rigth"},
};

}  // namespace

BackgroundGame::BackgroundGame(const engine::AssetPack& pack, GameModel& model) : model_(model) {
    for (int i = 0; i < kCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        backs[slot] = std::make_unique<engine::Entity>();
        const auto& left = backs[slot]->add<engine::ImageSprite>(pack.image(kLandscapes[slot].left));
        rightHalves_[slot] = std::make_unique<engine::Entity>();
        // The right half starts where the left one ends: after a left image 400 px wide it stands
        // at x = 400.
        rightHalves_[slot]
            ->add<engine::ImageSprite>(pack.image(kLandscapes[slot].right))
            .setXY(left.naturalWidth(), 0);
        backs[slot]->addChild(*rightHalves_[slot]);
    }
}

void BackgroundGame::onAdded() { owner()->addChild(*backs[static_cast<std::size_t>(model_.background())]); }

void BackgroundGame::changeBack() {
    // Takes the owner's first child for the landscape on show, so nothing else may be hung before
    // it.
    if (engine::Entity* current = owner()->firstChild()) current->detach();
    owner()->addChild(*backs[static_cast<std::size_t>(model_.background())]);
}
