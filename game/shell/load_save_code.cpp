/*
 * Lends the model a store for the replaced game, in memory if the opener is empty or returns null.
 */
#include "shell/load_save_code.hpp"

#include <memory>

#include "engine/storage/memory_storage.hpp"
#include "shell/session.hpp"

std::string loadSaveCode(Session& session, std::string_view code) {
    std::unique_ptr<engine::Storage> aside = session.openAsideStore ? session.openAsideStore() : nullptr;
    if (!aside) aside = std::make_unique<engine::MemoryStorage>();
    return session.model.loadSaveCode(*aside, code);
}
