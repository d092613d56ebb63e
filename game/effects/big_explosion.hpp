#pragma once

#include <memory>

#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/movie_sprite.hpp"

namespace engine {
class AssetPack;
}

// The boss explosion: its movie becomes its entity's sprite, and the entity leaves its parent after one pass.
class BigExplosion : public engine::ComponentKindOf<BigExplosion> {
public:
    SB_COMPONENT_NAME(BigExplosion)
    explicit BigExplosion(const engine::AssetPack& pack);

    engine::MovieSprite* movie;

    void onAdded() override;
    void onComplete();

private:
    // Held until the component is added, then owned by the entity.
    std::unique_ptr<engine::MovieSprite> made_;
    engine::Connection loopListener_;
};
