#include "shell/game_under_way.hpp"

#include <string_view>

#include "engine/scene/director.hpp"
#include "shell/screen.hpp"
#include "shell/session.hpp"

bool isGameUnderWay(const Session* session) {
    if (!session) return false;
    const engine::Entity* scene = session->director.topScene();
    const Screen* screen = scene ? scene->get<Screen>() : nullptr;
    // By its name, so that the shell need not know the loading screen.
    return screen != nullptr && std::string_view(screen->typeName()) != "PreloaderScreen";
}
