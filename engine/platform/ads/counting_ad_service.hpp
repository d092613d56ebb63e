#pragma once

#include "engine/platform/ads/ad_service.hpp"

namespace engine {

// The desktop has no advertisements: requests are only counted, for the QA harness to report.
class CountingAdService : public AdService {
public:
    void showInterstitial() override { ++requests_; }
    int requests() const { return requests_; }

private:
    int requests_ = 0;
};

}  // namespace engine
