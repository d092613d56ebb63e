/*
 * Tests a number type that behaves as a plain double while the value fits one and carries on with
 * a mantissa and a decimal exponent beyond that. Within the double range results are compared bit
 * by bit with the double's own arithmetic. Past it, the tests check growth, comparison,
 * subtraction back into the range, and text that reads back to the same value. The last test pins
 * down the size of the type and that its arithmetic does not allocate.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "alloc_counter.hpp"
#include "tools/amount.hpp"

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// Comparing bits tells 0.0 from −0.0, which == treats as equal, and allows no rounding difference.
std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Inside the double range every operation is the double's own, to the last bit: the growth factors, the
// shares and the sums of play, signed zeros and subnormals among them.
TEST(Amount, ComputesExactlyWhatDoublesDoInTheirRange) {
    const double values[] = {0.0,      -0.0,  4.9e-324,           1e-300,   0.1,     0.25,  1,       7,
                             12.345,   400,   1331.0000000000005, 1e21,     4.56e22, 1e154, 1.3e200, -30,
                             -2.5e100, 1e300, kLargest,           -kLargest};
    const double factors[] = {1.1, 1.5, 0.25, 0.6, 0.1, 1.0 / 50, 0.08, 5, 1e-10, 1e10, -3};
    for (const double a : values) {
        for (const double b : factors) {
            // Both arrays list the operations in the same order, since the index pairs them up and
            // names the operation in a failure.
            const double plain[] = {a + b, a - b, a * b, a / b, b - a};
            const Amount computed[] = {Amount(a) + b, Amount(a) - b, Amount(a) * b, Amount(a) / b, Amount(b) - a};
            for (int i = 0; i < 5; ++i) {
                // Results that overflow a double are skipped, such as the largest double times
                // 1.1: there the amount is meant to differ.
                if (!std::isfinite(plain[i])) continue;
                EXPECT_FALSE(computed[i].isBig()) << a << " op" << i << " " << b;
                EXPECT_EQ(bits(computed[i].toDouble()), bits(plain[i])) << a << " op" << i << " " << b;
            }
            EXPECT_EQ(Amount(a) < Amount(b), a < b);
            EXPECT_EQ(Amount(a) == Amount(b), a == b);
            EXPECT_EQ(Amount(a) >= Amount(b), a >= b);
        }
        EXPECT_EQ(bits(floor(Amount(a)).toDouble()), bits(std::floor(a))) << a;
    }
    // Long chains of growth stay bit for bit too, as the prices and the boss do for hours.
    double price = 10;
    Amount amount = 10;
    // 5000 steps bring 10 to about 10^208, still well inside the double range.
    for (int i = 0; i < 5000 && std::isfinite(price * 1.1); ++i) {
        price *= 1.1;
        amount *= 1.1;
    }
    EXPECT_EQ(bits(amount.toDouble()), bits(price));
}

TEST(Amount, GoesOnPastTheLargestDoubleWithoutInfinityOrNaN) {
    // The very first step crosses the boundary: 1.7e308 × 1.5 = 2.55e308, above the largest double
    // of about 1.8e308.
    Amount boss = 1.7e308;
    Amount previous = boss;
    for (int area = 0; area < 100000; ++area) {
        boss *= 1.5;
        ASSERT_GT(boss, previous) << area;
        ASSERT_TRUE(std::isfinite(boss.mantissa()));
        previous = boss;
    }
    EXPECT_TRUE(boss.isBig());
    // 1.7e308 × 1.5^100000 = 10^(308.23 + 17609.13)
    EXPECT_EQ(boss.exponent(), 17917);
    // Converting an amount too large for a double gives the largest double, not infinity.
    EXPECT_EQ(boss.toDouble(), kLargest);

    const Amount justBeyond = Amount(kLargest) + kLargest;
    EXPECT_TRUE(justBeyond.isBig());
    // Twice 1.797…e308 is 3.595…e308: the exponent stays 308, so the exponent alone does not tell
    // a big amount from a plain one.
    EXPECT_EQ(justBeyond.exponent(), 308);
    EXPECT_NEAR(justBeyond.mantissa(), 3.5953862697246314, 1e-15);

    // The largest exponent holds instead of overflowing.
    Amount huge = Amount::scientific(9, Amount::kMaxExponent - 1);
    // The first product alone would nearly double the exponent, so it has to be held at the limit.
    huge = huge * huge * huge;
    EXPECT_EQ(huge.exponent(), Amount::kMaxExponent);
    EXPECT_TRUE(std::isfinite(huge.mantissa()));
}

TEST(Amount, ComparesAndSubtractsAcrossTheBoundary) {
    const Amount big = Amount::scientific(1.5, 400);
    const Amount bigger = Amount::scientific(1.6, 400);
    const Amount much = Amount::scientific(1, 500);
    EXPECT_LT(Amount(kLargest), big);
    EXPECT_LT(big, bigger);
    EXPECT_LT(bigger, much);
    EXPECT_LT(-much, -big);
    EXPECT_LT(-big, Amount(-kLargest));
    EXPECT_LT(-big, Amount(0.0));
    EXPECT_GE(big, big);
    // Mantissas are normalised, 15e399 becoming 1.5e400, so equal values compare equal however
    // they were built.
    EXPECT_EQ(big, Amount::scientific(15, 399));
    EXPECT_NE(big, bigger);

    // Money beyond the range minus a price beyond it: what is left can be a plain double again.
    EXPECT_EQ(big - big, Amount(0.0));
    // 1.6e400 − 1.5e400 = 0.1e400, normalised to 1e399. The mantissa needs a tolerance because 1.6
    // and 1.5 do not differ by exactly 0.1 in binary.
    const Amount left = bigger - big;
    EXPECT_TRUE(left.isBig());
    EXPECT_NEAR(left.mantissa(), 1, 1e-12);
    EXPECT_EQ(left.exponent(), 399);
    // The smaller amount lies about 100 decimal places down, far below the 17 or so digits a
    // double mantissa holds, so the sum does not change.
    EXPECT_EQ((much + big), much);
    // 2e308 is too large for a double and 1.5e308 is not; their difference, 5e307, must return to
    // the plain form.
    const Amount back = Amount::scientific(2, 308) - Amount::scientific(1.5, 308);
    EXPECT_FALSE(back.isBig());
    EXPECT_NEAR(back.toDouble(), 5e307, 1e293);
    // Shares and percentages.
    EXPECT_NEAR((big * 0.25).mantissa(), 3.75, 1e-12);
    EXPECT_EQ((big * 0.25).exponent(), 399);
    EXPECT_NEAR((big / bigger).toDouble(), 1.5 / 1.6, 1e-15);
    EXPECT_EQ(floor(big), big);
    EXPECT_EQ(floor(Amount(-0.5)), Amount(-1.0));
}

TEST(Amount, WritesTextThatReadsBackExactly) {
    // The mantissa just under 10 is here because shortening its digits would round it up and shift
    // the exponent.
    const Amount amounts[] = {0.0,
                              -0.0,
                              0.1,
                              1136,
                              1331.0000000000005,
                              4.9e-324,
                              kLargest,
                              -kLargest,
                              Amount::scientific(1.2345, 400),
                              Amount::scientific(-9.999999999999998, 308),
                              Amount(kLargest) * 1.1,
                              Amount::scientific(3, Amount::kMaxExponent)};
    for (const Amount& amount : amounts) {
        const std::optional<Amount> read = Amount::parse(amount.toText());
        ASSERT_TRUE(read) << amount.toText();
        // Bits rather than values, so that a lost sign on −0.0 is noticed.
        EXPECT_EQ(bits(read->mantissa()), bits(amount.mantissa())) << amount.toText();
        EXPECT_EQ(read->exponent(), amount.exponent()) << amount.toText();
        EXPECT_EQ(read->isBig(), amount.isBig());
    }
    EXPECT_EQ(Amount::scientific(1.5, 400).toText(), "1.5e400");
    EXPECT_EQ(Amount(1136).toText(), "1136");
    // Plain doubles write a sign in a positive exponent, big amounts do not; the reader takes both
    // forms, and a capital E.
    EXPECT_EQ(Amount(1e22).toText(), "1e+22");
    EXPECT_EQ(Amount::parse("1.5e400"), Amount::scientific(1.5, 400));
    EXPECT_EQ(Amount::parse("15E+399"), Amount::scientific(1.5, 400));
    EXPECT_EQ(Amount::parse("-1.5e400"), -Amount::scientific(1.5, 400));
    EXPECT_EQ(Amount::parse("1e308"), Amount(1e308));
    // Exponents out of reach are refused rather than clamped or rounded to zero, as are
    // surrounding characters, a leading plus and the names of infinity and NaN.
    for (const char* bad :
         {"", "inf", "-inf", "nan", "infinity", "1e", "e5", "abc", "1.5e400x", " 1", "+1", "0x10", "1e-400",
          "1e-999999999999999999", "1e99999999999999999999", "1.5e4.5", "--1"}) {
        EXPECT_FALSE(Amount::parse(bad)) << bad;
    }
}

// Amounts are on screen and in every rule of every frame.
TEST(Amount, IsSmallAndAllocatesNothing) {
    static_assert(sizeof(Amount) == 16);
    static_assert(std::is_trivially_copyable_v<Amount>);
    const testsupport::AllocationScope scope;
    Amount total = 1;
    // Each step is 1.75 × total − 1. Starting at 1 it gives 0.75, 0.3125, then turns negative and
    // ends near −10^729, so the loop covers both forms and isBig must hold for negative amounts
    // too.
    for (int i = 0; i < 3000; ++i) total = total * 1.5 + total * 0.25 - 1;
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_TRUE(total.isBig());
}

}  // namespace
