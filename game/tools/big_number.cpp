#include "tools/big_number.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/double_text.hpp"

namespace {

struct Unit {
    double value;
    char suffix;
};

// Largest first, so that the first unit reached is the one that applies.
constexpr Unit kUnits[] = {
    {1e21, 'f'}, {1e18, 'c'}, {1e15, 'q'}, {1e12, 't'}, {1e9, 'b'}, {1e6, 'm'}, {1e3, 'k'},
};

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

}  // namespace

std::string BigNumber::format(double value) {
    double quotient = value;
    char suffix = '\0';
    if (value < 1000) {
        quotient = std::floor(value);
    } else {
        for (const Unit& unit : kUnits) {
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
    char buffer[330];
    char* end = buffer;
    if (std::isfinite(quotient)) {
        end = writeCut(buffer, quotient);
    } else {
        end = engine::writeShortest(buffer, buffer + sizeof buffer, quotient).ptr;
    }
    if (suffix != '\0') *end++ = suffix;
    return std::string(buffer, end);
}
