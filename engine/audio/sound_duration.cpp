/*
 * Finds how long an encoded sound lasts without decoding it. soundDuration picks a parser by
 * extension, matched exactly as lower case without a dot. The OGG path divides the last usable
 * granule position by the sample rate; the WAV path walks the chunks and divides the data size by
 * the byte rate.
 */
#include "engine/audio/sound_duration.hpp"

#include <cstring>

namespace engine {
namespace {

// Starts from the highest byte, so 44 AC 00 00 gives 44100. Bounds are not checked here; callers
// test the range first.
std::uint64_t readLittle(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

bool matches(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    const std::size_t size = std::strlen(tag);
    return at + size <= bytes.size() && std::memcmp(bytes.data() + at, tag, size) == 0;
}

// The sample rate sits in the Vorbis identification header that opens the first page; the granule
// position of the last page is the number of samples.
std::optional<double> oggDuration(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kPageHeader = 27;
    if (!matches(bytes, 0, "OggS") || bytes.size() < kPageHeader) return std::nullopt;
    // The header's last byte counts the segment table entries that follow it: with one entry the
    // packet starts at 28 and its rate at 40.
    const std::size_t packet = kPageHeader + bytes[26];
    if (!matches(bytes, packet, "\x01vorbis") || packet + 16 > bytes.size()) return std::nullopt;
    const auto rate = static_cast<double>(readLittle(bytes, packet + 12, 4));
    if (rate <= 0) return std::nullopt;
    // Searches backwards so the first usable hit is the last page. The decrement in the test makes
    // the first offset size - 27, where a full page header still fits, and the last one 0.
    for (std::size_t at = bytes.size() - kPageHeader + 1; at-- > 0;) {
        if (!matches(bytes, at, "OggS")) continue;
        const std::uint64_t granule = readLittle(bytes, at + 6, 8);
        // A page where no packet ends carries -1.
        if (granule == ~std::uint64_t{0}) continue;
        return static_cast<double>(granule) / rate;
    }
    return std::nullopt;
}

std::optional<double> wavDuration(std::span<const std::uint8_t> bytes) {
    if (!matches(bytes, 0, "RIFF") || !matches(bytes, 8, "WAVE")) return std::nullopt;
    double bytesPerSecond = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint64_t size = readLittle(bytes, at + 4, 4);
        if (matches(bytes, at, "fmt ") && at + 20 <= bytes.size())
            bytesPerSecond = static_cast<double>(readLittle(bytes, at + 16, 4));
        // The byte rate must already be known, so a data chunk that comes before "fmt " gives
        // none.
        if (matches(bytes, at, "data"))
            return bytesPerSecond > 0 ? std::optional(static_cast<double>(size) / bytesPerSecond) : std::nullopt;
        // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> soundDuration(std::string_view extension, std::span<const std::uint8_t> bytes) {
    if (extension == "ogg") return oggDuration(bytes);
    if (extension == "wav") return wavDuration(bytes);
    return std::nullopt;
}

}  // namespace engine
