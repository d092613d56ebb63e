#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_pack.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/movie_sprite.hpp"
#include "engine/display/text_sprite.hpp"
#include "screens/game_screen.hpp"
#include "shell/screen_change.hpp"
#include "shell/session.hpp"
#include "support/game_fixture.hpp"
#include "units/enemies/click_hurt.hpp"
#include "units/enemies/enemy.hpp"
#include "units/enemies/enemy_spawner.hpp"
#include "units/heroes/hero_ai.hpp"
#include "units/heroes/tank_record.hpp"
#include "weapons/gun.hpp"
#include "weapons/weapons_factory.hpp"

// A battle screen shown and started, its tutorial done. By default the field is under the test's control: the
// spawner is taken out after the first frame together with the enemies it sent, and tests place their own.
class BattleFixture : public GameFixture {
protected:
    // A test enemy: a mirrored "tanks/tank_1" (186 x 96) with a ClickHurt and, on request, one machine gun.
    struct TestEnemy {
        std::unique_ptr<engine::Entity> gun;
        std::unique_ptr<engine::Entity> entity;
        Enemy* enemy = nullptr;
        engine::ImageSprite* image = nullptr;
    };

    GameScreen& startBattle(bool withSpawner = false) {
        // A finished tutorial: its steps would stand between the test's presses and the field.
        model().harnessRecord().isTutorComplete = true;
        auto screen = std::make_unique<GameScreen>(session());
        game_ = screen.get();
        showScreen(makeScreenScene(std::move(screen)));
        frame();
        if (withSpawner) return *game_;
        game_->gameLayer->remove<EnemySpawner>();
        game_->enemySpawner = nullptr;
        for (engine::Entity* enemy : game_->enemies) enemy->detach();
        game_->enemies.clear();
        frame();
        return *game_;
    }

    GameScreen& game() { return *game_; }

    // Placed at (x, y), its image's top-right corner, on the field and in the enemies list.
    Enemy& placeEnemy(double health, double x = 1000, double y = 240, double gunInterval = 0) {
        auto& made = enemies_.emplace_back(std::make_unique<TestEnemy>());
        std::vector<engine::Entity*> weapons;
        if (gunInterval > 0) {
            made->gun =
                WeaponsFactory::createGun(pack(), tank_geometry::GunKind::MachineGun, gunInterval, 1, 120, -4);
            weapons.push_back(made->gun.get());
        }
        made->entity = std::make_unique<engine::Entity>();
        made->image = &made->entity->add<engine::ImageSprite>(pack().image("tanks/tank_1"));
        made->image->scaleX = -1;
        made->image->setXY(x, y);
        made->enemy = &made->entity->add<Enemy>(weapons);
        made->entity->add<ClickHurt>();
        if (made->gun) made->entity->addChild(*made->gun);
        made->enemy->init(health, model().harnessRecord().bossDamage * 0.6, game(), nullptr);
        game().enemyLayer->addChild(*made->entity);
        game().enemies.push_back(made->entity.get());
        return *made->enemy;
    }

    TestEnemy& testEnemy(int index) { return *enemies_.at(static_cast<std::size_t>(index)); }

    engine::Entity& hero(int index) { return *game().heroEntities.at(static_cast<std::size_t>(index)); }
    HeroAI& heroAI(int index) { return *hero(index).get<HeroAI>(); }
    // Set-up writes through the harness, as the game never does.
    TankData& tank(int index) { return model().harnessRecord().tanks.at(hero(index).get<TankRecord>()->slot()); }
    // What is attached over a hero's tank image (its skills' effects), by asset in drawing order, shown or not.
    std::vector<std::string> effectsOn(int index) {
        std::vector<std::string> found = assetsAttached(*heroAI(index).visual->owner());
        found.erase(found.begin());
        return found;
    }
    static Gun& gunOf(const engine::Entity& unit) {
        Gun* found = nullptr;
        unit.forEachChild([&](const engine::Entity& child) {
            if (!found) found = child.get<Gun>();
        });
        return *found;
    }

    static std::vector<engine::Entity*> children(const engine::Entity& parent) {
        std::vector<engine::Entity*> list;
        parent.forEachChild([&](engine::Entity& child) { list.push_back(&child); });
        return list;
    }
    static engine::Sprite& spriteOf(const engine::Entity& entity) { return *engine::spriteOf(entity); }
    // A sprite's own area (an image's box, a text's laid-out lines) on the stage.
    static engine::Rect stageBox(const engine::Sprite& sprite) {
        return sprite.worldTransform().bounds(*sprite.hitArea());
    }
    // Whether `inner` lies inside `outer` with at least `margin` to spare on every side.
    static bool insideWithMargin(const engine::Rect& inner, const engine::Rect& outer, double margin) {
        return inner.x >= outer.x + margin && inner.y >= outer.y + margin &&
               inner.right() <= outer.right() - margin && inner.bottom() <= outer.bottom() - margin;
    }

    // The floating texts and badges' texts in the battle's text layer, in drawing order (the newest last).
    std::vector<const engine::TextSprite*> floatingTexts() {
        std::vector<const engine::TextSprite*> texts;
        forEachUnder(*game().coinLayer, [&](const engine::Entity& entity) {
            if (const auto* text = dynamic_cast<const engine::TextSprite*>(engine::spriteOf(entity)))
                texts.push_back(text);
        });
        return texts;
    }
    // The text of the floating text or badge shown last.
    std::string lastText() {
        const std::vector<const engine::TextSprite*> texts = floatingTexts();
        return texts.empty() ? "(no text shown)" : texts.back()->text();
    }
    // Floating texts and badges on screen now.
    int textsShown() { return static_cast<int>(floatingTexts().size()); }

    int countSounds(const std::string& path) {
        int n = 0;
        for (const auto& p : soundPaths()) n += p == path;
        return n;
    }

private:
    GameScreen* game_ = nullptr;
    std::vector<std::unique_ptr<TestEnemy>> enemies_;
};
