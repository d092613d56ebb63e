#include "tutorial/tutorial_manager.hpp"

#include <algorithm>

#include "engine/anim/script.hpp"
#include "shell/session.hpp"
#include "tutorial/angar_tutorial.hpp"
#include "tutorial/back_to_game_tutorial.hpp"
#include "tutorial/hurt_enemy_tutorial.hpp"
#include "tutorial/open_tanks_tutorial.hpp"
#include "tutorial/skill_tutorial.hpp"
#include "tutorial/tutorial.hpp"
#include "tutorial/welcome_tutorial.hpp"

namespace {

// The first step comes this long after the battle has started; its own pause is not used.
constexpr double kFirstPause = 1;

template <class Step>
void addStep(engine::Entity& entity, TutorialManager& manager) {
    entity.add<Step>(manager);
}

struct StepEntry {
    void (*make)(engine::Entity&, TutorialManager&);
    double elapsed;
};

// The queue, in the order shown, with the pause before each step.
constexpr StepEntry kSteps[] = {
    {addStep<WelcomeTutorial>, 1}, {addStep<HurtEnemyTutorial>, 2},   {addStep<SkillTutorial>, 3},
    {addStep<AngarTutorial>, 2},   {addStep<OpenTanksTutorial>, 1.2}, {addStep<BackToGameTutorial>, 1},
};

}  // namespace

void TutorialManager::onAdded() {
    pages_ = run.pack().hold({"tutorial"});
    for (const StepEntry& entry : kSteps) {
        auto entity = std::make_unique<engine::Entity>();
        entry.make(*entity, *this);
        entity->add<Tutorial>(entry.elapsed);
        tutorials.push_back(entity.get());
        steps_.push_back(std::move(entity));
    }
    script = &owner()->add<engine::Script>();
    script->run(engine::sequence(engine::delay(kFirstPause), engine::call([this] { nextTutorial(); })));
}

// The runner's waits call back into this manager, so they go with it.
void TutorialManager::onRemoved() {
    owner()->remove(*script);
    pages_.reset();
}

void TutorialManager::nextTutorial() {
    if (!tutorials.empty()) owner()->addChild(*tutorials.front());
}

void TutorialManager::tutorialComplete(engine::Entity& step) {
    const auto found = std::find(tutorials.begin(), tutorials.end(), &step);
    if (found == tutorials.end()) return;
    tutorials.erase(found);
    if (tutorials.empty()) {
        run.model.completeTutorial();
        return;
    }
    const double pause = tutorials.front()->get<Tutorial>()->elapsed;
    script->run(engine::sequence(engine::delay(pause), engine::call([this] { nextTutorial(); })));
}
