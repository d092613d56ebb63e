#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace web {

// Standard base64 with padding.
std::string base64(const std::vector<std::uint8_t>& bytes);

}  // namespace web
