#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// The playing time of an encoded sound, read from its headers alone (OGG Vorbis, WAV); none when the
// format is another or the headers do not say.
std::optional<double> soundDuration(std::string_view extension, std::span<const std::uint8_t> bytes);

}  // namespace engine
