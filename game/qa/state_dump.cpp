/*
 * Builds the JSON object that `dump state` prints. dumpState gathers values from the engine, the
 * session, the settings and the figures its caller passes in, with helpers for the screen and the
 * last time away. While there is no session, the entries that depend on it fall back to null, 0,
 * false or true, so those keys stay present.
 */
#include "qa/state_dump.hpp"

#include <nlohmann/json.hpp>

#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "engine/storage/settings.hpp"
#include "qa/battle_dump.hpp"
#include "qa/game_data_fields.hpp"
#include "qa/run_view.hpp"
#include "qa/tutorial_event_counter.hpp"
#include "shell/away_play.hpp"
#include "shell/main_app.hpp"
#include "shell/screen.hpp"
#include "shell/session.hpp"
#include "shell/sound_switch.hpp"

namespace qa {

nlohmann::ordered_json screenName(const Main& main) {
    const Screen* screen = topScreen(main);
    if (!screen) return nullptr;
    return screen->typeName();
}

nlohmann::ordered_json dumpAway(const Main& main) {
    const AwayPlay* away = main.awayPlay;
    // Null covers both having no AwayPlay yet and having one without a result.
    if (!away || !away->last()) return nullptr;
    const AwayPlay::Result& last = *away->last();
    return {{"seconds", last.seconds},
            {"capped", last.capped},
            {"coins", amountJson(last.coins)},
            {"kills", last.kills},
            {"areas", last.areas}};
}

nlohmann::ordered_json dumpState(engine::Engine& engine, const Main& main, const TutorialEventCounter& events,
                                 nlohmann::ordered_json sounds, const engine::DrawStats& render) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["frame"] = engine.frameCount();
    out["time"] = engine.time();
    // May be null, so each use below needs its own fallback.
    const Session* run = main.session.get();
    out["screen"] = screenName(main);
    out["transition"] = run != nullptr && run->director.isTransitioning();
    // Without a session the sound counts as on.
    out["isOnSound"] = run == nullptr || run->isOnSound;
    // The switch as the next start will find it.
    out["sound"] = main.settings->getBool(kSoundSetting).value_or(true);
    out["masterVolume"] = engine.audio().masterVolume.get();
    out["audioPaused"] = engine.platform().audio().paused();
    out["gameData"] = run ? dumpGameData(run->model.data()) : nullptr;
    out["battle"] = dumpBattle(main);
    // `sounds` was taken by value and is moved into the object, so it must not be read after this.
    out["sounds"] = std::move(sounds);
    out["events"] = events.dump();
    out["ads"] = main.ads ? main.ads->requests() : 0;
    out["saves"] = run ? run->model.data().storedSaves() : 0;
    out["render"] = {{"drawCalls", render.drawCalls}, {"quads", render.quads}};
    out["artScale"] = main.artScale;
    out["away"] = dumpAway(main);
    return out;
}

}  // namespace qa
