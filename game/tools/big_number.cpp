#include "tools/big_number.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/double_text.hpp"

namespace {

// The named units, each 1000 times the one before. "f" runs on to 10^25 ("9999.9f") so that 1.5e24 still reads
// "1500f"; then come the letter pairs, each 1000 times the one before, and past the last pair a mantissa and
// a decimal exponent:
//
//   from     unit        from       unit
//   10^3     k           10^25      aa
//   10^6     m           10^28      ab
//   10^9     b           ...
//   10^12    t           10^100     az
//   10^15    q           10^103     ba
//   10^18    c           ...        (676 pairs: 10^(25 + 3n) for the n-th pair from 0)
//   10^21    f           10^2050    zz
//                        10^2053    1.5e2053 (one cut decimal, "e", the exponent)
//
// No amount needs more than 6 characters before its unit ("9999.9f", "999.9zz").
struct Unit {
    double value;
    char suffix;
};

// Largest first, so that the first unit reached is the one that applies.
constexpr Unit kNamedUnits[] = {
    {1e21, 'f'}, {1e18, 'c'}, {1e15, 'q'}, {1e12, 't'}, {1e9, 'b'}, {1e6, 'm'}, {1e3, 'k'},
};

constexpr int kFirstPairExponent = 25;
constexpr int kPairCount = 26 * 26;
constexpr std::int64_t kScientificFrom = kFirstPairExponent + 3 * kPairCount;

// 10^exponent as the double its literal gives, as the named units are.
double powerOfTen(int exponent) {
    char text[8] = {'1', 'e'};
    const auto end = std::to_chars(text + 2, text + sizeof text, exponent).ptr;
    double value = 0;
    engine::readDouble(text, end, value);
    return value;
}

// The pair units that a double reaches: 10^25, 10^28, ... 10^307.
const std::array<double, (308 - kFirstPairExponent) / 3 + 1>& pairUnits() {
    static const auto units = [] {
        std::array<double, (308 - kFirstPairExponent) / 3 + 1> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = powerOfTen(kFirstPairExponent + 3 * static_cast<int>(i));
        }
        return values;
    }();
    return units;
}

// Writes the shortest round-trip digits of a finite value in positional notation, cut to at most one
// decimal, which is dropped when it is 0. Cutting never rounds: 1.99 gives 1.9.
char* writeCut(char* out, double value) {
    // The shortest digits come in scientific form, "-d.ddde+x", whatever the magnitude.
    char scientific[32];
    const auto written = engine::writeShortestScientific(scientific, scientific + sizeof scientific, value);
    std::string_view text(scientific, static_cast<std::size_t>(written.ptr - scientific));
    if (text.front() == '-') {
        *out++ = '-';
        text.remove_prefix(1);
    }
    const std::size_t exponentMark = text.find('e');
    std::string_view exponentText = text.substr(exponentMark + 1);
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    char digits[20];
    int count = 0;
    for (const char c : text.substr(0, exponentMark)) {
        if (c != '.') digits[count++] = c;
    }

    // digits[0] stands for 10^exponent, so the first decimal is digits[exponent + 1].
    if (exponent < 0) *out++ = '0';
    for (int place = 0; place <= exponent; ++place) *out++ = place < count ? digits[place] : '0';
    const int firstDecimal = exponent + 1;
    const char decimal = firstDecimal >= 0 && firstDecimal < count ? digits[firstDecimal] : '0';
    if (decimal != '0') {
        *out++ = '.';
        *out++ = decimal;
    }
    return out;
}

char* writePair(char* out, std::size_t pair) {
    *out++ = static_cast<char>('a' + pair / 26);
    *out++ = static_cast<char>('a' + pair % 26);
    return out;
}

// An amount beyond the double range, from its decimal form.
char* writeBig(char* out, const Amount& value) {
    const double mantissa = value.mantissa();
    const std::int64_t exponent = value.exponent();
    if (mantissa < 0 || exponent >= kScientificFrom) {
        out = writeCut(out, mantissa);
        *out++ = 'e';
        return std::to_chars(out, out + 24, exponent).ptr;
    }
    const std::int64_t steps = exponent - kFirstPairExponent;
    const double quotient = mantissa * (steps % 3 == 0 ? 1 : steps % 3 == 1 ? 10 : 100);
    return writePair(writeCut(out, quotient), static_cast<std::size_t>(steps / 3));
}

}  // namespace

std::string BigNumber::format(Amount amount) {
    char buffer[330];
    if (amount.isBig()) return std::string(buffer, writeBig(buffer, amount));
    const double value = amount.toDouble();
    double quotient = value;
    char suffix = '\0';
    int pair = -1;
    if (value < 1000) {
        quotient = std::floor(value);
    } else if (value >= pairUnits().front()) {
        const auto& units = pairUnits();
        std::size_t index = units.size() - 1;
        while (value < units[index]) --index;
        quotient = value / units[index];
        pair = static_cast<int>(index);
    } else {
        for (const Unit& unit : kNamedUnits) {
            if (value >= unit.value) {
                quotient = value / unit.value;
                suffix = unit.suffix;
                break;
            }
        }
    }
    // Nothing on screen reads "-0".
    if (quotient == 0) quotient = 0;

    // The largest double has 309 digits before the point.
    char* end = std::isfinite(quotient) ? writeCut(buffer, quotient)
                                        : engine::writeShortest(buffer, buffer + sizeof buffer, quotient).ptr;
    if (suffix != '\0') *end++ = suffix;
    if (pair >= 0) end = writePair(end, static_cast<std::size_t>(pair));
    return std::string(buffer, end);
}
