/*
 * Exercises save codes in both directions: a game is turned into text, the text is loaded into a
 * second game, and the two are compared field by field through the field tables. The helpers build
 * the inputs: one game with extreme values, one code whose bytes are altered under a valid
 * checksum, and one code with a single field replaced. The refusal tests check that a rejected
 * code names its reason and leaves the running game, its store and the store for the replaced game
 * untouched. The remaining tests work on encode and decode directly, without loading into a game.
 */
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "data/data_fields.hpp"
#include "data/game_data.hpp"
#include "data/save_code.hpp"
#include "engine/core/base64url.hpp"
#include "engine/storage/crc32.hpp"
#include "engine/storage/memory_storage.hpp"

namespace {

using engine::Storage;

// Every saved field of the two records is the same, doubles by their bits.
void expectSameSavedFields(const GameData& actual, const GameData& expected) {
    for (const DataField<GameData>& field : kGameDataFields) {
        if (!field.isSaved) continue;
        // The member pointer sits in a variant, so the visitor is compiled once for each field
        // type. The constexpr branch keeps bit_cast away from types that are not plain doubles.
        std::visit(
            [&](auto member) {
                // Comparing bits is stricter than ==, which takes 0.0 and -0.0 for equal and finds
                // a NaN unequal to itself.
                if constexpr (std::is_same_v<decltype(member), double GameData::*>) {
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.*member),
                              std::bit_cast<std::uint64_t>(expected.*member))
                        << field.key;
                } else {
                    EXPECT_EQ(actual.*member, expected.*member) << field.key;
                }
            },
            field.member);
    }
    for (std::size_t slot = 0; slot < 3; ++slot) {
        for (const DataField<TankData>& field : kTankFields) {
            if (!field.isSaved) continue;
            std::visit(
                [&](auto member) {
                    EXPECT_EQ(actual.tanks[slot].*member, expected.tanks[slot].*member)
                        << "tank " << slot << " " << field.key;
                },
                field.member);
        }
    }
}

// A game far from a new one: every field moved, amounts fractional, at the ends of the double range and
// beyond the precision of a float.
void makeUnusual(GameData& game) {
    game.money = std::numeric_limits<double>::max();
    game.mission = 12;
    game.level = 123456;
    game.rankId = 9;
    game.startHealth = 80.5;
    // A subnormal, below the smallest normal double of about 2.2e-308, so a conversion that
    // flushes tiny values to zero would show here.
    game.startDamage = 4e-320;
    // The sum is 0.30000000000000004 and not 0.3, so text with too few digits would lose its last
    // bit.
    game.startCrit = 0.1 + 0.2;
    game.maxHeroLevel = 2553;
    game.bossIndex = 4;
    game.bossHealth = 1.7e300;
    game.bossDamage = 123456789.123456789;
    game.backgroundId = 2;
    game.isTutorComplete = true;
    for (TankData& tank : game.tanks) {
        tank.isOpen = true;
        tank.level = 7;
        tank.health *= 1.1;
        tank.damage = 0;
        tank.crit = 1e-300;
        tank.priceUpHealth = 81.402749386839761;
        tank.priceUpDamage = 1e200 / 3;
        tank.lvlHealth = 2553;
        tank.lvlDamage = 1;
        tank.lvlCrit = 1000;
    }
}

// Amounts beyond the double range travel as their text and come back exactly.
TEST(SaveCode, CarriesAmountsBeyondTheLargestDouble) {
    engine::MemoryStorage store;
    GameData game(store);
    makeUnusual(game);
    game.money = Amount::scientific(1.5, 400);
    game.bossHealth = Amount::scientific(2.5, 1'000'000'000'000'000);
    // About 1.98e308, just past the largest double of about 1.80e308. Squeezing it into a double
    // anywhere on the way would give infinity.
    game.tanks[2].crit = Amount(std::numeric_limits<double>::max()) * 1.1;
    engine::MemoryStorage otherStore;
    engine::MemoryStorage aside;
    GameData other(otherStore);
    ASSERT_EQ(save_code::load(other, aside, save_code::of(game)), "");
    expectSameSavedFields(other, game);
    EXPECT_EQ(otherStore.get("money"), engine::Value(std::string("1.5e400")));
}

TEST(SaveCode, CarriesEverySavedFieldIntoAnotherGame) {
    engine::MemoryStorage store;
    GameData game(store);
    makeUnusual(game);
    const std::string code = save_code::of(game);

    EXPECT_TRUE(code.starts_with("SB"));
    // These are the 64 characters of the base64url alphabet, which has no '+', '/' or '=' to
    // escape in a link.
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos)
        << "one line a message or a link takes as it is";

    engine::MemoryStorage otherStore;
    engine::MemoryStorage aside;
    GameData other(otherStore);
    // A value that the incoming code does not hold, so the later check can tell the replaced game
    // from the loaded one.
    other.money = 77;
    ASSERT_EQ(save_code::load(other, aside, "  " + code + "\n"), "") << "pasted with the spaces around it";
    expectSameSavedFields(other, game);
    EXPECT_EQ(other.upgradePoints, 0);
    // Built from the store alone, this third game shows that loading also wrote the fields out and
    // did not just change the object in memory.
    GameData reloaded(otherStore);
    expectSameSavedFields(reloaded, game);
    EXPECT_EQ(aside.getDouble("money", 0), 77) << "the game it replaced is kept aside";
    EXPECT_TRUE(aside.getBool("isExistSave", false));
}

// The code with its bytes changed by `change` and its checksum made right again: what a newer version, or a
// game edited by hand, would give.
std::string rewritten(const std::string& code, const std::function<void(std::vector<std::uint8_t>&)>& change) {
    // The first two characters are the "SB" prefix and are not base64url data. The optional is
    // dereferenced unchecked, so `code` must be one that decodes, with at least the four checksum
    // bytes in it.
    std::vector<std::uint8_t> bytes = *engine::base64urlDecode(code.substr(2));
    bytes.resize(bytes.size() - 4);
    change(bytes);
    const std::uint32_t crc = engine::crc32(bytes);
    // The checksum goes in lowest byte first: 0x11223344 is appended as 44 33 22 11. It is
    // computed after `change` has run, so the refusal must come from the content and not from the
    // checksum.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return "SB" + engine::base64urlEncode(bytes);
}

// The code of a new game with one saved field set to `value`.
std::string withField(const char* key, engine::Value value) {
    engine::MemoryStorage store;
    GameData game(store);
    std::vector<Storage::Entry> form;
    game.writeSavedForm(form);
    for (Storage::Entry& entry : form)
        if (entry.key == key) entry.value = value;
    // Encoding accepts the impossible value as it is, which leaves the range check to the reading
    // side. A key that matches no entry would give the unchanged code of a new game.
    return save_code::encode(form);
}

TEST(SaveCode, ABadCodeIsRefusedWithItsReasonAndChangesNothing) {
    engine::MemoryStorage store;
    GameData game(store);
    game.money = 55.5;
    game.level = 3;
    // This is the one commit that the loop below expects to find still standing alone in the
    // store.
    ASSERT_TRUE(game.save());
    const std::string good = save_code::of(game);
    std::string changed = good;
    // Swapping to 'B' when the character is already 'A' guarantees a real change.
    changed[good.size() / 2] = changed[good.size() / 2] == 'A' ? 'B' : 'A';
    const struct {
        const char* name;
        std::string code;
        std::string error;
    } cases[] = {
        {"empty", "", save_code::kEmpty},
        {"only spaces", " \n\t", save_code::kEmpty},
        {"not a code", "hello there", save_code::kNotACode},
        {"truncated", good.substr(0, good.size() - 7), save_code::kDamaged},
        {"one character changed", changed, save_code::kDamaged},
        {"a character no code has", good.substr(0, 10) + "!" + good.substr(11), save_code::kDamaged},
        {"a newer version", rewritten(good, [](auto& bytes) { bytes[0] = save_code::kVersion + 1; }),
         save_code::kNewer},
        {"a byte more than the layout", rewritten(good, [](auto& bytes) { bytes.push_back(0); }),
         save_code::kDamaged},
        {"a negative level", withField("level", -1), std::string(save_code::kImpossible) + "level is -1."},
        {"a rank of 10", withField("rankId", 10), std::string(save_code::kImpossible) + "rankId is 10."},
        {"a boss that does not exist", withField("bossIndex", 5),
         std::string(save_code::kImpossible) + "bossIndex is 5."},
        {"negative coins", withField("money", -1.0), std::string(save_code::kImpossible) + "money is -1."},
        {"coins beyond any number", withField("money", std::numeric_limits<double>::infinity()),
         std::string(save_code::kImpossible) + "money is inf."},
    };
    // The game and its store are shared by the cases, so a code that slipped through would also
    // spoil the checks of those after it.
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        engine::MemoryStorage aside;
        // An empty string means success, so comparing with the exact reason also proves the
        // refusal.
        EXPECT_EQ(save_code::load(game, aside, bad.code), bad.error);
        EXPECT_EQ(game.money, 55.5);
        EXPECT_EQ(game.level, 3);
        EXPECT_EQ(store.getDouble("money", 0), 55.5);
        EXPECT_EQ(store.commitCount(), 1) << "nothing written";
        EXPECT_EQ(aside.commitCount(), 0);
    }
}

// Works on the saved form itself: an amount too large for a double is kept there as text, both at
// the top level and inside a tank's nested record, and must come back as the same text.
TEST(SaveCode, CarriesAmountsBeyondTheDoubleRangeAsTheStoreKeepsThem) {
    engine::MemoryStorage store;
    GameData game(store);
    std::vector<Storage::Entry> form;
    game.writeSavedForm(form);
    for (Storage::Entry& entry : form) {
        if (entry.key == "money") entry.value = std::string("1.5e400");
        if (entry.key == "hero_1") {
            // Bound by reference, so the assignment changes the record inside the form and not a
            // copy.
            for (auto& [name, value] : std::get<engine::Record>(entry.value).fields)
                if (name == "priceUpCrit") value = std::string("9.87654321e123456");
        }
    }
    const save_code::Decoded decoded = save_code::decode(save_code::encode(form));
    ASSERT_EQ(decoded.error, "");
    for (const Storage::Entry& entry : decoded.savedForm) {
        if (entry.key == "money") {
            EXPECT_EQ(entry.value, engine::Value(std::string("1.5e400")));
        }
        if (entry.key == "hero_1") {
            EXPECT_EQ(std::get<engine::Record>(entry.value).field<std::string>("priceUpCrit"),
                      "9.87654321e123456");
        }
    }
    // The sign has to be checked on amounts held as text too, and the message quotes that text
    // instead of a converted number such as -inf.
    for (Storage::Entry& entry : form)
        if (entry.key == "money") entry.value = std::string("-1.5e400");
    EXPECT_EQ(save_code::decode(save_code::encode(form)).error,
              std::string(save_code::kImpossible) + "money is -1.5e400.");
}

TEST(SaveCode, EveryOneCharacterChangeIsCaught) {
    engine::MemoryStorage store;
    GameData game(store);
    game.money = 1234.5;
    const std::string good = save_code::of(game);
    // Covers the prefix, the content and the checksum alike. One character carries six bits, and a
    // CRC-32 detects any error burst of up to 32 bits. When the byte count is not a multiple of
    // three, the last character also has spare bits, which a decoder must not ignore.
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string code = good;
        code[at] = code[at] == 'x' ? 'y' : 'x';
        EXPECT_FALSE(save_code::decode(code).error.empty()) << "a change at " << at << " went through";
    }
}

}  // namespace
