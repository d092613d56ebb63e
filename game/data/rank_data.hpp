#pragma once

#include <string>

// One rank of the promotion ladder.
struct RankData {
    std::string name;
    std::string imgPath;
};
