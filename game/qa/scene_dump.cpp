#include "qa/scene_dump.hpp"

#include "engine/display/fill_sprite.hpp"
#include "engine/display/movie_sprite.hpp"
#include "engine/display/sprite_geometry.hpp"
#include "engine/display/text_sprite.hpp"
#include "engine/platform/engine.hpp"
#include "shell/main_app.hpp"

namespace qa {
namespace {

nlohmann::ordered_json edges(const engine::Rect& rect) { return {rect.x, rect.y, rect.right(), rect.bottom()}; }

class SceneWriter {
public:
    // Boxes are given in the container's own space, which is the stage.
    SceneWriter() : stage_(Main::container ? engine::spriteOf(*Main::container) : nullptr) {}

    nlohmann::ordered_json node(const engine::Entity& entity) const {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        out["id"] = entity.id();
        nlohmann::ordered_json& components = out["components"] = nlohmann::ordered_json::array();
        entity.forEachComponent([&](const engine::Component& component) { components.push_back(component.typeName()); });
        const engine::Sprite* sprite = engine::spriteOf(entity);
        out["sprite"] = sprite ? spriteNode(*sprite) : nullptr;
        nlohmann::ordered_json& children = out["children"] = nlohmann::ordered_json::array();
        entity.forEachChild([&](const engine::Entity& child) { children.push_back(node(child)); });
        return out;
    }

private:
    nlohmann::ordered_json spriteNode(const engine::Sprite& sprite) const {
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
        const engine::SpriteGeometry geometry = engine::spriteGeometry(sprite, stage_);
        out["worldAlpha"] = geometry.alpha;
        out["bounds"] = edges(geometry.bounds);
        out["clip"] = geometry.clip ? edges(*geometry.clip) : nullptr;
        return out;
    }

    const engine::Sprite* stage_;
};

}  // namespace

nlohmann::ordered_json dumpScene(engine::Engine& engine) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["frame"] = engine.frameCount();
    out["time"] = engine.time();
    out["root"] = SceneWriter().node(engine.root());
    return out;
}

}  // namespace qa
