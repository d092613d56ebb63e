#pragma once

#include "engine/core/signal.hpp"

// The player actions the tutorial learns of. One set per run: the pieces that see an action emit it whether or
// not a tutorial is listening.
struct TutorialEvents {
    engine::Signal<> eventHurtEnemy;
    engine::Signal<> eventSkillOn;
    engine::Signal<> eventEnterAngar;
    engine::Signal<> eventUpgradeTank;
    engine::Signal<> eventBackToGame;
};
