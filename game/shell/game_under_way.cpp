#include "shell/game_under_way.hpp"

#include <string_view>

#include "engine/scene/director.hpp"
#include "shell/g.hpp"
#include "shell/screen.hpp"

bool isGameUnderWay() {
    if (!G::model || !G::director) return false;
    const engine::Entity* scene = G::director->topScene();
    const Screen* screen = scene ? scene->get<Screen>() : nullptr;
    // By its name, so that the shell need not know the loading screen.
    return screen != nullptr && std::string_view(screen->typeName()) != "PreloaderScreen";
}
