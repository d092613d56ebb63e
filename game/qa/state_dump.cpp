#include "qa/state_dump.hpp"

#include <nlohmann/json.hpp>

#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "engine/storage/settings.hpp"
#include "qa/battle_dump.hpp"
#include "qa/game_data_fields.hpp"
#include "qa/tutorial_event_counter.hpp"
#include "shell/g.hpp"
#include "shell/main_app.hpp"
#include "shell/screen.hpp"
#include "shell/sound_switch.hpp"

namespace qa {

nlohmann::ordered_json screenName() {
    const engine::Entity* scene = G::director ? G::director->topScene() : nullptr;
    const Screen* screen = scene ? scene->get<Screen>() : nullptr;
    if (!screen) return nullptr;
    return screen->typeName();
}

nlohmann::ordered_json dumpState(engine::Engine& engine, const TutorialEventCounter& events,
                                 nlohmann::ordered_json sounds, const engine::DrawStats& render) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["frame"] = engine.frameCount();
    out["time"] = engine.time();
    out["screen"] = screenName();
    out["transition"] = G::director != nullptr && G::director->isTransitioning();
    out["isOnSound"] = G::isOnSound;
    // The switch as the next start will find it.
    out["sound"] = G::settings ? G::settings->getBool(kSoundSetting).value_or(true) : true;
    out["masterVolume"] = engine.audio().masterVolume.get();
    out["audioPaused"] = engine.platform().audio().paused();
    out["gameData"] = G::model ? dumpGameData(G::model->data()) : nullptr;
    out["battle"] = dumpBattle();
    out["sounds"] = std::move(sounds);
    out["events"] = events.dump();
    out["ads"] = Main::instance && Main::instance->ads ? Main::instance->ads->requests() : 0;
    out["saves"] = G::model ? G::model->data().storedSaves() : 0;
    out["render"] = {{"drawCalls", render.drawCalls}, {"quads", render.quads}};
    out["artScale"] = Main::instance ? Main::instance->artScale : 1;
    return out;
}

}  // namespace qa
