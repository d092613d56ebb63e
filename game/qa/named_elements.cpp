/*
 * Turns an element's name into the window point where a press would reach it, and presses there on
 * request. A constant table gives each name one or two forms, each a way to recognise entities on
 * the live scene tree. A lookup walks the tree from the engine's root for one form after the
 * other, drops what has no hit area or is hidden, and asks the pointer's hit chain whether the
 * rest can be reached at their centre. Nothing is cached, so a result holds only for the tree as
 * it was when asked.
 */
#include "qa/named_elements.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "angar/angar.hpp"
#include "angar/panels/unlock_panel.hpp"
#include "angar/panels/upgrade_panel.hpp"
#include "engine/core/double_text.hpp"
#include "engine/display/sprite.hpp"
#include "engine/input/pointer_input.hpp"
#include "engine/runtime/engine.hpp"
#include "gui/options_window.hpp"
#include "gui/text_button.hpp"
#include "qa/stage_space.hpp"
#include "ranks/point_panel.hpp"
#include "shell/main_app.hpp"
#include "tutorial/continue_step.hpp"

namespace qa {
namespace {

// One form of an element, found on the scene tree: mostly by its image, so that the harness knows the
// screens by what they show rather than by how they hold it; the hangar's slots and the point panels by the
// widget that owns them, since their images repeat from tank to tank and stat to stat.
struct Form {
    // The kind decides which other fields are read: image uses asset, priceButton index and row,
    // buyButton and optionsButton index, pointButton index and asset, and continueFill none of
    // them. A kind of none matches nothing.
    enum class Kind { none, image, priceButton, buyButton, pointButton, continueFill, optionsButton };
    Kind kind = Kind::none;
    // The image's asset (for a point panel, the button's within it).
    std::string_view asset;
    // The tank's index (0 to 2), the point panel's id (1 damage, 2 crit, 3 health), or the options window's
    // row (its question's yes and no after the rows).
    int index = 0;
    // A price button's row: 0 damage, 1 crit, 2 health.
    int row = 0;
};

constexpr Form image(std::string_view asset) { return {Form::Kind::image, asset, 0, 0}; }
constexpr Form price(int tank, int row) { return {Form::Kind::priceButton, {}, tank, row}; }
constexpr Form buy(int tank) { return {Form::Kind::buyButton, {}, tank, 0}; }
constexpr Form points(int id, std::string_view asset) { return {Form::Kind::pointButton, asset, id, 0}; }
constexpr Form continueFill() { return {Form::Kind::continueFill, {}}; }
constexpr Form options(int button) { return {Form::Kind::optionsButton, {}, button, 0}; }

// A name with a single form leaves the second one default-made, with kind none, so lookups pass
// over it without a special case.
struct Element {
    std::string_view name;
    // Tried in order where several lie at one place.
    std::array<Form, 2> forms;
};

// Tank and row numbers count from 0 while the names count tanks from 1, so tank3.crit is price(2,
// 1). The order here is the one elementNames hands out, and a search by name takes the first
// match, so names must stay unique.
constexpr Element kElements[] = {
    {"play", {image("main_screen/play_button")}},
    {"more", {image("main_screen/more_button")}},
    {"sound", {image("gui/button_sound"), image("main_screen/sound_button")}},
    {"mute", {image("gui/button_mute"), image("main_screen/mute_sound")}},
    {"garage", {image("gui/button_angar")}},
    {"back", {image("gui/button_back")}},
    {"skill.repair", {image("gui/skill_3"), image("gui/skill_black_3")}},
    {"skill.field", {image("gui/skill_2"), image("gui/skill_black_2")}},
    {"skill.rockets", {image("gui/skill_1"), image("gui/skill_black_1")}},
    {"rank", {image("gui/rank/new_rank")}},
    {"badge", {image("ranks/gui_tanks_rank")}},
    {"continue", {continueFill()}},
    {"tank1.damage", {price(0, 0)}},
    {"tank1.crit", {price(0, 1)}},
    {"tank1.health", {price(0, 2)}},
    {"tank2.damage", {price(1, 0)}},
    {"tank2.crit", {price(1, 1)}},
    {"tank2.health", {price(1, 2)}},
    {"tank3.damage", {price(2, 0)}},
    {"tank3.crit", {price(2, 1)}},
    {"tank3.health", {price(2, 2)}},
    {"tank2.buy", {buy(1)}},
    {"tank3.buy", {buy(2)}},
    {"yes", {image("ranks/yes_left_button"), image("ranks/yes_white_left_button")}},
    {"no", {image("ranks/no_right_button")}},
    {"damage.plus", {points(1, "ranks/plus")}},
    {"damage.minus", {points(1, "ranks/minus")}},
    {"crit.plus", {points(2, "ranks/plus")}},
    {"crit.minus", {points(2, "ranks/minus")}},
    {"health.plus", {points(3, "ranks/plus")}},
    {"health.minus", {points(3, "ranks/minus")}},
    {"close", {image("ranks/yes_button")}},
    {"gear", {image("gui/options/gear")}},
    {"options.sound", {options(0)}},
    {"options.copy", {options(1)}},
    {"options.load", {options(2)}},
    {"options.away", {options(3)}},
    {"options.close", {options(4)}},
    {"options.yes", {options(5)}},
    {"options.no", {options(6)}},
    {"away.ok", {image("gui/away/ok")}},
};

// Built at compile time from the table, so the list of names cannot drift from it; being static
// data, it also lets elementNames return a span that stays valid.
constexpr auto kNames = [] {
    std::array<std::string_view, std::size(kElements)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kElements[i].name;
    return names;
}();

// Visits an entity before its children, depth first, which is the order entitiesOf relies on. The
// same f is passed down at every level, so what it captures gathers over the whole walk.
template <class F>
void forEachAttached(const engine::Entity& entity, F&& f) {
    f(entity);
    entity.forEachChild([&](const engine::Entity& child) { forEachAttached(child, f); });
}

bool hasImage(const engine::Entity& entity, std::string_view asset) {
    const engine::Sprite* sprite = engine::spriteOf(entity);
    return sprite && sprite->assetName() == asset;
}

// The entities of a form on the tree under `root`, in drawing order, the active form before the inactive one.
std::vector<const engine::Entity*> entitiesOf(const Form& form, const engine::Entity& root) {
    std::vector<const engine::Entity*> found;
    // Widgets hand over pointers from their own fields, which may be null or name an entity that
    // is off this tree; both are dropped here, so the cases below can pass what they hold.
    const auto add = [&](const engine::Entity* entity) {
        if (entity && (entity == &root || root.isAncestorOf(*entity))) found.push_back(entity);
    };
    forEachAttached(root, [&](const engine::Entity& entity) {
        switch (form.kind) {
            case Form::Kind::none:
                break;
            case Form::Kind::image:
                if (hasImage(entity, form.asset)) add(&entity);
                break;
            case Form::Kind::priceButton:
                if (const Angar* angar = entity.get<Angar>()) {
                    // A tank without this panel has a null slot and adds nothing. The active
                    // button goes in before the inactive one, and locateElement tries them in that
                    // order.
                    if (const UpgradePanel* panel = angar->upgradePanels[form.index]) {
                        add(panel->buttons[form.row].get());
                        add(panel->inactives[form.row].get());
                    }
                }
                break;
            case Form::Kind::buyButton:
                if (const Angar* angar = entity.get<Angar>()) {
                    if (const UnlockPanel* panel = angar->unlockPanels[form.index]) {
                        add(panel->buyBtnEntity.get());
                        if (panel->inactiveBtn) add(panel->inactiveBtn->owner());
                    }
                }
                break;
            case Form::Kind::pointButton:
                if (const PointPanel* panel = entity.get<PointPanel>(); panel && panel->id == form.index) {
                    forEachAttached(entity, [&](const engine::Entity& part) {
                        if (hasImage(part, form.asset)) add(&part);
                    });
                }
                break;
            case Form::Kind::optionsButton:
                if (const OptionsWindow* window = entity.get<OptionsWindow>()) {
                    const std::vector<TextButton*> buttons = window->allButtons();
                    // An index past the end finds nothing: options.yes (5) can be found only while
                    // the window lists at least six buttons.
                    if (static_cast<std::size_t>(form.index) < buttons.size())
                        add(buttons[static_cast<std::size_t>(form.index)]->owner());
                }
                break;
            case Form::Kind::continueFill:
                // The step is looked up by its base type and the cast picks out ContinueStep; for
                // a null or another kind of step it gives null and the entity is passed over.
                if (const auto* step = dynamic_cast<const ContinueStep*>(entity.get<TutorialStep>());
                    step && step->fill) {
                    add(step->fill->owner());
                }
                break;
        }
    });
    return found;
}

// Entities without a sprite on the way up are passed over, since they have no visible flag. Only
// that flag is read here; alpha plays no part.
bool shownAllTheWayUp(const engine::Entity& entity) {
    for (const engine::Entity* at = &entity; at; at = at->parent()) {
        const engine::Sprite* sprite = engine::spriteOf(*at);
        if (sprite && !sprite->visible) return false;
    }
    return true;
}

std::string describe(const engine::Sprite& sprite) {
    const std::string asset = sprite.assetName();
    const std::string type = sprite.spriteType();
    std::string what = "entity " + std::to_string(sprite.owner()->id());
    if (!type.empty()) what += " (" + type + (asset.empty() ? "" : " " + asset) + ")";
    return what;
}

std::string shortest(double value) {
    char buffer[32];
    return std::string(buffer, engine::writeShortest(buffer, buffer + sizeof buffer, value).ptr);
}

std::string stageText(const Main& main, engine::Point window) {
    const engine::Point stage = windowToStage(main, window);
    return "(" + shortest(stage.x) + ", " + shortest(stage.y) + ")";
}

}  // namespace

std::span<const std::string_view> elementNames() { return kNames; }

bool isElementName(std::string_view name) { return std::find(kNames.begin(), kNames.end(), name) != kNames.end(); }

ElementSpot locateElement(const Main& main, std::string_view name) {
    engine::Engine& engine = main.engine();
    const auto element =
        std::find_if(std::begin(kElements), std::end(kElements), [&](const Element& e) { return e.name == name; });
    if (element == std::end(kElements)) return {{}, "unknown element '" + std::string(name) + "'"};
    bool onTree = false;
    std::string covered;
    engine::Point coveredAt;
    for (const Form& form : element->forms) {
        for (const engine::Entity* entity : entitiesOf(form, engine.root())) {
            const engine::Sprite* sprite = engine::spriteOf(*entity);
            const std::optional<engine::Rect> area = sprite ? sprite->hitArea() : std::nullopt;
            // Without a sprite or a hit area there is nothing for a press to land on, so the
            // entity does not count as being on the tree.
            if (!area) continue;
            onTree = true;
            if (!shownAllTheWayUp(*entity)) continue;
            // The hit area is in the sprite's own coordinates and box is its bounding box in the
            // window, so a rotated sprite is tested at the centre of that box. An area of 40 by 20
            // from the sprite's origin, placed unscaled at (100, 50), gives the centre (120, 60).
            const engine::Rect box = sprite->worldTransform().bounds(*area);
            const engine::Point centre{box.x + box.width / 2, box.y + box.height / 2};
            const std::vector<engine::Sprite*> chain = engine.pointer().hitChain(centre.x, centre.y);
            if (std::find(chain.begin(), chain.end(), sprite) != chain.end()) return {centre, {}};
            // Only the first covered entity is remembered; the loop goes on, as a later one may
            // lie on top and then wins.
            if (covered.empty()) {
                coveredAt = centre;
                covered =
                    "covered at " + stageText(main, centre) +
                    (chain.empty() ? std::string(" (outside the window)") : " by " + describe(*chain.front()));
            }
        }
    }
    // Reached when nothing could be pressed. A covered entity is reported even if others were
    // hidden.
    if (!covered.empty()) return {coveredAt, std::string(name) + ": " + covered, true};
    return {{}, std::string(name) + ": " + (onTree ? "hidden" : "not on the screen")};
}

std::string tapElement(const Main& main, std::string_view name) {
    const ElementSpot spot = locateElement(main, name);
    if (spot.error.empty()) pressAtWindow(main.engine(), spot.window);
    return spot.error;
}

}  // namespace qa
