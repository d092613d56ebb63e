#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Base64 with the URL- and file-safe alphabet ('-' and '_' for '+' and '/') and no padding, so that the text
// survives being pasted into a link, a chat or a file name.
std::string base64urlEncode(std::span<const std::uint8_t> bytes);
// None for text with a character outside the alphabet, padding, or a length no encoding gives.
std::optional<std::vector<std::uint8_t>> base64urlDecode(std::string_view text);

}  // namespace engine
