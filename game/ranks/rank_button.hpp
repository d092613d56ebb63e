#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/geometry.hpp"
#include "gui/button.hpp"

namespace engine {
class AssetPack;
}

// An image button of the rank windows in an entity of its own, centred at `at` in its parent image's space,
// with its click answered for exactly as long as it lives.
struct RankButton {
    RankButton(const engine::AssetPack& pack, std::string_view path, engine::Point at,
               std::function<void()> onClick);

    std::unique_ptr<engine::Entity> entity;
    Button& button;
    engine::Connection click;
};
