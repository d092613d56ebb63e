#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Reads a whole file through SDL's file layer (which also reaches bundled files where a platform has them).
bool sdlReadFile(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace engine
