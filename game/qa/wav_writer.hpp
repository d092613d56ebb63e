#pragma once

#include <span>
#include <string>

namespace qa {

// Writes interleaved stereo floats as a 16-bit PCM WAV file (values past full scale clip, as a sound card
// would). False when the file cannot be written.
bool writeWav(const std::string& path, std::span<const float> interleavedStereo, int sampleRate);

}  // namespace qa
