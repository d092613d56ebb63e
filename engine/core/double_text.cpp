/*
 * Writes doubles as the shortest text that reads back to the same value, and reads them again.
 * Where the standard library converts floating point itself, the three functions just forward to
 * it. Otherwise they are built on snprintf and strtod but return the same result types, so callers
 * need not know which set is in use; there both writers start from shortestScientific, and
 * writeShortest then tries a positional form.
 */
#include "engine/core/double_text.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

#if defined(__cpp_lib_to_chars)

std::to_chars_result writeShortest(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}

std::to_chars_result writeShortestScientific(char* first, char* last, double value) {
    return std::to_chars(first, last, value, std::chars_format::scientific);
}

std::from_chars_result readDouble(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#else

namespace {

// Writes all of the text or none of it, and adds no terminating zero.
std::to_chars_result copyOut(char* first, char* last, const char* text, std::size_t length) {
    if (static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

// printf rounds correctly, so the first precision that reads back is the shortest, nearest form.
int shortestScientific(char (&buffer)[40], double value) {
    int length = 0;
    for (int precision = 0; precision <= 17; ++precision) {
        length = std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
        // 1136 fails as 1e+03, 1.1e+03 and 1.14e+03 and stops at 1.136e+03. A NaN never equals
        // itself, so it runs through every precision and keeps its text.
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return length;
}

}  // namespace

std::to_chars_result writeShortestScientific(char* first, char* last, double value) {
    char buffer[40];
    const int length = shortestScientific(buffer, value);
    return copyOut(first, last, buffer, static_cast<std::size_t>(length));
}

std::to_chars_result writeShortest(char* first, char* last, double value) {
    char scientific[40];
    const int length = shortestScientific(scientific, value);
    // These have no exponent mark, which the parsing below relies on finding.
    if (std::strchr(scientific, 'n') || std::strchr(scientific, 'i'))  // nan, inf
        return copyOut(first, last, scientific, static_cast<std::size_t>(length));
    // The same digits written positionally, when that is not longer: 1136 rather than 1.136e+03.
    const char* text = scientific;
    std::string fixed;
    if (*text == '-') fixed += *text++;
    const char* mark = std::strchr(text, 'e');
    std::string digits;
    for (const char* c = text; c < mark; ++c)
        if (*c != '.') digits += *c;
    const int exponent = std::atoi(mark + 1);
    const int count = static_cast<int>(digits.size());
    if (exponent >= 0) {
        // With no digits left for a fraction, zeros fill up to the exponent: 1.2e+03 has digits 12
        // and exponent 3, so two zeros make 1200. Otherwise the point goes inside the digits, as
        // 1.25e+01 becomes 12.5.
        if (count - 1 <= exponent) {
            fixed += digits + std::string(static_cast<std::size_t>(exponent - (count - 1)), '0');
        } else {
            fixed += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                     digits.substr(static_cast<std::size_t>(exponent + 1));
        }
    } else {
        // 5e-02 gets one zero after the point, giving 0.05.
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // A tie goes to the positional form: 0.001 is as long as 1e-03 and wins, while 100000 loses to
    // 1e+05.
    if (fixed.size() <= static_cast<std::size_t>(length)) return copyOut(first, last, fixed.data(), fixed.size());
    return copyOut(first, last, scientific, static_cast<std::size_t>(length));
}

std::from_chars_result readDouble(const char* first, const char* last, double& value) {
    // strtod also takes what from_chars refuses: leading space, a plus sign, hexadecimal.
    const std::string text(first, last);
    if (text.empty() || text[0] == ' ' || text[0] == '\t' || text[0] == '+' ||
        text.find_first_of("xX") != std::string::npos)
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    value = parsed;
    // The end is mapped from the copy back into the caller's range, so for "1.5,2" it points at
    // the comma.
    return {first + (end - text.c_str()), std::errc()};
}

#endif

}  // namespace engine
