/*
 * Loads a file with a single read and succeeds only when all of it arrived.
 */
#include "engine/platform/sdl/sdl_file.hpp"

#include <SDL.h>

namespace engine {

bool sdlReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return false;
    const Sint64 size = SDL_RWsize(file);
    bool ok = size >= 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        // An empty file succeeds without a read; a short read fails.
        ok = size == 0 || SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
    }
    SDL_RWclose(file);
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace engine
