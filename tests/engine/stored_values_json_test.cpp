/*
 * Sends a store of mixed values through JSON text and back, expecting it unchanged, then feeds the
 * reader text it must turn down. The reader returns an optional, empty on refusal. Each entry
 * wraps its value in an object whose single key names the type, and the refused cases break that
 * shape.
 */
#include "engine/storage/stored_values_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using engine::Record;
using engine::StoredValues;

TEST(StoredValuesJson, KeepsEveryTypeAndEveryDoubleExactly) {
    const double inf = std::numeric_limits<double>::infinity();
    // 0.1 + 0.2 is 0.30000000000000004, so text with fewer digits would fail here. Strings that
    // look like numbers must come back as strings.
    const StoredValues values = {
        {"level", 7},
        {"negative", std::numeric_limits<int>::min()},
        {"money", 0.1 + 0.2},
        {"tiny", 5e-324},
        {"huge", 1.7976931348623157e308},
        {"inf", inf},
        {"minusInf", -inf},
        {"isExistSave", true},
        {"bossHealth", std::string("1.5e400")},
        {"hero_1", Record{{{"id", 1},
                           {"health", 40.5},
                           {"crit", std::string("2e309")},
                           {"isOpen", false},
                           {"zeta", 2},
                           {"alpha", 3}}}},
        {"quote \" and \xc3\xa9", false},
    };
    const auto back = engine::storedValuesFromJson(engine::storedValuesToJson(values));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, values);  // record fields keep their order

    // NaN is unequal to itself and would fail the comparison above, so it is checked alone.
    const auto nan = engine::storedValuesFromJson(engine::storedValuesToJson({{"nan", std::nan("")}}));
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(std::get<double>(nan->at("nan"))));
}

TEST(StoredValuesJson, RefusesWhatIsNoStore) {
    // 2147483648 is one past the largest 32-bit int. The last case breaks off after a good entry:
    // no partial store may come back.
    const char* cases[] = {
        "",
        "not json",
        "[1, 2]",
        "{\"a\": 1}",
        "{\"a\": {\"int\": 1.5}}",
        "{\"a\": {\"int\": 2147483648}}",
        "{\"a\": {\"int\": 18446744073709551615}}",
        "{\"a\": {\"int\": 1, \"bool\": true}}",
        "{\"a\": {\"bool\": 1}}",
        "{\"a\": {\"double\": \"many\"}}",
        "{\"a\": {\"text\": 5}}",
        "{\"a\": {\"string\": \"x\"}}",
        "{\"a\": {\"record\": {\"x\": 1}}}",
        "{\"a\": {\"record\": [[\"x\"]]}}",
        "{\"a\": {\"record\": [[1, {\"int\": 1}]]}}",
        "{\"a\": {\"record\": [[\"x\", {\"record\": []}]]}}",
        "{\"mission\": {\"int\": 4}, \"money\": ",
    };
    for (const char* text : cases) EXPECT_FALSE(engine::storedValuesFromJson(text)) << text;
    // Unlike empty text, an empty object is a valid store.
    EXPECT_EQ(engine::storedValuesFromJson("{}"), StoredValues{});
}

}  // namespace
