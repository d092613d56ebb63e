#pragma once

#include <string>

// Cool-downs on screen: "m:ss" below an hour, "h:mm:ss" from one hour on.
struct TimeFormatter {
    static std::string minutesFormat(int seconds);
};
