/*
 * Writes the attached scene tree as JSON, one object per entity with its components, its sprite's
 * figures and its children. The walk goes from parent to child and hands down a placement: the
 * transform to stage coordinates and the clip gathered so far. Each entity changes its own copy,
 * so a subtree's changes never reach its siblings or parent.
 */
#include "qa/scene_dump.hpp"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/display/fill_sprite.hpp"
#include "engine/display/movie_sprite.hpp"
#include "engine/display/text_sprite.hpp"
#include "engine/runtime/engine.hpp"
#include "shell/main_app.hpp"

namespace qa {
namespace {

// Left, top, right and bottom, not a width and height: a 30 by 40 box at (10, 20) gives [10, 20,
// 40, 60].
nlohmann::ordered_json edges(const engine::Rect& rect) { return {rect.x, rect.y, rect.right(), rect.bottom()}; }

// Where a subtree is: the transform from its sprites' parent space to stage coordinates, and what the
// scissors above it leave of the stage.
struct Placement {
    engine::Affine toStage;
    std::optional<engine::Rect> clip;
};

// Boxes are given in stage coordinates, composed down from the stage container itself so that whole stage
// numbers stay whole; outside it (the engine's root) stage and window are the same before the stage exists.
class SceneWriter {
public:
    explicit SceneWriter(const engine::Entity* stage) : stage_(stage) {}

    nlohmann::ordered_json node(const engine::Entity& entity, Placement placement) const {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        out["id"] = entity.id();
        // The array is filled before the next key is added to out: ordered_json keeps its keys in
        // a vector, so a later insertion can move the array and leave this reference dangling.
        nlohmann::ordered_json& components = out["components"] = nlohmann::ordered_json::array();
        entity.forEachComponent(
            [&](const engine::Component& component) { components.push_back(component.typeName()); });
        const engine::Sprite* sprite = engine::spriteOf(entity);
        if (sprite) {
            // At the stage the transform starts over as identity; below it each sprite multiplies
            // its local transform on the right. Under a parent moved by (100, 50), a child moved
            // by (10, 20) lands at (110, 70).
            placement.toStage =
                &entity == stage_ ? engine::Affine{} : placement.toStage * sprite->localTransform();
            if (sprite->scissor) {
                // The scissor is in the sprite's own coordinates, so it is mapped only after
                // toStage has taken in the local transform. Clips can only shrink on the way down.
                const engine::Rect own = placement.toStage.bounds(*sprite->scissor);
                placement.clip = placement.clip ? placement.clip->intersect(own) : own;
            }
            out["sprite"] = spriteNode(*sprite, placement);
        } else {
            out["sprite"] = nullptr;
        }
        nlohmann::ordered_json& children = out["children"] = nlohmann::ordered_json::array();
        entity.forEachChild([&](const engine::Entity& child) { children.push_back(node(child, placement)); });
        return out;
    }

private:
    const engine::Entity* stage_;
    static nlohmann::ordered_json spriteNode(const engine::Sprite& sprite, const Placement& placement) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        const std::string type = sprite.spriteType();
        // A plain sprite only places and fades its children.
        out["type"] = type.empty() ? "sprite" : type;
        out["asset"] = sprite.assetName();
        if (const auto* text = dynamic_cast<const engine::TextSprite*>(&sprite)) out["text"] = text->text();
        if (const auto* movie = dynamic_cast<const engine::MovieSprite*>(&sprite)) {
            out["frame"] = movie->frame();
            out["paused"] = movie->paused;
        }
        if (const auto* fill = dynamic_cast<const engine::FillSprite*>(&sprite)) out["color"] = fill->color;
        out["x"] = sprite.x.get();
        out["y"] = sprite.y.get();
        out["anchorX"] = sprite.anchorX;
        out["anchorY"] = sprite.anchorY;
        out["scaleX"] = sprite.scaleX.get();
        out["scaleY"] = sprite.scaleY.get();
        out["rotation"] = sprite.rotation.get();
        out["alpha"] = sprite.alpha.get();
        out["visible"] = sprite.visible;
        out["pointerEnabled"] = sprite.pointerEnabled;
        out["worldAlpha"] = sprite.worldAlpha();
        out["bounds"] = edges(placement.toStage.bounds(sprite.hitArea().value_or(engine::Rect{})));
        out["clip"] = placement.clip ? edges(*placement.clip) : nullptr;
        return out;
    }
};

}  // namespace

nlohmann::ordered_json dumpScene(engine::Engine& engine, const Main& main) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["frame"] = engine.frameCount();
    out["time"] = engine.time();
    // A null container matches no entity, so the walk then composes from the root throughout.
    out["root"] = SceneWriter(main.container.get()).node(engine.root(), {});
    return out;
}

}  // namespace qa
