#pragma once

#include <string>
#include <string_view>

namespace assetgen {

// The atlas group of an image path: images drawn together share pages, so that a scene changes pages (and so
// breaks a batch) as rarely as possible.
std::string atlasGroup(std::string_view pack, std::string_view path);

}  // namespace assetgen
