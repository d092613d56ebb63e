/*
 * Finds the newest scene through the session's director and reads the wanted screen off it; a
 * missing session, scene or component gives null.
 */
#include "qa/run_view.hpp"

#include "engine/scene/director.hpp"
#include "screens/game_screen.hpp"
#include "shell/main_app.hpp"
#include "shell/session.hpp"

namespace qa {

const Screen* topScreen(const Main& main) {
    const engine::Entity* scene = main.session ? main.session->director.topScene() : nullptr;
    return scene ? scene->get<Screen>() : nullptr;
}

GameScreen* topBattle(const Main& main) {
    const engine::Entity* scene = main.session ? main.session->director.topScene() : nullptr;
    return scene ? scene->get<GameScreen>() : nullptr;
}

}  // namespace qa
