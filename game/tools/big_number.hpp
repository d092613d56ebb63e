#pragma once

#include <string>

// Amounts as short on-screen texts: whole numbers below 1000, then at most one decimal and a unit letter.
struct BigNumber {
    static std::string format(double value);
};
