#include "screens/background_game.hpp"

#include <string_view>

#include "engine/assets/asset_pack.hpp"
#include "engine/display/image_sprite.hpp"
#include "shell/g.hpp"

namespace {

struct Landscape {
    std::string_view left;
    std::string_view right;
};

constexpr Landscape kLandscapes[BackgroundGame::kCount] = {
    {"backs/back_1_left", "backs/back_1_right"},
    {"backs/back_tanks_2_left", "backs/back_tanks_2_rigth"},
    {"backs/back_tanks_3_left", "backs/back_tanks_3_rigth"},
};

// A saved id outside 0 to 2 (a damaged or edited store) is taken round into range rather than trusted.
int wrapped(int id) { return (id % BackgroundGame::kCount + BackgroundGame::kCount) % BackgroundGame::kCount; }

}  // namespace

BackgroundGame::BackgroundGame() {
    for (int i = 0; i < kCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        backs[slot] = std::make_unique<engine::Entity>();
        const auto& left = backs[slot]->add<engine::ImageSprite>(G::pack->image(kLandscapes[slot].left));
        rightHalves_[slot] = std::make_unique<engine::Entity>();
        rightHalves_[slot]
            ->add<engine::ImageSprite>(G::pack->image(kLandscapes[slot].right))
            .setXY(left.naturalWidth(), 0);
        backs[slot]->addChild(*rightHalves_[slot]);
    }
}

void BackgroundGame::onAdded() {
    G::gameData->backgroundId = wrapped(G::gameData->backgroundId);
    owner()->addChild(*backs[static_cast<std::size_t>(G::gameData->backgroundId)]);
}

int BackgroundGame::nextId(int id) { return wrapped(wrapped(id) + 1); }

void BackgroundGame::changeBack() {
    G::gameData->backgroundId = nextId(G::gameData->backgroundId);
    showBack();
}

void BackgroundGame::showBack() {
    G::gameData->backgroundId = wrapped(G::gameData->backgroundId);
    if (engine::Entity* current = owner()->firstChild()) current->detach();
    owner()->addChild(*backs[static_cast<std::size_t>(G::gameData->backgroundId)]);
}
