#pragma once

#include <string>

namespace desktop {

// Where the packs are: the folder `assets` beside the executable if it holds them, else the build's asset
// folder.
std::string findAssetRoot();

}  // namespace desktop
