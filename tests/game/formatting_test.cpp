/*
 * Checks how amounts and times turn into short display texts, and that making them allocates
 * nothing. Three tests walk tables of input and expected text and print the input when a case
 * fails. The last one runs both formatters over wide sweeps under an allocation counter, so a
 * change that keeps the texts right but allocates still fails.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "alloc_counter.hpp"
#include "tools/big_number.hpp"
#include "tools/time_formatter.hpp"

namespace {

TEST(BigNumber, FormatsAmountsAsShortTexts) {
    // Positive amounts are cut, not rounded: 999.999 gives 999 and 1999.99 gives 1.9k. A decimal
    // of 0 is dropped, so 1050 is 1k. Negative amounts get no unit and go down to the next whole
    // number, -12.7 to -13.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.4, "0"},
        {12.9, "12"},
        {999.99, "999"},
        {999.999, "999"},
        {1000, "1k"},
        {1000.5, "1k"},
        {1050, "1k"},
        {1100, "1.1k"},
        {1234, "1.2k"},
        {1500, "1.5k"},
        {1999.99, "1.9k"},
        {10050, "10k"},
        {12345, "12.3k"},
        {123456, "123.4k"},
        {999999, "999.9k"},
        {999999.9, "999.9k"},
        {1000000, "1m"},
        {2050000, "2m"},
        {4350000, "4.3m"},
        {2500000000, "2.5b"},
        {1230000000000, "1.2t"},
        {7770000000000000, "7.7q"},
        {3200000000000000000, "3.2c"},
        {1e21, "1f"},
        {4.56e22, "45.6f"},
        {1.5e24, "1500f"},
        {1331.0000000000005, "1.3k"},
        {-0.5, "-1"},
        {-12.7, "-13"},
        {-1500, "-1500"},
        {-1e30, "-1000000000000000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(BigNumber::format(c.value), c.text) << c.value;
}

// Each unit from its first value; the last value before it belongs to the unit below, with at most 6
// characters before the unit.
TEST(BigNumber, ContinuesWithLetterPairsThenAnExponent) {
    // Each pair is worth a thousand times the one before, counted in base 26 from aa at 1e25. For
    // dq that is 3 * 26 + 16 = 94 steps, so it starts at 1e307 and 1.7e308 reads 17dq. The last
    // pair, zz, starts at 1e2050, hence the exponent form from 1e2053.
    const struct {
        Amount value;
        const char* text;
    } cases[] = {
        {9.99999e24, "9999.9f"},
        {1e25, "1aa"},
        {1.5e25, "1.5aa"},
        {9.999e27, "999.9aa"},
        {1e28, "1ab"},
        {1e31, "1ac"},
        {1.5e40, "1.5af"},
        {1e42, "100af"},
        {9.9995e99, "999.9ay"},
        {1e100, "1az"},
        {1e103, "1ba"},
        {1.7e308, "17dq"},
        {std::numeric_limits<double>::max(), "17.9dq"},
        {Amount(std::numeric_limits<double>::max()) * 1.01, "18.1dq"},
        {Amount::scientific(1, 309), "100dq"},
        {Amount::scientific(1, 310), "1dr"},
        {Amount::scientific(1.5, 400), "1.5ev"},
        {Amount::scientific(1, 500), "10gc"},
        {Amount::scientific(9.999, 2049), "999.9zy"},
        {Amount::scientific(1, 2050), "1zz"},
        {Amount::scientific(9.999, 2052), "999.9zz"},
        {Amount::scientific(1, 2053), "1e2053"},
        {Amount::scientific(1.55, 2053), "1.5e2053"},
        {Amount::scientific(2.05, 123456789), "2e123456789"},
        {Amount::scientific(1, Amount::kMaxExponent), "1e1000000000000000000"},
        {-Amount::scientific(1.5, 400), "-1.5e400"},
    };
    for (const auto& c : cases) EXPECT_EQ(BigNumber::format(c.value), c.text) << c.value.toText();
}

TEST(TimeFormatter, FormatsSecondsAsMinutesAndHours) {
    // Minutes are padded to two digits only once there is an hour before them: 60 is 1:00, but
    // 3659 is 1:00:59.
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},         {9, "0:09"},         {15, "0:15"},      {59, "0:59"},      {60, "1:00"},
        {754, "12:34"},      {3599, "59:59"},     {3600, "1:00:00"}, {3659, "1:00:59"}, {4200, "1:10:00"},
        {36000, "10:00:00"}, {90000, "25:00:00"}, {-5, "-1:0-5"},    {-60, "-1:00"},    {-61, "-2:0-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeFormatter::minutesFormat(c.seconds), c.text) << c.seconds;
}

// Both run for every number on screen every frame.
TEST(Formatting, AllocatesNothingForOnScreenTexts) {
    // Summing the lengths uses every text, and a sum above zero shows that the loops ran.
    std::size_t length = 0;
    const testsupport::AllocationScope scope;
    // Growing by 1.37 a step passes through plain numbers, units, letter pairs and, from 1e2053,
    // the exponent form.
    for (Amount value = 0.5; value < Amount::scientific(1, 2100); value *= 1.37)
        length += BigNumber::format(value).size();
    for (int seconds = -100; seconds < 100000; seconds += 97) {
        length += TimeFormatter::minutesFormat(seconds).size();
    }
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_GT(length, 0u);
}

}  // namespace
