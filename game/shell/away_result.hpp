#pragma once

#include "tools/amount.hpp"

// What an away play gave, for the window that tells it.
struct AwayResult {
    double seconds = 0;
    bool capped = false;
    Amount coins;
    int kills = 0;
    int areas = 0;
};
