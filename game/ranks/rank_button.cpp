/*
 * Builds the entity, its button and the click connection in member order, since each needs the one
 * before it.
 */
#include "ranks/rank_button.hpp"

#include <utility>

RankButton::RankButton(const engine::AssetPack& pack, std::string_view path, engine::Point at,
                       std::function<void()> onClick)
    : entity(std::make_unique<engine::Entity>()),
      button(entity->add<Button>(pack, path)),
      click(button.eventClick.connect(std::move(onClick))) {
    button.setXY(at.x, at.y);
}
