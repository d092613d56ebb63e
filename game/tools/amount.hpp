#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An amount of coins, health or damage that never runs out. While its value is a finite double it is that
// double, and every operation is the plain double operation (same result, same rounding). Only a result
// beyond the largest double switches to a mantissa in [1, 10) and a decimal exponent, which reaches
// 10^(10^18) and then stays there: nothing ever becomes infinite or NaN.
class Amount {
public:
    static constexpr std::int64_t kMaxExponent = 1'000'000'000'000'000'000;

    constexpr Amount() = default;
    // A finite double; values from outside (the store, the harness) are read with `parse`.
    constexpr Amount(double value) : mantissa_(value) {}  // NOLINT(google-explicit-constructor)

    // m × 10^exponent, with m of any finite size.
    static Amount scientific(double mantissa, std::int64_t exponent);

    // Beyond the double range.
    constexpr bool isBig() const { return exponent_ != 0; }
    // The double while the amount is one; beyond, the largest double of its sign.
    double toDouble() const;
    // The decimal form: m × 10^exponent with 1 <= |m| < 10 (0 for 0).
    double mantissa() const;
    std::int64_t exponent() const;

    // The shortest text that reads back exactly: the double's own form inside its range, "1.5e400" beyond.
    std::string toText() const;
    // A decimal number, in the double range or beyond ("12", "-0.5", "1.5e400"); none for anything else,
    // infinities and NaN among them, and for a nonzero value too small for a double.
    static std::optional<Amount> parse(std::string_view text);

    friend Amount operator+(Amount a, Amount b);
    friend Amount operator-(Amount a, Amount b);
    friend Amount operator*(Amount a, Amount b);
    friend Amount operator/(Amount a, Amount b);
    Amount operator-() const;
    Amount& operator+=(Amount other) { return *this = *this + other; }
    Amount& operator-=(Amount other) { return *this = *this - other; }
    Amount& operator*=(Amount other) { return *this = *this * other; }
    Amount& operator/=(Amount other) { return *this = *this / other; }

    friend bool operator==(Amount a, Amount b);
    friend std::partial_ordering operator<=>(Amount a, Amount b);

private:
    // A value beyond the double range in decimal form; an exponent of 0 marks a plain double in mantissa_.
    constexpr Amount(double mantissa, std::int64_t exponent, int /*big*/)
        : mantissa_(mantissa), exponent_(exponent) {}
    static Amount normalised(double mantissa, std::int64_t exponent);
    int sign() const;

    double mantissa_ = 0;
    std::int64_t exponent_ = 0;
};

// The largest whole amount not above it; an amount beyond the double range is whole already.
Amount floor(Amount value);
