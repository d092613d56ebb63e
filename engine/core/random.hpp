#pragma once

#include <cstdint>

namespace engine {

// The one seeded source behind every draw of the game, so that a seed replays a game (xoshiro256**).
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Uniform in [0, 1).
    double next();
    // floor(count × r): a uniform index below count (0 when count is 0 or less).
    int index(int count);
    // r < p.
    bool chance(double p) { return next() < p; }

private:
    std::uint64_t seed_ = 0;
    std::uint64_t s_[4] = {};
};

}  // namespace engine
