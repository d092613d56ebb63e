#pragma once

#include <string>

// The art comes in two sets drawn from the same shapes: the standard one at one pixel a stage pixel and the HD
// one at two. A run loads one of them, chosen at start, and keeps it; positions, sizes and hit boxes are in
// stage pixels and do not change with the set.
namespace art_set {

// The HD set where the stage would be shown at more than 1.25 window pixels a stage pixel, the standard one
// elsewhere: 1 or 2.
int choose(int windowWidth, int windowHeight, double pixelsPerPoint);
// The letterbox's largest scale in window pixels a stage pixel: the set's own resolution, counted in the
// system's points, so that no picture is shown magnified.
double largestScale(int artScale, double pixelsPerPoint);
// The folder of the set's packs under the asset root.
std::string root(const std::string& assetRoot, int artScale);

}  // namespace art_set
