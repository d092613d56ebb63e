#include "tools/amount.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/double_text.hpp"

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// m × 10^k; 10^k is split in two beyond 10^300, so neither half overflows or underflows on its own.
double scaled(double m, std::int64_t k) {
    // Far below the smallest double nothing is left; halving the way down would take |k| / 300 steps.
    if (k < -700) return m * 0.0;
    if (k > 300 || k < -300) {
        const std::int64_t half = k / 2;
        return scaled(scaled(m, half), k - half);
    }
    // Dividing by an exact power of ten rounds once; multiplying by an inexact 10^-k would round twice.
    return k >= 0 ? m * std::pow(10.0, static_cast<double>(k)) : m / std::pow(10.0, static_cast<double>(-k));
}

struct Decimal {
    double mantissa;
    std::int64_t exponent;
};

Decimal decimalOf(double value) {
    if (value == 0) return {0, 0};
    auto exponent = static_cast<std::int64_t>(std::floor(std::log10(std::fabs(value))));
    double mantissa = scaled(value, -exponent);
    // log10 can land one off next to a power of ten.
    while (std::fabs(mantissa) >= 10) {
        mantissa /= 10;
        ++exponent;
    }
    while (std::fabs(mantissa) < 1) {
        mantissa *= 10;
        --exponent;
    }
    return {mantissa, exponent};
}

}  // namespace

Amount Amount::scientific(double mantissa, std::int64_t exponent) { return normalised(mantissa, exponent); }

Amount Amount::normalised(double mantissa, std::int64_t exponent) {
    if (mantissa == 0 || !std::isfinite(mantissa)) return Amount(mantissa);
    const Decimal m = decimalOf(mantissa);
    // Neither exponent is beyond kMaxExponent, so the sum cannot overflow.
    exponent += m.exponent;
    if (exponent > kMaxExponent) exponent = kMaxExponent;
    if (exponent <= std::numeric_limits<double>::max_exponent10 + 1) {
        if (exponent < -kMaxExponent) return Amount(0.0);
        const double plain = scaled(m.mantissa, exponent);
        if (std::isfinite(plain)) return Amount(plain);
    }
    return Amount(m.mantissa, exponent, 0);
}

int Amount::sign() const { return (mantissa_ > 0) - (mantissa_ < 0); }

double Amount::toDouble() const {
    if (!isBig()) return mantissa_;
    return mantissa_ > 0 ? kLargest : -kLargest;
}

double Amount::mantissa() const { return isBig() ? mantissa_ : decimalOf(mantissa_).mantissa; }

std::int64_t Amount::exponent() const { return isBig() ? exponent_ : decimalOf(mantissa_).exponent; }

std::string Amount::toText() const {
    char buffer[48];
    char* end = engine::writeShortest(buffer, buffer + sizeof buffer, mantissa_).ptr;
    if (isBig()) {
        *end++ = 'e';
        end = std::to_chars(end, buffer + sizeof buffer, exponent_).ptr;
    }
    return std::string(buffer, end);
}

std::optional<Amount> Amount::parse(std::string_view text) {
    // Only plain decimal notation: no "inf", "nan", hexadecimal or spaces.
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
            return std::nullopt;
        }
    }
    const char* first = text.data();
    const char* last = first + text.size();
    double value = 0;
    const auto whole = engine::readDouble(first, last, value);
    if (whole.ec == std::errc() && whole.ptr == last && std::isfinite(value)) return Amount(value);
    if (whole.ec != std::errc() && whole.ec != std::errc::result_out_of_range) return std::nullopt;

    // Beyond the double range (or below its smallest): the mantissa and the exponent read apart.
    const std::size_t mark = text.find_first_of("eE");
    if (mark == std::string_view::npos) return std::nullopt;
    double mantissa = 0;
    const auto head = engine::readDouble(first, first + mark, mantissa);
    if (head.ec != std::errc() || head.ptr != first + mark || !std::isfinite(mantissa)) return std::nullopt;
    std::string_view exponentText = text.substr(mark + 1);
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::int64_t exponent = 0;
    const char* exponentEnd = exponentText.data() + exponentText.size();
    const auto tail = std::from_chars(exponentText.data(), exponentEnd, exponent);
    if (tail.ec != std::errc() || tail.ptr != exponentEnd || exponentText.empty()) return std::nullopt;
    if (exponent > kMaxExponent || exponent < -kMaxExponent) return std::nullopt;
    const Amount amount = normalised(mantissa, exponent);
    if (amount == Amount(0.0) && mantissa != 0) return std::nullopt;
    return amount;
}

Amount operator+(Amount a, Amount b) {
    if (!a.isBig() && !b.isBig()) {
        const double sum = a.mantissa_ + b.mantissa_;
        if (std::isfinite(sum)) return Amount(sum);
    }
    Decimal x{a.mantissa(), a.exponent()};
    Decimal y{b.mantissa(), b.exponent()};
    if (y.mantissa == 0) return a;
    if (x.mantissa == 0) return b;
    if (x.exponent < y.exponent) std::swap(x, y);
    // Past 10^20 apart the smaller one is below the larger one's last digit.
    const std::int64_t apart = x.exponent - y.exponent;
    if (apart > 20) return Amount::normalised(x.mantissa, x.exponent);
    return Amount::normalised(x.mantissa + scaled(y.mantissa, -apart), x.exponent);
}

Amount operator-(Amount a, Amount b) { return a + -b; }

Amount Amount::operator-() const { return Amount(-mantissa_, exponent_, 0); }

Amount operator*(Amount a, Amount b) {
    if (!a.isBig() && !b.isBig()) {
        const double product = a.mantissa_ * b.mantissa_;
        if (std::isfinite(product)) return Amount(product);
    }
    if (a.mantissa_ == 0 || b.mantissa_ == 0) return Amount(0.0);
    return Amount::normalised(a.mantissa() * b.mantissa(), a.exponent() + b.exponent());
}

Amount operator/(Amount a, Amount b) {
    if (!a.isBig() && !b.isBig()) {
        // A division by 0 is the double's, as it was: the game never divides by an amount that can be 0.
        const double quotient = a.mantissa_ / b.mantissa_;
        if (std::isfinite(quotient) || b.mantissa_ == 0) return Amount(quotient);
    }
    if (a.mantissa_ == 0) return Amount(0.0);
    return Amount::normalised(a.mantissa() / b.mantissa(), a.exponent() - b.exponent());
}

bool operator==(Amount a, Amount b) { return a.mantissa_ == b.mantissa_ && a.exponent_ == b.exponent_; }

std::partial_ordering operator<=>(Amount a, Amount b) {
    if (!a.isBig() && !b.isBig()) return a.mantissa_ <=> b.mantissa_;
    if (a.sign() != b.sign()) return a.sign() <=> b.sign();
    // The same sign, and one of them is beyond every double, so neither is 0.
    std::partial_ordering magnitude = std::partial_ordering::equivalent;
    if (!a.isBig()) {
        magnitude = std::partial_ordering::less;
    } else if (!b.isBig()) {
        magnitude = std::partial_ordering::greater;
    } else if (a.exponent_ != b.exponent_) {
        magnitude = a.exponent_ <=> b.exponent_;
    } else {
        magnitude = std::fabs(a.mantissa_) <=> std::fabs(b.mantissa_);
    }
    if (a.sign() > 0) return magnitude;
    return 0 <=> magnitude;
}

Amount floor(Amount value) { return value.isBig() ? value : Amount(std::floor(value.toDouble())); }
