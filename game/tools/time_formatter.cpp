#include "tools/time_formatter.hpp"

#include <charconv>

namespace {

// Minutes are divided rounded down while remainders keep the sign of the count, which settles the text of
// a count below zero that a skill button can show: -5 seconds is "-1:0-5".
int floorDivide(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

void appendNumber(std::string& text, int value) {
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, written.ptr);
}

}  // namespace

// The longest text, for the largest int, has 12 characters: within the string's own buffer.
std::string TimeFormatter::minutesFormat(int seconds) {
    std::string text;
    const bool withHours = seconds >= 3600;
    if (withHours) {
        appendNumber(text, seconds / 3600);
        text += ':';
    }
    const int withinHour = seconds % 3600;
    if (withHours && withinHour < 600) text += '0';
    appendNumber(text, floorDivide(withinHour, 60));
    text += ':';

    const int withinMinute = seconds % 60;
    if (withinMinute < 10) text += '0';
    appendNumber(text, withinMinute);
    return text;
}
