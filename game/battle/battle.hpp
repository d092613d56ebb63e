#pragma once

#include <memory>
#include <vector>

namespace engine {
class Component;
class Entity;
class Random;
class Sprite;
template <class T>
class Pool;
}  // namespace engine
class DamageField;
class GameModel;
class Session;

// What the battle's pieces (units, their guns and skills, the effects) may ask of the battle they fight in.
// The battle screen implements it; the pieces never see the screen.
class Battle {
public:
    // Where pieces are attached to be drawn, from the bottom.
    enum class Layer { Scraps, Enemies, Rockets, Sparks, Texts };
    // Where short-lived pieces go back to when they are done.
    enum class Pool { RepairSkills, FieldSkills, SmallScraps };

    // The run's session (pack, events) and its one seeded source of draws.
    virtual Session& session() const = 0;
    virtual engine::Random& random() const = 0;
    // The model this battle fights on: the run's, or, once a promotion or a loaded code replaces the battle, a
    // copy of what it was, so that what the outgoing battle does under its slide (kills, pay, a boss's death)
    // reaches neither the record nor the next battle.
    virtual GameModel& battleModel() const = 0;

    // Hero entities able to fight now, and enemy entities on the field now.
    virtual std::vector<engine::Entity*>& fightingHeroes() = 0;
    virtual std::vector<engine::Entity*>& fieldEnemies() = 0;

    virtual engine::Entity& layer(Layer which) = 0;
    virtual engine::Pool<engine::Entity>& pool(Pool which) = 0;
    virtual DamageField& damageTexts() = 0;

    // Effects.
    virtual void showSmallScrap(double x, double y) = 0;
    virtual void showSmallExplosion(double x, double y) = 0;
    virtual void showClickEffect(double x, double y, double w, double h) = 0;
    virtual void showBigScrap(double x, double y) = 0;
    virtual void showBigExplosion(double x, double y) = 0;

    // The skills, as their buttons switch them on.
    virtual void repairSkillOn() = 0;
    virtual void fieldSkillOn() = 0;
    virtual void rocketSkillOn() = 0;
    // The rocket barrage is over: the skill leaves its layer and waits for the next.
    virtual void rocketSkillDone(std::unique_ptr<engine::Component> skill) = 0;

    // The level change: the black fill over everything (it takes every press while shown), and the next
    // area's scenery behind it.
    virtual engine::Sprite& fadeSprite() = 0;
    virtual void showFade(bool shown) = 0;
    virtual void showNextBackground() = 0;

protected:
    ~Battle() = default;
};
