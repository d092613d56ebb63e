#pragma once

namespace engine {

// Shows an interstitial advertisement in its default placement. A request returns at once: the game never
// waits for an advertisement.
class AdService {
public:
    virtual ~AdService() = default;
    virtual void showInterstitial() = 0;
};

}  // namespace engine
