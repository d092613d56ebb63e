#pragma once

#include <string>

#include "tools/amount.hpp"

// Amounts as short on-screen texts: whole numbers below 1000, then at most one decimal and a unit (the
// table of units is in big_number.cpp).
struct BigNumber {
    static std::string format(Amount value);
};
