#pragma once

#include "engine/core/signal.hpp"

// The tutorial's runner. Its five events are shared by every battle screen of the run: emitters report player
// actions whether or not a tutorial is listening.
class TutorialManager {
public:
    static inline engine::Signal<> eventHurtEnemy;
    static inline engine::Signal<> eventSkillOn;
    static inline engine::Signal<> eventEnterAngar;
    static inline engine::Signal<> eventUpgradeTank;
    static inline engine::Signal<> eventBackToGame;
};
