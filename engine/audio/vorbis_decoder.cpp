#include "engine/audio/vorbis_decoder.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <optional>

// stb_vorbis is a single file: its implementation is compiled here, so the browser build needs no library.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_INTEGER_CONVERSION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

struct OggPage {
    std::size_t body;  // where its packet data starts
    std::span<const std::uint8_t> lacing;
    std::size_t end;
};

std::optional<OggPage> oggPage(std::span<const std::uint8_t> bytes, std::size_t at) {
    constexpr std::size_t kHeader = 27;
    if (at + kHeader > bytes.size() || std::memcmp(bytes.data() + at, "OggS", 4) != 0) return std::nullopt;
    const std::size_t segments = bytes[at + kHeader - 1];
    if (at + kHeader + segments > bytes.size()) return std::nullopt;
    OggPage page{at + kHeader + segments, bytes.subspan(at + kHeader, segments), 0};
    page.end = page.body;
    for (const std::uint8_t size : page.lacing) page.end += size;
    if (page.end > bytes.size()) return std::nullopt;
    return page;
}

// stb_vorbis takes the comment header's counts and lengths on trust: one that promises more than its packet
// holds makes it read past the packet, allocate from garbage lengths and, when an allocation fails, free
// through a null list (a crash). The comment header opens the second page, after the identification header;
// ours are short and end on that page, as every encoder writes them. Any other is refused.
bool commentHeaderFits(std::span<const std::uint8_t> bytes) {
    const std::optional<OggPage> first = oggPage(bytes, 0);
    const std::optional<OggPage> second = first ? oggPage(bytes, first->end) : std::nullopt;
    if (!second) return false;
    // A packet runs to the first lacing value below 255.
    std::size_t length = 0;
    const auto last = std::find_if(second->lacing.begin(), second->lacing.end(), [&](std::uint8_t size) {
        length += size;
        return size < 255;
    });
    if (last == second->lacing.end()) return false;
    const std::span<const std::uint8_t> packet = bytes.subspan(second->body, length);
    constexpr std::size_t kPacketTag = 7;  // 3, "vorbis"
    std::size_t at = kPacketTag;
    const auto skipCounted = [&](std::uint64_t& count) {
        if (at + 4 > packet.size()) return false;
        count = packet[at] | packet[at + 1] << 8 | packet[at + 2] << 16 | std::uint64_t{packet[at + 3]} << 24;
        at += 4;
        return true;
    };
    std::uint64_t vendor = 0, comments = 0;
    if (packet.size() < kPacketTag || packet[0] != 3 || !skipCounted(vendor) || vendor > packet.size() - at)
        return false;
    at += vendor;
    if (!skipCounted(comments)) return false;
    for (std::uint64_t i = 0; i < comments; ++i) {
        std::uint64_t comment = 0;
        if (!skipCounted(comment) || comment > packet.size() - at) return false;
        at += comment;
    }
    return at < packet.size();  // the framing byte
}

}  // namespace

VorbisStream::~VorbisStream() {
    if (vorbis_) stb_vorbis_close(vorbis_);
}

bool VorbisStream::open(std::span<const std::uint8_t> bytes) {
    if (vorbis_ || bytes.empty() || bytes.size() > INT_MAX || !commentHeaderFits(bytes)) return false;
    int error = 0;
    vorbis_ = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis_) return false;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    sampleRate_ = static_cast<int>(info.sample_rate);
    channels_ = info.channels == 1 ? 1 : 2;
    return true;
}

int VorbisStream::read(float* out, int frames) {
    if (!vorbis_ || frames <= 0) return 0;
    return std::max(0, stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, out, frames * channels_));
}

bool VorbisStream::rewind() { return vorbis_ && stb_vorbis_seek_start(vorbis_) != 0; }

std::size_t VorbisStream::lengthHint() const {
    return vorbis_ ? static_cast<std::size_t>(stb_vorbis_stream_length_in_samples(vorbis_)) : 0;
}

bool VorbisDecoder::open(std::span<const std::uint8_t> bytes) {
    if (opened_ || !stream_.open(bytes)) return false;
    opened_ = true;
    sound_ = {stream_.sampleRate(), stream_.channels(), {}};
    sound_.samples.reserve(stream_.lengthHint() * static_cast<std::size_t>(sound_.channels));
    return true;
}

bool VorbisDecoder::decode(int frames) {
    if (!opened_ || ended_) return true;
    float block[4096];
    const int perBlock = static_cast<int>(std::size(block)) / sound_.channels;
    while (frames > 0) {
        const int got = stream_.read(block, std::min(frames, perBlock));
        if (got <= 0) {
            ended_ = true;
            break;
        }
        sound_.samples.insert(sound_.samples.end(), block, block + got * sound_.channels);
        frames -= got;
    }
    return ended_;
}

bool VorbisDecoder::take(PcmSound& out) {
    if (!ended_ || sound_.samples.empty() || sound_.sampleRate <= 0) return false;
    out = std::move(sound_);
    sound_ = {};
    return true;
}

bool decodeVorbis(std::span<const std::uint8_t> bytes, PcmSound& out) {
    VorbisDecoder decoder;
    if (!decoder.open(bytes)) return false;
    while (!decoder.decode(INT_MAX)) {
    }
    return decoder.take(out);
}

}  // namespace engine
