#pragma once

#include <string>
#include <vector>

namespace assetgen {

class PackWriter;

// Pictures with any see-through pixel whose outermost rows and columns are not all fully transparent: a
// frame that cuts what it holds. Pictures meant to meet an edge (backgrounds, strips, bars) are left out.
std::vector<std::string> cutFrames(const PackWriter& pack);

}  // namespace assetgen
