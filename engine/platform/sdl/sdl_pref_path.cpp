/*
 * Puts the save file in SDL's per-user folder, or gives ":memory:" when there is none.
 */
#include "engine/platform/pref_path.hpp"

#include <SDL.h>

namespace engine {

std::string defaultStorePath() {
    char* folder = SDL_GetPrefPath("SteelBarrage", "SteelBarrage");
    if (folder == nullptr) return ":memory:";
    std::string path = std::string(folder) + "save.db";
    SDL_free(folder);
    return path;
}

}  // namespace engine
