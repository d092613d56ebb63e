#include "shell/load_save_code.hpp"

#include <memory>

#include "engine/storage/memory_storage.hpp"
#include "shell/g.hpp"

std::string loadSaveCode(std::string_view code) {
    std::unique_ptr<engine::Storage> aside = G::openAsideStore ? G::openAsideStore() : nullptr;
    if (!aside) aside = std::make_unique<engine::MemoryStorage>();
    return G::model->loadSaveCode(*aside, code);
}
