#include "shell/load_save_code.hpp"

#include <memory>

#include "data/save_code.hpp"
#include "engine/scene/director.hpp"
#include "engine/storage/memory_storage.hpp"
#include "screens/game_screen.hpp"
#include "shell/screen_change.hpp"
#include "shell/session.hpp"

std::string loadSaveCode(Session& session, std::string_view code) {
    if (const save_code::Decoded decoded = save_code::decode(code); !decoded.error.empty()) return decoded.error;
    std::unique_ptr<engine::Storage> aside;
    if (session.openAsideStore) aside = session.openAsideStore();
    if (!aside) aside = std::make_unique<engine::MemoryStorage>();
    const engine::Entity* scene = session.director.topScene();
    GameScreen* battle = scene ? scene->get<GameScreen>() : nullptr;
    // The battle on the screen must not fight on with the record it had while the other game is loaded.
    if (battle) battle->leave();
    const std::string error = session.model.loadSaveCode(*aside, code);
    if (battle) changeScreen(session, std::make_unique<GameScreen>(session));
    return error;
}
