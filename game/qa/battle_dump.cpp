/*
 * Builds a JSON picture of the battle on show by reading the live screen, without changing it.
 * dumpBattle finds the battle and the stage sprite once, then hands them to helpers that each
 * build one node: an enemy, a hero, a skill button, the tutorial or the pool sizes. Positions
 * given as bounds are all measured against that same stage sprite, so units can be compared with
 * each other. Keys come out in the order they are added here.
 */
#include "qa/battle_dump.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "effects/damage_field.hpp"
#include "engine/display/sprite_geometry.hpp"
#include "gui/main_panel.hpp"
#include "gui/skill_button.hpp"
#include "qa/game_data_fields.hpp"
#include "qa/run_view.hpp"
#include "screens/game_screen.hpp"
#include "shell/main_app.hpp"
#include "tutorial/tutorial_manager.hpp"
#include "tutorial/tutorial_step.hpp"
#include "units/enemies/enemy.hpp"
#include "units/enemies/enemy_spawner.hpp"
#include "units/heroes/hero_ai.hpp"
#include "units/heroes/tank_record.hpp"
#include "units/skills/rocket_skill.hpp"
#include "weapons/gun.hpp"

namespace qa {
namespace {

// In the stage container's own space, which is the stage.
nlohmann::ordered_json stageBounds(const engine::Sprite* stage, const engine::Sprite& sprite) {
    // The box is written as two corners, not as a corner and a size: x 10, y 20, 30 wide and 40
    // high gives [10, 20, 40, 60].
    const engine::Rect box = engine::spriteGeometry(sprite, stage).bounds;
    return {box.x, box.y, box.right(), box.bottom()};
}

// One elapsed time for each child that carries a Gun, in the order the children are visited. A
// unit without guns gives an empty array, not null.
nlohmann::ordered_json gunTimes(const engine::Entity& unit) {
    nlohmann::ordered_json times = nlohmann::ordered_json::array();
    unit.forEachChild([&](const engine::Entity& child) {
        if (const Gun* gun = child.get<Gun>()) times.push_back(gun->elapsed);
    });
    return times;
}

// The entity must carry both an Enemy and a sprite, as both are dereferenced without a test.
nlohmann::ordered_json enemyNode(const engine::Sprite* stage, const engine::Entity& entity) {
    const Enemy& enemy = *entity.get<Enemy>();
    const engine::Sprite& image = *engine::spriteOf(entity);
    // "tanks/tank_7" is shown as "tank_7".
    std::string name = image.assetName();
    // The cut is made at the last slash, and a name without one stays whole.
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["name"] = name;
    out["isBoss"] = enemy.isBoss;
    out["health"] = amountJson(enemy.health);
    out["startHealth"] = amountJson(enemy.startHealth);
    out["x"] = image.x.get();
    out["y"] = image.y.get();
    out["bounds"] = stageBounds(stage, image);
    out["guns"] = gunTimes(entity);
    return out;
}

nlohmann::ordered_json heroNode(const engine::Sprite* stage, const GameScreen& game,
                                const engine::Entity& entity) {
    const HeroAI& hero = *entity.get<HeroAI>();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // The tank's numbers come from its record, while the state, protection and repair delay come
    // from the HeroAI on the same entity.
    const TankData& tank = entity.get<TankRecord>()->record();
    out["id"] = tank.id;
    // The dump walks heroEntities, so a tank that is not in `heroes` still gets a node; this flag
    // tells the two cases apart.
    out["inHeroes"] = std::find(game.heroes.begin(), game.heroes.end(), &entity) != game.heroes.end();
    out["state"] = HeroAI::stateName(hero.state);
    out["currentHealth"] = amountJson(tank.currentHealth);
    out["health"] = amountJson(tank.health);
    out["isProtected"] = hero.isProtected;
    out["repairDelay"] = hero.repairDelay;
    out["bounds"] = stageBounds(stage, *hero.visual);
    out["guns"] = gunTimes(entity);
    return out;
}

// The state that the button shows: its coloured image, its lock, or the time left.
nlohmann::ordered_json skillNode(const SkillButton& skill) {
    // The state is read from the entity tree, not from the delay: the button counts as ready while
    // its image hangs on the skill's own entity. Ready is tested before locked, and cooling is
    // what remains when neither image is attached.
    const bool ready = skill.btnEntity->parent() == skill.owner();
    const bool locked = skill.lockImage.owner()->parent() != nullptr;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["id"] = skill.id;
    out["delay"] = skill.delay;
    out["state"] = ready ? "ready" : locked ? "locked" : "cooling";
    return out;
}

// The step waiting for the player now (the first queued one, once attached), and how many are left; null for a
// battle that runs no tutorial.
nlohmann::ordered_json tutorialNode(const GameScreen& game) {
    const TutorialManager* manager = game.tutorialLayer->get<TutorialManager>();
    if (!manager) return nullptr;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // front() may not be called on an empty list, so null stands for "no step". A queued step
    // without a parent is also written as null but still counts in "remaining": two queued steps
    // with the first not yet attached give step null and remaining 2.
    const engine::Entity* step = manager->tutorials.empty() ? nullptr : manager->tutorials.front();
    if (step && step->parent())
        out["step"] = step->get<TutorialStep>()->typeName();
    else
        out["step"] = nullptr;
    out["remaining"] = manager->tutorials.size();
    return out;
}

// How many objects each pool has made: a pool never shrinks, so a long game shows here whether one grows.
nlohmann::ordered_json poolSizes(const GameScreen& game) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["repairSkill"] = game.poolRepairSkill->size();
    out["fieldSkill"] = game.poolFieldSkill->size();
    out["clickEffect"] = game.clickEffectPool->size();
    out["smallScraps"] = game.smallScraps->size();
    out["rockets"] = game.rocketSkill->poolRockets.size();
    out["rocketExplosions"] = game.rocketSkill->poolExplosions.size();
    out["damageTexts"] = game.textEffects->poolDamage.size();
    out["coinTexts"] = game.textEffects->poolCoin.size();
    out["critTexts"] = game.textEffects->poolCrit.size();
    return out;
}

}  // namespace

nlohmann::ordered_json dumpBattle(const Main& main) {
    const GameScreen* game = topBattle(main);
    if (!game) return nullptr;
    const engine::Sprite* stage = main.container ? engine::spriteOf(*main.container) : nullptr;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["isAngar"] = game->isAngar;
    // A battle without a spawner reports 0, so the key is present either way.
    out["enemiesCounter"] = game->enemySpawner ? game->enemySpawner->enemiesCounter : 0;
    // Rockets out of their pool are the ones falling.
    const engine::Pool<engine::Entity>& rockets = game->rocketSkill->poolRockets;
    // size() counts the rockets made and freeCount() those waiting in the pool: 5 made with 3 free
    // means 2 are falling.
    out["rockets"] = rockets.size() - rockets.freeCount();
    // Each array is filled before the next key is added to `out`. ordered_json keeps its members
    // in a vector, so a new key can move them and leave an earlier reference dangling.
    nlohmann::ordered_json& enemies = out["enemies"] = nlohmann::ordered_json::array();
    for (const engine::Entity* enemy : game->enemies) enemies.push_back(enemyNode(stage, *enemy));
    nlohmann::ordered_json& heroes = out["heroes"] = nlohmann::ordered_json::array();
    for (const auto& hero : game->heroEntities) heroes.push_back(heroNode(stage, *game, *hero));
    nlohmann::ordered_json& skills = out["skills"] = nlohmann::ordered_json::array();
    // Without a main panel "skills" stays an empty array. With one, the order is always repair,
    // protect, rockets.
    if (const MainPanel* panel = game->mainPanel) {
        for (const SkillButton* skill : {panel->repairSkillBtn, panel->protectSkillBtn, panel->rocketsSkillBtn}) {
            skills.push_back(skillNode(*skill));
        }
    }
    out["tutorial"] = tutorialNode(*game);
    out["pools"] = poolSizes(*game);
    return out;
}

}  // namespace qa
