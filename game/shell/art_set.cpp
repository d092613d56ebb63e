#include "shell/art_set.hpp"

#include <algorithm>

#include "shell/stage.hpp"

namespace art_set {
namespace {

// Up to a quarter magnified the standard set still looks sharp enough, and costs a quarter of the bytes.
constexpr double kLargestStandardScale = 1.25;

}  // namespace

int choose(int windowWidth, int windowHeight, double pixelsPerPoint) {
    const double shown =
        std::min({static_cast<double>(windowWidth) / stage::width,
                  static_cast<double>(windowHeight) / stage::height, largestScale(2, pixelsPerPoint)});
    return shown > kLargestStandardScale ? 2 : 1;
}

double largestScale(int artScale, double pixelsPerPoint) { return artScale * pixelsPerPoint; }

std::string root(const std::string& assetRoot, int artScale) {
    return artScale == 2 ? assetRoot + "/hd" : assetRoot;
}

}  // namespace art_set
