/*
 * Turns a saved game into one line of text and back. Encoding walks kTankFields for the three
 * tanks, then kGameDataFields, and writes the saved fields as bytes between a version byte and a
 * CRC, all in base64url behind a prefix. The bytes carry no keys or types, so the order and types
 * of the saved entries in those tables are the layout: changing them changes what an existing code
 * means. Decoding walks the same tables and then checks the values. Loading replaces the game only
 * after the code has passed and the current game is kept aside.
 */
#include "data/save_code.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include "data/data_fields.hpp"
#include "data/game_data.hpp"
#include "engine/core/base64url.hpp"
#include "engine/storage/crc32.hpp"
#include "engine/storage/stored_text.hpp"
#include "tools/amount.hpp"

namespace save_code {
namespace {

using engine::Record;
using engine::Scalar;
using engine::Value;
using Entry = engine::Storage::Entry;

constexpr std::string_view kPrefix = "SB";
constexpr const char* kTankKeys[] = {"hero_1", "hero_2", "hero_3"};
constexpr const char* kExistSaveKey = "isExistSave";
constexpr std::size_t kCrcBytes = 4;

constexpr int kMost = std::numeric_limits<int>::max();

// The whole numbers a game can hold; any other is refused.
struct WholeRange {
    const char* key;
    int lowest;
    int highest;
};
// Both bounds are inclusive, and kMost leaves a field without an upper limit. maxHeroLevel starts
// at 1 because checkGame uses it as the cap of upgrade levels that start at 1 themselves.
constexpr WholeRange kGameRanges[] = {
    {"rankId", 0, 9},                                 // the ten ranks
    {"maxHeroLevel", 1, kMost}, {"bossIndex", 0, 4},  // the five bosses
    {"backgroundId", 0, 2},                           // the three landscapes
    {"level", 1, kMost},        {"mission", 1, kMost},
};

class Writer {
public:
    // Example: -3 becomes 5, one byte. 300 becomes 600, which is 4 * 128 + 88, so the bytes are
    // 0xD8 (88 with the high bit set) and 0x04.
    void whole(int value) {
        // Zigzag, then seven bits a byte: small numbers of either sign take one byte.
        std::uint32_t bits = (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
        while (bits >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(bits | 0x80));
            bits >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(bits));
    }
    void flag(bool value) { bytes.push_back(value ? 1 : 0); }
    // Its text that reads back exactly, after its length in one byte: the shortest form of a double (24
    // characters at most), or an amount's beyond the double range ("1.5e400").
    void amount(std::string_view text) {
        // The length has one byte, so the text must not be longer than 255 characters.
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }

    std::vector<std::uint8_t> bytes;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<int> whole() {
        std::uint64_t bits = 0;
        // A 32-bit number needs at most five groups of seven bits (shifts 0 to 28). A fifth byte
        // that still asks for another ends the loop, and the number is refused.
        for (int shift = 0; shift < 35; shift += 7) {
            if (at_ == bytes_.size()) return std::nullopt;
            const std::uint8_t byte = bytes_[at_++];
            bits |= std::uint64_t{byte & 0x7fu} << shift;
            if ((byte & 0x80) == 0) {
                // Five groups carry 35 bits, so a value too large for 32 is refused here instead
                // of being cut by the cast below.
                if (bits > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
                const auto zigzag = static_cast<std::uint32_t>(bits);
                // Undoes the zigzag: an odd number flips all bits of its half. 5 gives 2 ^
                // 0xFFFFFFFF, which is -3; 6 gives 3.
                return static_cast<int>((zigzag >> 1) ^ (0u - (zigzag & 1)));
            }
        }
        return std::nullopt;
    }
    std::optional<bool> flag() {
        // A flag byte other than 0 or 1 is refused, so a flag has just one written form.
        if (at_ == bytes_.size() || bytes_[at_] > 1) return std::nullopt;
        return bytes_[at_++] == 1;
    }
    // As the store keeps an amount: the double inside its range, the amount's text beyond it.
    std::optional<Scalar> amount() {
        if (at_ == bytes_.size()) return std::nullopt;
        const std::size_t length = bytes_[at_++];
        // at_ never passes the size, so the subtraction cannot wrap, and a length that reaches
        // beyond the end is caught before the view is made.
        if (length == 0 || length > bytes_.size() - at_) return std::nullopt;
        const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        if (const std::optional<Amount> parsed = Amount::parse(text)) {
            if (parsed->isBig()) return Scalar(parsed->toText());
            return Scalar(parsed->toDouble());
        }
        // An infinity or NaN reads, to be refused as no game's amount.
        if (const std::optional<double> number = engine::parseDoubleText(text)) return Scalar(*number);
        return std::nullopt;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Field is the type of the member in the field table. A scalar that is missing or of another type
// is written as 0 or false and not skipped: without keys in the bytes, a gap would shift the
// fields after it.
template <class Field>
void writeScalar(Writer& out, const Scalar* scalar) {
    if constexpr (std::is_same_v<Field, int> || std::is_same_v<Field, bool>) {
        const Field* value = scalar ? std::get_if<Field>(scalar) : nullptr;
        const Field field = value ? *value : Field{};
        if constexpr (std::is_same_v<Field, int>) {
            out.whole(field);
        } else {
            out.flag(field);
        }
    } else {
        // An amount, which the saved form holds as a double or, beyond the double range, as its text.
        const double* number = scalar ? std::get_if<double>(scalar) : nullptr;
        const std::string* text = scalar ? std::get_if<std::string>(scalar) : nullptr;
        out.amount(text ? *text : engine::doubleText(number ? *number : 0));
    }
}

// The branches must match writeScalar's one for one, since nothing in the bytes tells which type
// comes next.
template <class Field>
std::optional<Scalar> readScalar(Reader& in) {
    if constexpr (std::is_same_v<Field, int>) {
        return in.whole();
    } else if constexpr (std::is_same_v<Field, bool>) {
        return in.flag();
    } else {
        return in.amount();
    }
}

// Searches from the back, so of several entries with one key the last counts. The pointer leads
// into `entries` and holds only while they are unchanged.
const Value* findValue(std::span<const Entry> entries, std::string_view key) {
    const auto found =
        std::find_if(entries.rbegin(), entries.rend(), [&](const Entry& entry) { return entry.key == key; });
    return found == entries.rend() ? nullptr : &found->value;
}

// A Value can also be a whole Record, which gives null here. The result points at `holder`, so the
// next call with the same holder overwrites it.
const Scalar* asScalar(const Value* value, Scalar& holder) {
    if (value == nullptr) return nullptr;
    if (const int* i = std::get_if<int>(value)) return &(holder = *i);
    if (const double* d = std::get_if<double>(value)) return &(holder = *d);
    if (const bool* b = std::get_if<bool>(value)) return &(holder = *b);
    if (const std::string* text = std::get_if<std::string>(value)) return &(holder = *text);
    return nullptr;
}

std::string impossible(const std::string& what, const Scalar& value) {
    std::string text;
    if (const int* i = std::get_if<int>(&value)) text = std::to_string(*i);
    if (const double* d = std::get_if<double>(&value)) text = engine::doubleText(*d);
    if (const bool* b = std::get_if<bool>(&value)) text = *b ? "true" : "false";
    if (const std::string* amount = std::get_if<std::string>(&value)) text = *amount;
    return std::string(kImpossible) + what + " is " + text + ".";
}

// Every amount is a finite number of coins or points, not below 0; a tank's health is above 0, since its
// share of health is taken from it.
std::string checkAmount(const std::string& what, std::string_view key, const Scalar& value) {
    // `what` names the field to the player and `key` picks the rule: "tank 2 health" is shown,
    // "health" is compared, so a startHealth of 0 passes. Whole numbers and flags match neither
    // branch and pass; checkGame has its own rules for them.
    if (const double* number = std::get_if<double>(&value)) {
        if (!std::isfinite(*number) || *number < 0 || (key == "health" && *number <= 0))
            return impossible(what, value);
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        // Beyond the double range, so never 0.
        const std::optional<Amount> amount = Amount::parse(*text);
        if (!amount || *amount < Amount(0)) return impossible(what, value);
    }
    return {};
}

// Needs a form made by readForm, which holds every saved key with its proper type: the lookups
// here are used without a null check, and std::get would throw on another type. Returns the first
// error found, or an empty text.
std::string checkGame(const std::vector<Entry>& form) {
    const auto wholeOf = [&](std::string_view key) { return std::get<int>(*findValue(form, key)); };
    for (const WholeRange& range : kGameRanges) {
        const int value = wholeOf(range.key);
        if (value < range.lowest || value > range.highest) return impossible(range.key, value);
    }
    Scalar holder;
    for (const DataField<GameData>& field : kGameDataFields) {
        if (!field.isSaved) continue;
        if (const Scalar* value = asScalar(findValue(form, field.key), holder)) {
            if (std::string error = checkAmount(field.key, field.key, *value); !error.empty()) return error;
        }
    }
    // Already known to be at least 1 from the ranges above. With a cap of 5, a lvlDamage of 5
    // passes and one of 6 is refused.
    const int cap = wholeOf("maxHeroLevel");
    for (std::size_t slot = 0; slot < std::size(kTankKeys); ++slot) {
        const Record& tank = std::get<Record>(*findValue(form, kTankKeys[slot]));
        const std::string name = "tank " + std::to_string(slot + 1) + " ";
        const int id = *tank.field<int>("id");
        // Slot 0 must hold id 1, and so on: TankData::fromObject ignores a record with another
        // tank's id, so such a tank would silently not load.
        if (id != static_cast<int>(slot) + 1) return impossible(name + "id", id);
        if (slot == 0 && !*tank.field<bool>("isOpen")) return impossible(name + "isOpen", false);
        if (const int level = *tank.field<int>("level"); level < 0) return impossible(name + "level", level);
        for (const char* key : {"lvlHealth", "lvlDamage", "lvlCrit"}) {
            const int level = *tank.field<int>(key);
            if (level < 1 || level > cap) return impossible(name + key, level);
        }
        for (const auto& [key, scalar] : tank.fields) {
            if (std::string error = checkAmount(name + key, key, scalar); !error.empty()) return error;
        }
    }
    return {};
}

std::optional<std::vector<Entry>> readForm(Reader& in) {
    std::vector<Entry> form;
    for (const char* tankKey : kTankKeys) {
        Record tank;
        for (const DataField<TankData>& field : kTankFields) {
            if (!field.isSaved) continue;
            // The visit uses the member pointer only for its type, to choose the reader; no
            // TankData exists yet.
            std::optional<Scalar> value = std::visit(
                [&](auto member) { return readScalar<typename DataFieldType<decltype(member)>::type>(in); },
                field.member);
            if (!value) return std::nullopt;
            tank.fields.emplace_back(field.key, *value);
        }
        form.push_back({tankKey, std::move(tank)});
    }
    for (const DataField<GameData>& field : kGameDataFields) {
        if (!field.isSaved) continue;
        std::optional<Scalar> value =
            std::visit([&](auto member) { return readScalar<typename DataFieldType<decltype(member)>::type>(in); },
                       field.member);
        if (!value) return std::nullopt;
        // Scalar and Value are different variants, so the scalar is taken out of one and put into
        // the other with its type kept.
        form.push_back({field.key, std::visit([](auto scalar) { return Value(scalar); }, *value)});
    }
    // The mark is not among the bytes, as its table entry is not a saved one; it is added last,
    // where a save has it.
    form.push_back({kExistSaveKey, true});
    return form;
}

// The sum is taken before its own bytes are added, so it covers the version byte and the fields.
// It goes lowest byte first, the order decode puts it together in: 0x11223344 is stored as 44 33
// 22 11.
void putCrc(std::vector<std::uint8_t>& bytes) {
    const std::uint32_t crc = engine::crc32(bytes);
    for (std::size_t i = 0; i < kCrcBytes; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
}

// A pasted line often brings spaces or a line break along. Text of nothing else gives an empty
// view, which decode reports as kEmpty.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) + 1 - first);
}

}  // namespace

std::string encode(std::span<const Entry> savedForm) {
    Writer out;
    out.bytes.push_back(static_cast<std::uint8_t>(kVersion));
    Scalar holder;
    for (const char* tankKey : kTankKeys) {
        // A tank missing from the form still takes up its full place, as zeros.
        const Value* value = findValue(savedForm, tankKey);
        const Record* tank = value ? std::get_if<Record>(value) : nullptr;
        for (const DataField<TankData>& field : kTankFields) {
            if (!field.isSaved) continue;
            const Scalar* scalar = tank ? tank->find(field.key) : nullptr;
            std::visit(
                [&](auto member) { writeScalar<typename DataFieldType<decltype(member)>::type>(out, scalar); },
                field.member);
        }
    }
    for (const DataField<GameData>& field : kGameDataFields) {
        if (!field.isSaved) continue;
        const Scalar* scalar = asScalar(findValue(savedForm, field.key), holder);
        std::visit([&](auto member) { writeScalar<typename DataFieldType<decltype(member)>::type>(out, scalar); },
                   field.member);
    }
    putCrc(out.bytes);
    return std::string(kPrefix) + engine::base64urlEncode(out.bytes);
}

Decoded decode(std::string_view code) {
    code = trimmed(code);
    if (code.empty()) return {{}, kEmpty};
    if (!code.starts_with(kPrefix)) return {{}, kNotACode};
    const std::optional<std::vector<std::uint8_t>> bytes = engine::base64urlDecode(code.substr(kPrefix.size()));
    // More than four bytes means at least one before the CRC, so the size below cannot wrap and
    // body[0] exists.
    if (!bytes || bytes->size() <= kCrcBytes) return {{}, kDamaged};
    const std::span<const std::uint8_t> body(bytes->data(), bytes->size() - kCrcBytes);
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < kCrcBytes; ++i) stored |= std::uint32_t{(*bytes)[body.size() + i]} << (8 * i);
    // Compared before the version is looked at, so a mistyped character there reads as damage and
    // not as a newer game.
    if (engine::crc32(body) != stored) return {{}, kDamaged};
    const int version = body[0];
    if (version > kVersion) return {{}, kNewer};
    if (version < 1) return {{}, kNotACode};
    Reader in(body.subspan(1));
    std::optional<std::vector<Entry>> form = readForm(in);
    // Bytes left over after the last field mean the layout does not fit, even if every field could
    // be read.
    if (!form || !in.atEnd()) return {{}, kDamaged};
    if (std::string error = checkGame(*form); !error.empty()) return {{}, std::move(error)};
    return {std::move(*form), {}};
}

std::string of(const GameData& data) {
    std::vector<Entry> form;
    data.writeSavedForm(form);
    return encode(form);
}

std::string load(GameData& data, engine::Storage& aside, std::string_view code) {
    Decoded decoded = decode(code);
    if (!decoded.error.empty()) return decoded.error;
    std::vector<Entry> current;
    data.writeSavedForm(current);
    // The copy must be complete before replaceWith overwrites the store. A store may leave the
    // writing to another thread, so flush has to succeed as well as write.
    if (!aside.write(current) || !aside.flush()) return kNotSaved;
    if (!data.replaceWith(decoded.savedForm)) return kNotSaved;
    return {};
}

}  // namespace save_code
