#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/pcm_sound.hpp"

namespace engine {

// Decodes a whole OGG Vorbis file: mono stays mono, anything wider is mixed down to stereo. False (and
// `out` untouched) when the bytes are not Vorbis or hold no samples.
bool decodeVorbis(std::span<const std::uint8_t> bytes, PcmSound& out);

}  // namespace engine
