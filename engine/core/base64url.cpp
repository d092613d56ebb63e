/*
 * Turns bytes into URL-safe base64 text and back, three bytes to four digits. The digit table and
 * the reverse lookup must agree, and decoding accepts only text that encoding could have produced.
 */
#include "engine/core/base64url.hpp"

namespace engine {
namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int digitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

std::string base64urlEncode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to the exact length without padding: 1 byte gives 2 digits, 2 give 3, 3 give 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t triple = std::uint32_t{bytes[i]} << 16 |
                                     (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                     (left > 2 ? std::uint32_t{bytes[i + 2]} : 0);
        out += kDigits[triple >> 18 & 63];
        out += kDigits[triple >> 12 & 63];
        if (left > 1) out += kDigits[triple >> 6 & 63];
        if (left > 2) out += kDigits[triple & 63];
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64urlDecode(std::string_view text) {
    // A last group of one digit holds no whole byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const int value = digitValue(c);
        if (value < 0) return std::nullopt;
        // Bits already written out may shift off the top; only the low `held` bits still count.
        // For "QQ", 16 and 16 make 1040 with 12 bits held: 1040 >> 4 gives byte 65, and the 4 zero
        // bits left pass the last check.
        bits = bits << 6 | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> held & 0xff));
        }
    }
    // The bits left over must be zero, so that each text has exactly one meaning.
    if ((bits & ((1u << held) - 1)) != 0) return std::nullopt;
    return bytes;
}

}  // namespace engine
