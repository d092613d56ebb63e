#pragma once

#include <filesystem>
#include <vector>

namespace assetgen {

class PackWriter;

// One review picture of every image of the packs, each with its path: the first frame of every
// animation plus a few frames across it, and the page of every font.
void writeContactSheet(const std::filesystem::path& file, const std::vector<const PackWriter*>& packs);

}  // namespace assetgen
